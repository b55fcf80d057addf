// The real RedHTTP, over libcurl: HTTPS only, the server's certificate always verified, nothing
// kept between requests (no cookies, cache or credentials), and no validators of its own.
//
// A caller's header field that would not write as one header line (a name that is not an HTTP
// token, a value with a control character other than horizontal tab) fails with
// Fallo<ErrorDePeticion>, and nothing is sent. Otherwise each request fails only with FalloDeRed:
// - `direccion` unless the address's scheme is exactly "https" (nothing is sent);
// - `plazo` when the request's own limit passes (the whole exchange, redirects and body
//   included; a limit of zero or less sends nothing), or after `inactividad` with no byte moving;
// - `redirecciones` past `maximoDeRedirecciones` redirects, or on one away from https;
// A redirect is followed with the caller's header fields only while it stays on the origin
// (scheme, host and port) of `direccion`: from the first one that leaves it on, every request
// goes with none of them (the agent alone), so a key in a field never reaches a host the
// caller did not name.
// - `tamano` when the body (after content decoding) would pass `maximoDelCuerpo` bytes;
// - `respuesta` for what is no HTTP reply (HTTP/0.9, garbage), or one whose end cannot be told
//   (two different "Content-Length" values);
// - `conexion`, `seguridad`, `transferencia` for the transport's own failures.
// A chunked body's trailer fields are not the reply's header fields and are dropped.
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
  // The "User-Agent" of every request; a caller's own "User-Agent" header replaces it. Must be
  // a valid header value (Cabeceras::valorValido).
  std::string agente;
  std::chrono::milliseconds inactividad{15'000};
  std::size_t maximoDelCuerpo = 8 * 1024 * 1024;
  long maximoDeRedirecciones = 5;
  // A PEM file of the certificates to trust instead of the system's (a test's own server).
  std::optional<std::filesystem::path> certificados;
};

class ClienteHTTP final : public RedHTTP {
 public:
  // Throws Fallo<ErrorDePeticion>(valorDeCabecera) when `ajustes.agente` is no valid header
  // value: it would add lines to every request.
  explicit ClienteHTTP(AjustesDelCliente ajustes);

  const AjustesDelCliente& ajustes() const { return ajustes_; }

  RespuestaHTTP pedir(const Url& direccion, const CamposHTTP& cabeceras, std::chrono::milliseconds plazo) override;

 private:
  AjustesDelCliente ajustes_;
};

}  // namespace plataforma::red
