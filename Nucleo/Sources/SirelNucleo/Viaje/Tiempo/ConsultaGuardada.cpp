/*
 * Serves a request in three stages: it decides under the lock from what is stored, sends the
 * request with the lock released, then takes the lock again to apply the reply, prune and save.
 * The forecast and tide caches run the same code and differ only in the expiry function, the
 * pruning rule and the `condicional` flag set by their factories.
 */
#include "SirelNucleo/Viaje/Tiempo/ConsultaGuardada.h"

#include <exception>
#include <mutex>
#include <utility>

#include "SirelNucleo/Viaje/Tiempo/Mareas.h"
#include "SirelNucleo/Viaje/Tiempo/ReglasMET.h"

namespace sirel {

using plataforma::base::Bytes;
using plataforma::tiempo::Fecha;
namespace red = plataforma::red;

// Everything the copies share. `red` is borrowed, not owned; `cache`, and `fichero` when it is
// read or written, are touched only with `mutex` held.
struct ConsultaGuardada::Estado {
  red::RedHTTP* red = nullptr;
  std::optional<Fichero> fichero;
  Reloj reloj;
  std::function<Fecha(const red::CamposHTTP&, Fecha)> vigencia;
  bool condicional = false;
  std::function<bool(const std::string&, const GuardadoDeRed&, Fecha)> caducada;

  std::mutex mutex;
  std::optional<GuardadosDeRed> cache;  // absent until the first call loads it

  // The caller holds `mutex`. The map is created before the file is read, so a failed read leaves
  // an empty cache and is not tried again.
  void cargarSiFalta(Fecha ahora) {
    if (cache) return;
    cache.emplace();
    if (!fichero) return;
    try {
      if (auto leido = fichero->leer()) *cache = std::move(*leido);
    } catch (const std::exception&) {
      cache->clear();  // unreadable, another key, or not the map: start empty
    }
    podar(ahora, nullptr);
  }

  // Drops the entries that can never serve again, except the one just stored.
  void podar(Fecha ahora, const std::string* salvo) {
    std::erase_if(*cache, [&](const auto& par) {
      return (!salvo || par.first != *salvo) && caducada(par.first, par.second, ahora);
    });
  }

  // Returns a copy, which stays valid once the lock is released and the entry is replaced or
  // dropped.
  std::optional<Bytes> cuerpoDe(const std::string& clave) const {
    const auto it = cache->find(clave);
    if (it == cache->end()) return std::nullopt;
    return it->second.cuerpo;
  }
};

// Leaves `vigencia` and `caducada` empty; a factory must set both before use, since calling an
// empty `std::function` throws.
std::shared_ptr<ConsultaGuardada::Estado> ConsultaGuardada::estadoNuevo(red::RedHTTP& red, std::optional<Fichero> fichero,
                                                                      Reloj reloj) {
  auto e = std::make_shared<Estado>();
  e->red = &red;
  e->fichero = std::move(fichero);
  e->reloj = std::move(reloj);
  return e;
}

ConsultaGuardada ConsultaGuardada::delTiempo(red::RedHTTP& red, std::optional<Fichero> fichero, Reloj reloj) {
  auto e = estadoNuevo(red, std::move(fichero), std::move(reloj));
  e->vigencia = [](const red::CamposHTTP& cabeceras, Fecha ahora) {
    return ReglasMET::fechaHTTP(red::valor(cabeceras, "Expires"), ahora);
  };
  e->condicional = true;
  e->caducada = [](const std::string&, const GuardadoDeRed& g, Fecha ahora) { return ReglasMET::caducada(g, ahora); };
  return ConsultaGuardada(std::move(e));
}

ConsultaGuardada ConsultaGuardada::deMareas(red::RedHTTP& red, std::optional<Fichero> fichero, Reloj reloj) {
  auto e = estadoNuevo(red, std::move(fichero), std::move(reloj));
  e->vigencia = [](const red::CamposHTTP&, Fecha ahora) { return ahora.mas(Mareas::vigencia); };
  e->condicional = false;
  e->caducada = Mareas::caducada;
  return ConsultaGuardada(std::move(e));
}

std::optional<Bytes> ConsultaGuardada::datos(const plataforma::red::Url& direccion, const std::string& clave) {
  Estado& e = *estado_;
  // Read once, before the request, and used again for the reply: a tide answer that takes 20
  // seconds expires 12 hours after the call began, not after the reply.
  Fecha ahora;
  red::CamposHTTP cabeceras;
  {
    std::lock_guard<std::mutex> l(e.mutex);
    ahora = e.reloj();
    e.cargarSiFalta(ahora);
    const PeticionDeRed peticion = ReglasMET::quePedir(*e.cache, clave, ahora);
    if (peticion.caso == PeticionDeRed::Caso::noHaceFalta) return e.cuerpoDe(clave);
    if (e.condicional && peticion.ifModifiedSince) cabeceras["If-Modified-Since"] = *peticion.ifModifiedSince;
  }

  std::optional<red::RespuestaHTTP> respuesta;
  try {
    respuesta = e.red->pedir(direccion, cabeceras, plazo);
  } catch (const std::exception&) {
    // No reply: the stored body, fresh or stale, is the answer.
  }

  std::lock_guard<std::mutex> l(e.mutex);
  if (!respuesta) return e.cuerpoDe(clave);
  const Fecha expira = e.vigencia(respuesta->cabeceras, ahora);
  const auto modificado = red::valor(respuesta->cabeceras, "Last-Modified");
  std::optional<Bytes> cuerpo;
  // Any other status passes no body on to `apuntar`, so an error page is never offered as data.
  if (respuesta->estado == 200) cuerpo = std::move(respuesta->cuerpo);
  if (ReglasMET::apuntar(*e.cache, clave, respuesta->estado, cuerpo, expira, modificado, ReglasMET::esJSON)) {
    // The entry just written is spared even if it already counts as expired, because it is read
    // back for the answer below.
    e.podar(ahora, &clave);
    if (e.fichero) {
      try {
        e.fichero->guardar(*e.cache);
      } catch (const std::exception&) {
        // The change stays in memory; the next one writes the file again.
      }
    }
  }
  return e.cuerpoDe(clave);
}

}  // namespace sirel
