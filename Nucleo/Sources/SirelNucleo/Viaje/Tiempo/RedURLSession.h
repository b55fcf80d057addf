// The network of the forecast and tide caches: the project's HTTP client sending the
// application's agent text ("Velmoria/<version> <sitio>") with every request. Copies share one
// client; `pedir` may run on several threads at once. Fails as ClienteHTTP does; building one
// throws Fallo<ErrorDePeticion>(valorDeCabecera) for a version or site text with a control
// character, which would add lines to every request.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "Plataforma/red/ClienteHTTP.h"
#include "Plataforma/red/RedHTTP.h"
#include "SirelNucleo/Viaje/Tiempo/ReglasMET.h"

namespace sirel {

class RedURLSession final : public plataforma::red::RedHTTP {
 public:
  // `sitio` is the product's web address, which ends the agent text.
  explicit RedURLSession(std::string_view version, std::string_view sitio = ReglasMET::sitioDelProducto());

  plataforma::red::RespuestaHTTP pedir(const plataforma::red::Url& direccion,
                                       const plataforma::red::CamposHTTP& cabeceras,
                                       std::chrono::milliseconds plazo) override;

 private:
  std::shared_ptr<plataforma::red::ClienteHTTP> sesion_;
};

}  // namespace sirel
