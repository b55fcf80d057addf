// The fixed rules for the MET Norway locationforecast 2.0 service, and the decisions of the
// sealed response cache (ConsultaGuardada), published as pure functions: what to ask for, how a
// reply changes the stored map, how an HTTP date reads, and which entries can go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/tiempo/Fecha.h"
#include "Plataforma/red/Url.h"
#include "SirelNucleo/Viaje/Tiempo/GuardadoDeRed.h"

namespace sirel::ReglasMET {

inline constexpr std::string_view kAnfitrion = "api.met.no";
inline constexpr std::string_view fuente = "Datos del tiempo: MET Norway (CC BY 4.0)";
// How long after its expiry a forecast entry is still kept: a "complete" forecast spans about
// ten days, so by then every step of it is past.
inline constexpr double kConservarCaducado = 10 * 86400.0;

// A coordinate rounded to four decimals (halves away from zero) and written "%.4f" with a
// point, whatever the locale; a negative value that rounds to zero keeps its sign ("-0.0000").
std::string coordenada(double grados);

// https://<anfitrion>/weatherapi/locationforecast/2.0/complete?lat=<lat>&lon=<lon>
plataforma::red::Url direccion(double latitud, double longitud, std::string_view anfitrion = kAnfitrion);
// "<lat>,<lon>": positions that round alike share one cache entry.
std::string clave(double latitud, double longitud);
// The product's web address that ends the agent text: the application's own server
// (the build setting SIREL_SERVIDOR_DE_LA_APP).
std::string sitioDelProducto();
// "Velmoria/<version> <sitio>", the version unchanged.
std::string agente(std::string_view version, std::string_view sitio = sitioDelProducto());
// The licence page of the forecast data.
const plataforma::red::Url& pagina();

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT", blanks around it trimmed), read strictly;
// `ahora` + 30 minutes when absent or not such a date. A date in the past is kept as it is.
plataforma::tiempo::Fecha fechaHTTP(const std::optional<std::string>& texto, plataforma::tiempo::Fecha ahora);

// No entry: an unconditional request. An entry that expires after `ahora`: nothing to ask.
// Otherwise (expiry reached): a request validated with the entry's "Last-Modified", if any.
PeticionDeRed quePedir(const GuardadosDeRed& mapa, const std::string& clave, plataforma::tiempo::Fecha ahora);

// Applies a reply to the map: 200 with a body that `valida` accepts replaces the entry whole;
// 304 moves an existing entry's expiry and keeps its body and validator; anything else leaves
// the map alone. True when the map changed and must be saved (also for a 304 that moved
// nothing).
template <typename Valida>
bool apuntar(GuardadosDeRed& mapa, const std::string& clave, std::int64_t estado,
             const std::optional<plataforma::base::Bytes>& cuerpo, plataforma::tiempo::Fecha expira,
             const std::optional<std::string>& modificado, const Valida& valida) {
  if (estado == 200 && cuerpo && valida(plataforma::base::VistaDeBytes(*cuerpo))) {
    mapa[clave] = GuardadoDeRed{*cuerpo, expira, modificado};
    return true;
  }
  if (estado == 304) {
    const auto it = mapa.find(clave);
    if (it == mapa.end()) return false;
    it->second.expira = expira;
    return true;
  }
  return false;
}

// Whether the body is well-formed JSON whose top level is an object or an array.
bool esJSON(plataforma::base::VistaDeBytes cuerpo);

// Whether a forecast entry can never serve again: it expired more than kConservarCaducado ago.
bool caducada(const GuardadoDeRed& entrada, plataforma::tiempo::Fecha ahora);

}  // namespace sirel::ReglasMET
