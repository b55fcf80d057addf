// Tide predictions from the Open Waters tides timeline service: the request address and cache
// key for a position and a day, the reader of its JSON reply (the high and low waters of today
// and tomorrow in the caller's zone), the next high and low water, and the height shown to the
// user. Pure functions; nothing here throws.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "Plataforma/red/Url.h"
#include "SirelNucleo/Viaje/Tiempo/GuardadoDeRed.h"

namespace sirel {

struct MareaExtrema {
  plataforma::tiempo::Fecha hora;  // the extreme's time; its identity
  double alturaM = 0;      // metres above the station's reference level
  bool pleamar = false;    // high water (true) or low water

  friend bool operator==(const MareaExtrema&, const MareaExtrema&) = default;
};

struct MareasDelSitio {
  std::string estacion;
  double distanciaKm = 0;
  std::string nivelDeReferencia;
  std::optional<std::string> credito;
  std::vector<MareaExtrema> extremos;  // of today and tomorrow, in time order

  friend bool operator==(const MareasDelSitio&, const MareasDelSitio&) = default;
};

namespace Mareas {

inline constexpr std::string_view fuente = "Mareas: Open Waters · TICON-4 (CC BY 4.0)";
inline constexpr std::string_view aviso = "Previsión calculada, no medida: no vale para navegar.";
// How long a tide reply is used before it is asked for again: 12 hours.
inline constexpr double vigencia = 43'200;

// https://<anfitrion>/tides/timeline?latitude=..&longitude=..&start=..&end=.., the window from
// 3 hours before the start of today in `zona` to 54 hours after its own start, in UTC.
// REQUIRES: `ahora` is a real instant (finite, within the years 1 to 9999).
plataforma::red::Url direccion(double latitud, double longitud, plataforma::tiempo::Fecha ahora, const plataforma::tiempo::Zona& zona,
                          std::string_view anfitrion);
// The provider's home page, "https://<anfitrion>/", on the web host the caller configures;
// nothing when `anfitrion` is no host (empty, or holding "/", "?", "#", "@", or what no address
// may hold).
std::optional<plataforma::red::Url> pagina(std::string_view anfitrion);
// The forecast key of the position, a comma and today's date in `zona` ("yyyy-mm-dd").
std::string clave(double latitud, double longitud, plataforma::tiempo::Fecha ahora, const plataforma::tiempo::Zona& zona);

// The tides of the reply, or nothing when it is not acceptable: not the expected JSON (read
// strictly), no licence allowing commercial use, a station farther than 25 km (or at a
// distance that is not finite), heights not in "meters", or fewer than 3 readable points. An
// acceptable reply without extremes in today and tomorrow gives an empty list.
std::optional<MareasDelSitio> leer(plataforma::base::VistaDeBytes cuerpo, plataforma::tiempo::Fecha ahora, const plataforma::tiempo::Zona& zona);

// An ISO 8601 internet date-time, with or without a fraction of a second; nothing otherwise.
std::optional<plataforma::tiempo::Fecha> fecha(std::string_view texto);

struct Extremos {
  std::vector<std::size_t> pleamares;
  std::vector<std::size_t> bajamares;
  friend bool operator==(const Extremos&, const Extremos&) = default;
};
// The indexes of the local maxima and minima among the finite levels, a plateau counted at its
// first point; never the first or last point. Increasing order.
Extremos extremos(const std::vector<double>& niveles);

// The first high water and the first low water at or after `ahora`, in time order.
std::vector<MareaExtrema> proximas(const std::vector<MareaExtrema>& extremos, plataforma::tiempo::Fecha ahora);

// Metres with two decimals and a decimal comma: "2,46 m", "-0,35 m", never "-0,00 m".
std::string altura(double metros);

// Whether a tide entry of the cache can never serve again: the day in its key is over in every
// time zone (its key's date is two days or more before `ahora`'s UTC date). An entry whose key
// holds no date goes by its expiry instead, as forecast entries do.
bool caducada(const std::string& clave, const GuardadoDeRed& entrada, plataforma::tiempo::Fecha ahora);

}  // namespace Mareas
}  // namespace sirel
