// The real RedHTTP, over libcurl: HTTPS only, the server's certificate always verified, nothing
// kept between requests (no cookies, cache or credentials), and no validators of its own.
//
// A caller's header field that would not write as one header line (a name that is not an HTTP
// token, a value with CR, LF or NUL) fails with Fallo<ErrorDePeticion>, and nothing is sent.
// Otherwise each request fails only with FalloDeRed:
// - `direccion` unless the address's scheme is exactly "https" (nothing is sent);
// - `plazo` after `inactividad` with no byte moving (not a limit on the whole transfer);
// - `redirecciones` past `maximoDeRedirecciones` redirects, or on one away from https;
// - `tamano` when the body (after content decoding) would pass `maximoDelCuerpo` bytes;
// - `conexion`, `seguridad`, `respuesta`, `transferencia` for the transport's own failures.
// Immutable once built; `pedir` may run on several threads at once.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "Plataforma/red/RedHTTP.h"

namespace plataforma::red {

struct AjustesDelCliente {
  // The "User-Agent" of every request; a caller's own "User-Agent" header replaces it.
  std::string agente;
  std::chrono::milliseconds inactividad{15'000};
  std::size_t maximoDelCuerpo = 8 * 1024 * 1024;
  long maximoDeRedirecciones = 5;
  // A PEM file of the certificates to trust instead of the system's (a test's own server).
  std::optional<std::filesystem::path> certificados;
};

class ClienteHTTP final : public RedHTTP {
 public:
  explicit ClienteHTTP(AjustesDelCliente ajustes);

  const AjustesDelCliente& ajustes() const { return ajustes_; }

  RespuestaHTTP pedir(const Url& direccion, const CamposHTTP& cabeceras) override;

 private:
  AjustesDelCliente ajustes_;
};

}  // namespace plataforma::red
