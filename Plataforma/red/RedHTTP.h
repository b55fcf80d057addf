// The one-operation HTTP seam: a GET for an address with extra header fields, and the reply.
// Logic that fetches goes through it so that its tests run against an in-memory fake;
// ClienteHTTP is the real one.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/red/Url.h"

namespace plataforma::red {

// Header fields by name. Request fields are sent as given; reply fields keep their names as
// the server spelled them, so look them up with `valor`.
using CamposHTTP = std::map<std::string, std::string>;

// The value of the first field whose name equals `nombre` ignoring ASCII letter case, or
// nothing. When several names differ only in case, any one of them may be given.
std::optional<std::string> valor(const CamposHTTP& campos, std::string_view nombre);

// A reply as it came: every status, 4xx and 5xx included, is a reply and not a failure.
struct RespuestaHTTP {
  std::int64_t estado = 0;
  base::Bytes cuerpo;         // exactly as received (decoded from its transfer coding); empty when none
  CamposHTTP cabeceras;  // those of the final reply after redirects; repeated fields joined by ", "
};

// Why no reply came back. Thrown as Fallo<ErrorDeRed>; the payload is the transport's own code
// (0 when nothing was sent).
enum class ErrorDeRed {
  direccion,      // the scheme is not exactly "https": nothing was sent
  conexion,       // the host could not be resolved or reached
  plazo,          // the request's time limit passed, or nothing moved for longer than the inactivity limit
  seguridad,      // the TLS handshake or the server's certificate failed verification
  redirecciones,  // too many redirects, or one to anything but https
  tamano,         // the body grew past the size limit
  respuesta,      // what came back is not an HTTP reply, or one that cannot be framed
  transferencia,  // any other failure of the transfer
};
using FalloDeRed = base::Fallo<ErrorDeRed>;

class RedHTTP {
 public:
  virtual ~RedHTTP() = default;
  // GETs `direccion` with `cabeceras` added (each replacing a field of the same name the
  // implementation would send), the whole exchange (connection, redirects and body) bounded by
  // `plazo`. Returns every HTTP reply; throws FalloDeRed when no HTTP reply was obtained
  // (`plazo` once the limit passes), Fallo<ErrorDePeticion> (nothing sent) for a header field
  // that would not write as one header line. May be called from several threads at once.
  virtual RespuestaHTTP pedir(const Url& direccion, const CamposHTTP& cabeceras, std::chrono::milliseconds plazo) = 0;
};

}  // namespace plataforma::red
