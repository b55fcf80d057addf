// The seam in front of a rates source: one download, the bytes as they came. The rate service
// and the second source run over it with in-memory fakes in their tests; DescargaDelBCE and
// DescargaDeOtrasMonedas are the real ones, over the network seam (RedHTTP).
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/red/ClienteHTTP.h"
#include "Plataforma/red/RedHTTP.h"
#include "Plataforma/red/Url.h"

namespace sirel {

class DescargaDeCambios {
 public:
  virtual ~DescargaDeCambios() = default;
  // The downloaded document, unexamined. Throws FalloMonedas(sinRed) when none came. May be
  // called from several threads at once.
  virtual plataforma::base::Bytes descargar() = 0;
};

namespace descarga_de_cambios {

// The largest rates document taken; a longer body counts as no reply.
inline constexpr std::size_t kMaximoDelCuerpo = 1024 * 1024;

// The settings of the HTTP client a rates downloader builds for itself: bodies up to
// kMaximoDelCuerpo, a request given up after `inactividad` without a byte moving.
plataforma::red::AjustesDelCliente ajustes(std::chrono::milliseconds inactividad);

// The body of the reply to one GET of `direccion` over `red`, when its status is exactly 200;
// nothing for any other status or when no HTTP reply came (every FalloDeRed: no connection,
// silence, a failed TLS handshake, a redirect away from https, a body over the client's limit).
std::optional<plataforma::base::Bytes> cuerpoSiVa(plataforma::red::RedHTTP& red, const plataforma::red::Url& direccion,
                                                   std::chrono::milliseconds plazo);

}  // namespace descarga_de_cambios
}  // namespace sirel
