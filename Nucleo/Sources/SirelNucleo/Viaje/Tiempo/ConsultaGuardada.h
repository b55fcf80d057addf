// The response cache in front of the forecast or the tide service: answers the body for an
// address under a key from memory while the stored reply is fresh, otherwise fetches through
// the network seam and keeps what came back, with its expiry, in one sealed file; whenever the
// network or the service fails it answers the last good body. The decisions are those of
// ReglasMET (quePedir, apuntar, fechaHTTP).
//
// Copies share one cache (the map, the file and the lock). Calls may come from several threads:
// the lock is held while the map or the file is touched and released while a request is out,
// so calls for other keys (or the same one) run meanwhile; a reply is applied to the map as it
// is when the reply arrives, and the whole current map is what gets written.
//
// The sealed file is read once, on the first call; a file that cannot be read, opened or
// decoded counts as an empty cache and is overwritten at the next change. Entries that can
// never serve again (see ReglasMET::caducada and Mareas::caducada) are dropped when the file is
// loaded and whenever it is written, so the file holds only what is still of use.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/tiempo/Fecha.h"
#include "Plataforma/red/Url.h"
#include "Plataforma/red/RedHTTP.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Viaje/Tiempo/GuardadoDeRed.h"

namespace sirel {

class ConsultaGuardada {
 public:
  using Fichero = FicheroCifrado<GuardadosDeRed>;
  using Reloj = std::function<plataforma::tiempo::Fecha()>;

  // The forecast cache: an entry lasts until the reply's "Expires" (30 minutes without one),
  // and a stale entry is revalidated with its "Last-Modified". `red` must outlive the cache.
  // Without `fichero` the cache lives in memory only.
  static ConsultaGuardada delTiempo(plataforma::red::RedHTTP& red, std::optional<Fichero> fichero, Reloj reloj);
  // The tide cache: an entry lasts 12 hours whatever the reply says, and is always fetched anew.
  static ConsultaGuardada deMareas(plataforma::red::RedHTTP& red, std::optional<Fichero> fichero, Reloj reloj);

  // The longest one request may take in all; past it the request counts as failed.
  static constexpr std::chrono::milliseconds plazo{60'000};

  // The body to use for `direccion` under `clave`, or nothing when there is none: never throws
  // for the network, the service or the file (a failed request answers the stored body, fresh
  // or stale; a failed write keeps the change in memory).
  std::optional<plataforma::base::Bytes> datos(const plataforma::red::Url& direccion, const std::string& clave);

 private:
  struct Estado;
  static std::shared_ptr<Estado> estadoNuevo(plataforma::red::RedHTTP& red, std::optional<Fichero> fichero, Reloj reloj);
  explicit ConsultaGuardada(std::shared_ptr<Estado> estado) : estado_(std::move(estado)) {}
  std::shared_ptr<Estado> estado_;
};

}  // namespace sirel
