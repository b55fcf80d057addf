// The network of the forecast and tide caches: the project's HTTP client sending the
// application's agent text ("Velmoria/<version> <sitio>") with every request. Copies share one
// client; `pedir` may run on several threads at once. Fails as ClienteHTTP does.
#pragma once

#include <memory>
#include <string_view>

#include "Plataforma/red/ClienteHTTP.h"
#include "Plataforma/red/RedHTTP.h"

namespace sirel {

class RedURLSession final : public plataforma::red::RedHTTP {
 public:
  // `sitio` is the product's web address, which ends the agent text.
  RedURLSession(std::string_view version, std::string_view sitio);

  plataforma::red::RespuestaHTTP pedir(const plataforma::Url& direccion, const plataforma::red::CamposHTTP& cabeceras) override;

 private:
  std::shared_ptr<plataforma::red::ClienteHTTP> sesion_;
};

}  // namespace sirel
