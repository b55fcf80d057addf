/*
 * Checks the world clocks: the hour each city shows, the difference in hours between zones, the
 * label that puts that difference into words, and the list of trip places that still have no clock
 * nearby. Hours and labels are checked at fixed instants in winter and summer, because the zones
 * change their clocks on different dates. Quarter-hour differences are swept exhaustively with
 * fixed-offset zones, and the real zones are compared with Python when it is available. The place
 * tests build a trip, its destinations and a notebook for each row and compare the resulting list
 * in order.
 */
#include "SirelNucleo/Viaje/Relojes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Viaje/Distancia.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::json::Json;
using plataforma::tiempo::Calendario;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;
using pruebas::viaje::uuid;

// Dereferences the result unchecked, so the arguments must form a real date.
Fecha utc(int anio, int mes, int dia, int hora = 0, int minuto = 0) {
  return *Calendario(Zona::utc()).fecha({anio, mes, dia, hora, minuto, 0});
}
// Only for ids known to exist, since the result is dereferenced unchecked. Rows with unknown zones
// must pass the id through reloj instead.
Zona zona(const char* id) { return *Zona::conId(id); }
// Takes the zone as a plain id and does not resolve it, which lets rows use zones that do not
// exist. All clocks share one id, so they can be told apart only by their other fields.
CiudadDelReloj reloj(const char* nombre, const char* zonaId, double latitud = 0, double longitud = 0) {
  return CiudadDelReloj(uuid(1), nombre, zonaId, latitud, longitud);
}

const Fecha kVerano = utc(2024, 7, 15, 12);
const Fecha kInvierno = utc(2024, 1, 15, 12);

TEST(Relojes, HourIsTheCitysWallClock) {
  struct Caso {
    const char* nombre;
    CiudadDelReloj ciudad;
    Fecha instante;
    const char* hora;
  };
  // A zone that cannot be found falls back to Madrid, at its offset for that date: 22:30 UTC reads
  // 23:30 in January and 00:30 in July. An instant that is not a number shows 00:00 instead of
  // failing.
  const Caso casos[] = {
      {"just after midnight", reloj("Tokio", "Asia/Tokyo"), utc(2024, 7, 14, 15, 5), "00:05"},
      {"afternoon", reloj("Madrid", "Europe/Madrid"), utc(2024, 7, 14, 11, 7), "13:07"},
      {"quarter-hour zone", reloj("Katmandú", "Asia/Kathmandu"), utc(2024, 1, 15, 0, 0), "05:45"},
      {"unknown zone reads Madrid's time", reloj("Nada", "Europe/Atlantis"), utc(2024, 1, 15, 22, 30), "23:30"},
      {"an empty zone too", reloj("Nada", ""), utc(2024, 7, 15, 22, 30), "00:30"},
      {"an instant no calendar places", reloj("Madrid", "Europe/Madrid"), Fecha{std::nan("")}, "00:00"},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.ciudad.hora(c.instante), c.hora) << c.nombre;
  // With an infinite instant there is no offset to compare, and the difference is NaN, not 0, so
  // it cannot pass for the same hour.
  EXPECT_TRUE(std::isnan(reloj("Madrid", "Europe/Madrid").diferenciaConMadrid(Fecha{INFINITY})));
}

// The difference is the city's offset minus that of the departure city or, when there is none, of
// the device. Its sign only picks "más" or "menos", and the number is written without it, with a
// decimal comma and no decimal for whole hours. Tokyo at +9 against Madrid's summer +2 gives "7 h
// más". Halves go to the even digit: 7.25 becomes 7,2 and 5.75 becomes 5,8.
TEST(Relojes, LabelComparesWithTheDepartureCityOrTheDevice) {
  const std::optional<CiudadDelReloj> madrid = reloj("Madrid", "Europe/Madrid");
  const std::optional<CiudadDelReloj> ninguna;
  struct Caso {
    const char* nombre;
    CiudadDelReloj ciudad;
    std::optional<CiudadDelReloj> partida;
    // Goes through zona(), so it has to be a known id even in rows where the departure city
    // decides.
    const char* aparato;
    Fecha instante;
    const char* texto;
  };
  const Caso casos[] = {
      {"ahead of the departure city", reloj("Tokio", "Asia/Tokyo"), madrid, "UTC", kVerano, "7 h más que en Madrid"},
      {"behind it", reloj("Nueva York", "America/New_York"), madrid, "UTC", kVerano, "6 h menos que en Madrid"},
      {"same hour", reloj("París", "Europe/Paris"), madrid, "UTC", kVerano, "Misma hora que en Madrid"},
      {"the device when no departure city", reloj("Katmandú", "Asia/Kathmandu"), ninguna, "Europe/Madrid", kInvierno,
       "4,8 h más que aquí"},
      {"same hour as the device", reloj("Roma", "Europe/Rome"), ninguna, "Europe/Madrid", kInvierno,
       "Misma hora que aquí"},
      {"the sign goes into the words", reloj("Dubái", "Asia/Dubai"), ninguna, "Asia/Kolkata", kInvierno,
       "1,5 h menos que aquí"},
      {"half an hour", reloj("Adelaida", "Australia/Adelaide"), ninguna, "Asia/Tokyo", kVerano, "0,5 h más que aquí"},
      {"7.25 rounds to even", reloj("Chatham", "Pacific/Chatham"), ninguna, "Asia/Kolkata", kVerano,
       "7,2 h más que aquí"},
      {"5.75 rounds to even", reloj("Katmandú", "Asia/Kathmandu"), ninguna, "UTC", kVerano, "5,8 h más que aquí"},
      {"the departure city wins over the device", reloj("Lisboa", "Europe/Lisbon"), madrid, "Europe/Lisbon", kVerano,
       "1 h menos que en Madrid"},
      {"an unknown departure zone is Madrid's", reloj("París", "Europe/Paris"),
       reloj("Base", "Mars/Olympus"), "UTC", kVerano, "Misma hora que en Base"},
      {"an unknown clock zone is Madrid's", reloj("Nada", "Nowhere/City"), ninguna, "Europe/London", kVerano,
       "1 h más que aquí"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(RelojPartida::texto(c.ciudad, c.partida, zona(c.aparato), c.instante), c.texto) << c.nombre;
}

// Fixed-offset zones "GMT+hh:mm" against the device's "GMT-hh:mm" cover every quarter hour up
// to a day and a half apart; the one-decimal text is worked out here from the quarters (x.25
// rounds to x.2, x.75 to x.8, ties to even). Differences in whole minutes that are no quarter
// keep being rounded the same way.
TEST(Relojes, LabelsOfEveryQuarterHourAndOfOddMinutes) {
  // The sign is printed on its own because -30 / 60 is 0 and would lose it: -30 must give
  // GMT-00:30.
  const auto gmt = [](int minutos) {
    char id[16];
    std::snprintf(id, sizeof id, "GMT%c%02d:%02d", minutos < 0 ? '-' : '+', std::abs(minutos) / 60, std::abs(minutos) % 60);
    return std::string(id);
  };
  // Indexed by the quarters left over after whole hours: 29 quarters are 7 hours and one quarter,
  // hence "7,2".
  const char* decimales[] = {"", ",2", ",5", ",8"};
  for (int cuartos = 1; cuartos <= 36 * 4; ++cuartos) {
    const int minutos = cuartos * 15;
    // The city's own offset is capped at 18 hours and the other zone takes the rest. For 1500
    // minutes that is +1080 against -420; at the last step both sit at 18 hours, 2160 minutes
    // apart.
    const int propio = std::min(minutos, 18 * 60), ajeno = propio - minutos;
    const CiudadDelReloj ciudad = reloj("Aquí", gmt(propio).c_str());
    const Zona aparato = zona(gmt(ajeno).c_str());
    // Exact comparison is fine here, as quarter hours have exact binary values.
    ASSERT_EQ(ciudad.diferencia(aparato, kVerano) * 60, minutos) << gmt(propio) << " " << gmt(ajeno);
    const std::string n = std::to_string(cuartos / 4) + decimales[cuartos % 4];
    EXPECT_EQ(RelojPartida::texto(ciudad, std::nullopt, aparato, kVerano), n + " h más que aquí");
    // The same two zones with their roles swapped must give the same number with "menos".
    EXPECT_EQ(RelojPartida::texto(reloj("Allí", gmt(ajeno).c_str()), std::nullopt, zona(gmt(propio).c_str()), kVerano),
              n + " h menos que aquí");
  }
  struct Caso {
    int minutos;
    // Three minutes are 0.05 h, which rounds to 0, yet the label still says "0 h más": only a true
    // difference of zero counts as the same hour. At the other end, 57 minutes are 0.95 h and
    // become a plain "1".
    const char* texto;
  } casos[] = {
      {10, "0,2 h más que aquí"},   {-310, "5,2 h menos que aquí"}, {3, "0 h más que aquí"},
      {57, "1 h más que aquí"},     {-21, "0,4 h menos que aquí"},  {2189, "36,5 h más que aquí"},
      {-2196, "36,6 h menos que aquí"},
  };
  for (const Caso& c : casos) {
    // Limits both signs to 18 hours; -2196 becomes -1080 for the city and leaves +1116 for the
    // device.
    const int propio = std::clamp(c.minutos, -18 * 60, 18 * 60);
    EXPECT_EQ(RelojPartida::texto(reloj("Aquí", gmt(propio).c_str()), std::nullopt, zona(gmt(propio - c.minutos).c_str()),
                                  kVerano),
              c.texto)
        << c.minutos;
  }
}

// Python's zoneinfo, over the same time-zone data, gives the same hours between each city and
// Madrid at instants either side of the European and American clock changes.
constexpr const char* kDesfases = R"(import sys, json, datetime
try:
    from zoneinfo import ZoneInfo
except ImportError:
    print(json.dumps({"sinModulo": True}))
    sys.exit(0)
p = json.load(open(sys.argv[1], encoding='utf-8'))
madrid = ZoneInfo('Europe/Madrid')
salida = []
for z in p['zonas']:
    fila = []
    for u in p['unix']:
        t = datetime.datetime.fromtimestamp(u, datetime.timezone.utc)
        fila.append((t.astimezone(ZoneInfo(z)).utcoffset() - t.astimezone(madrid).utcoffset()).total_seconds() / 3600)
    salida.append(fila)
print(json.dumps({"horas": salida}))
)";

TEST(Relojes, DifferenceFollowsEachZonesClockChanges) {
  struct Caso {
    const char* nombre;
    const char* zona;
    Fecha instante;
    double horas;
  };
  // The March and late October rows fall where only one of New York and Madrid is on summer time,
  // so the usual -6 becomes -5. London and Madrid change at the same instant and stay at -1.
  const Caso casos[] = {
      {"London in winter", "Europe/London", kInvierno, -1},
      {"London in summer", "Europe/London", kVerano, -1},
      {"London between the European changes", "Europe/London", utc(2024, 3, 31, 1, 30), -1},
      {"New York in winter", "America/New_York", kInvierno, -6},
      {"New York after its change, before Madrid's", "America/New_York", utc(2024, 3, 20), -5},
      {"New York after Madrid's autumn change", "America/New_York", utc(2024, 10, 30), -5},
      {"New York in summer", "America/New_York", kVerano, -6},
      {"Kathmandu in winter", "Asia/Kathmandu", kInvierno, 4.75},
      {"Kathmandu in summer", "Asia/Kathmandu", kVerano, 3.75},
      {"an unknown zone is Madrid", "Not/AZone", kVerano, 0},
  };
  for (const Caso& c : casos) EXPECT_EQ(reloj("x", c.zona).diferenciaConMadrid(c.instante), c.horas) << c.nombre;

  const std::vector<std::string> zonas = {"Europe/London",   "America/New_York", "Asia/Kathmandu", "Asia/Kolkata",
                                          "Australia/Sydney", "Pacific/Chatham", "America/Santiago", "Asia/Tokyo",
                                          "Europe/Madrid",   "America/St_Johns"};
  // Instants are handed to Python as Unix seconds, so no date text has to be read the same way on
  // both sides. The two ranges make 324 instants, compared for each of the ten zones.
  std::vector<double> unix;
  // Every six hours from late February to mid-April and from mid-October to mid-November.
  for (Fecha f = utc(2024, 2, 25); f < utc(2024, 4, 15); f = f.mas(6 * 3600.0)) unix.push_back(f.unix());
  for (Fecha f = utc(2024, 10, 15); f < utc(2024, 11, 15); f = f.mas(6 * 3600.0)) unix.push_back(f.unix());
  // The checks above have already run by now, so a machine without Python or its zone module skips
  // only the comparison.
  const auto salida = pruebas::conPython(kDesfases, Json{{"zonas", zonas}, {"unix", unix}}.dump());
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  const Json informe = Json::parse(*salida);
  if (informe.contains("sinModulo")) GTEST_SKIP() << "Python's zoneinfo is missing";
  // Python appends one row per zone and one column per instant in the order they were sent, so the
  // same two indexes find the matching value.
  for (std::size_t z = 0; z < zonas.size(); ++z)
    for (std::size_t i = 0; i < unix.size(); ++i)
      ASSERT_EQ(reloj("x", zonas[z].c_str()).diferenciaConMadrid(Fecha::desdeUnix(unix[i])),
                informe["horas"][z][i].get<double>())
          << zonas[z] << " at " << unix[i];
}

// --- Places without a clock ---------------------------------------------------------------------

// A point `metros` due north of (lat, lon) on the sphere the distance uses.
Coordenadas alNorte(double lat, double lon, double metros) {
  // Metres divided by the radius give the angle in radians, and the second division turns it into
  // degrees; 10,000 m is about 0.09°. Keeping the longitude makes the path run along a meridian,
  // where the distance is simply this arc.
  return {lat + metros / (distancia::kDiametroDeLaTierra / 2) / distancia::kRadianesPorGrado, lon};
}

// A point north of (0, lon) whose distance from it, as computed, is `metros` exactly: the last
// bits of its latitude walked until it is (near the equator they are fine enough).
Coordenadas aExactamente(double lon, double metros) {
  // The direct formula may miss the wanted distance by rounding, so it only supplies the starting
  // point.
  double norte = alNorte(0, lon, metros).latitud;
  for (int i = 0; i < 1'000'000; ++i) {
    const double d = distancia::porArcoseno(0, lon, norte, lon);
    if (d == metros) return {norte, lon};
    // Moves to the next representable latitude, north when the point is too near and south when it
    // is too far. This works only because the point lies north of the equator, where distance
    // grows with latitude.
    norte = std::nextafter(norte, d < metros ? 90.0 : -90.0);
  }
  // Reports the failure without ending the program, since the function still has to return a
  // point; the limit on steps keeps a search that jumps back and forth over the target from
  // running forever.
  ADD_FAILURE() << "no latitude at exactly " << metros << " m";
  return {norte, lon};
}

Sitio sitio(std::optional<Coordenadas> c) { return Sitio(uuid(7), TipoDeSitio::otros, "sitio", std::nullopt, c); }
// The number keeps booking ids distinct within a row, and the start date is what the display order
// is tested with.
Reserva reserva(int n, std::optional<Coordenadas> c, std::optional<Fecha> desde) {
  return Reserva(uuid(100 + n), TipoDeReserva::hotel, "reserva", std::nullopt, c, std::nullopt, std::nullopt,
                 std::nullopt, desde);
}

// Destinations come first, each represented by its first place with valid coordinates, then
// bookings in display order. A place is left out when a clock, a proposed clock or a place already
// listed lies less than 50 km away. In the row with two nearby bookings, Rome on 1 May goes before
// its neighbour of 2 May and covers it, 10 km off, while undated Lima comes last and remains.
// Bookings carry no name in the result.
TEST(Relojes, PlacesWithoutAClock) {
  const Coordenadas roma{41.9, 12.5}, paris{48.86, 2.35}, lima{-12.05, -77.04};
  const Coordenadas cercaDeRoma = alNorte(roma.latitud, roma.longitud, 10'000);
  const CiudadDelReloj relojDeParis = reloj("París", "Europe/Paris", paris.latitud, paris.longitud);
  const CiudadDelReloj relojDeQuito = reloj("Quito", "America/Guayaquil", 0, -78.5);
  // The limit is strict, so this point must be exactly 50,000 m away as computed; an error in the
  // last digit could turn the row's outcome around.
  const Coordenadas a50km = aExactamente(-78.5, 50'000);
  const double nan = std::nan("");
  using Lugares = std::vector<LugarSinReloj>;
  struct Caso {
    const char* nombre;
    std::vector<Destino> destinos;
    std::vector<Reserva> reservas;
    std::vector<CiudadDelReloj> ciudades;
    std::optional<std::vector<Coordenadas>> propuestos;
    std::optional<CiudadDelReloj> partida;
    Lugares esperado;
  };
  const Caso casos[] = {
      {"nothing to place", {}, {}, {}, std::nullopt, std::nullopt, {}},
      {"first valid place stands for its destination",
       {Destino(uuid(1), "Italia",
                {sitio(std::nullopt), sitio(Coordenadas{95, 0}), sitio(roma), sitio(lima)})},
       {}, {}, std::nullopt, std::nullopt, {{"Italia", roma}}},
      {"a destination with no valid place yields none",
       {Destino(uuid(1), "Ninguno", {sitio(Coordenadas{nan, 0}), sitio(Coordenadas{0, 181})})}, {}, {}, std::nullopt,
       std::nullopt, {}},
      {"two bookings 10 km apart: the first in display order",
       {},
       {reserva(1, cercaDeRoma, utc(2024, 5, 2)), reserva(2, roma, utc(2024, 5, 1)), reserva(3, lima, std::nullopt)},
       {}, std::nullopt, std::nullopt, {{std::nullopt, roma}, {std::nullopt, lima}}},
      {"a destination beats a booking at the same spot",
       {Destino(uuid(1), "Roma", {sitio(roma)})}, {reserva(1, roma, std::nullopt)}, {}, std::nullopt, std::nullopt,
       {{"Roma", roma}}},
      {"exactly 50 km from a clock is not covered",
       {}, {reserva(1, a50km, std::nullopt)}, {relojDeQuito}, std::nullopt, std::nullopt, {{std::nullopt, a50km}}},
      {"49,999 m from a clock is covered",
       {}, {reserva(1, aExactamente(-78.5, 49'999), std::nullopt)}, {relojDeQuito}, std::nullopt, std::nullopt, {}},
      {"a proposed clock covers",
       {}, {reserva(1, cercaDeRoma, std::nullopt)}, {}, std::vector{roma}, std::nullopt, {}},
      {"the departure city covers nothing",
       {}, {reserva(1, paris, std::nullopt)}, {}, std::nullopt, relojDeParis, {{std::nullopt, paris}}},
      {"a clock with no position covers nothing",
       {}, {reserva(1, paris, std::nullopt)}, {reloj("Nada", "UTC", nan, 0)}, std::vector{Coordenadas{0, nan}},
       std::nullopt, {{std::nullopt, paris}}},
      {"a booking without coordinates is skipped",
       {}, {reserva(1, std::nullopt, std::nullopt), reserva(2, Coordenadas{0, -181}, std::nullopt)}, {},
       std::nullopt, std::nullopt, {}},
  };
  for (const Caso& c : casos) {
    MiViaje viaje;
    viaje.reservas = c.reservas;
    MisDestinos destinos;
    destinos.destinos = c.destinos;
    CuadernoDeViaje cuaderno;
    cuaderno.ciudades = c.ciudades;
    cuaderno.relojesPropuestos = c.propuestos;
    // Set like the other fields to show that the departure city, although it is a clock with a
    // position, does not cover places near it.
    cuaderno.partida = c.partida;
    EXPECT_EQ(RelojesSolos::faltan(viaje, destinos, cuaderno), c.esperado) << c.nombre;
  }
}

// Four entries with one repeated must leave three. Equal places have to hash alike or the repeat
// could survive, and places that differ only in name or only in position must stay apart.
TEST(Relojes, PlacesHashOverBothFields) {
  const std::unordered_set<LugarSinReloj> lugares = {
      {std::nullopt, {1, 2}}, {"Roma", {1, 2}}, {"Roma", {1, 3}}, {std::nullopt, {1, 2}}};
  EXPECT_EQ(lugares.size(), 3u);
}

}  // namespace
