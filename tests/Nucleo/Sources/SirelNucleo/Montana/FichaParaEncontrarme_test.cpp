/*
 * Checks the bilingual text that tells others where a walker was last seen, built from a route, a
 * time zone and a calendar name. Small routes with a chosen last fix go in, and the text comes
 * back split into lines so that each can be compared by position. Name lines are there even
 * without fixes; time, distance and coordinates need a fix, and altitude and battery also need a
 * usable number. Positions shift when an optional line is left out, so the indexes used in each
 * test depend on the route it builds.
 */
#include "SirelNucleo/Montana/FichaParaEncontrarme.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/tiempo/Iso8601.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// The single-digit hour and minute show the padding: the text must read 8:07, with no zero before
// the hour. The literal has to parse, as the optional is dereferenced unchecked.
const Fecha kHora = *plataforma::tiempo::fechaDesdeISO8601("2024-03-05T08:07:00Z");

// Splits at each newline and keeps what follows the last one, even if empty: "a\nb" gives two
// lines and "a\n" gives "a" and "". A stray newline at the end of the text therefore shows up as
// an extra line.
std::vector<std::string> lineas(const std::string& texto) {
  std::vector<std::string> ls;
  std::size_t desde = 0;
  for (std::size_t i; (i = texto.find('\n', desde)) != std::string::npos; desde = i + 1) ls.push_back(texto.substr(desde, i - desde));
  ls.push_back(texto.substr(desde));
  return ls;
}

// A route of two fixes `metros` apart along the equator whose last fix carries `alt` and `bat`.
Recorrido ruta(std::optional<double> alt, std::optional<double> bat, double lat = 40.4168, double lon = -3.7038) {
  Recorrido r(Uuid::nuevo(), "Peñalara", kHora);
  // Lies 0.1 degrees of latitude from the last fix, about 11,119 m, which is where the 11,1 km of
  // the expected texts comes from. It has no altitude or battery, so those lines can only come
  // from the last fix.
  r.meter(PuntoDeRuta{lat + 0.1, lon, std::nullopt, kHora, 5, std::nullopt});
  r.meter(PuntoDeRuta{lat, lon, alt, kHora, 5, bat});
  return r;
}

TEST(FichaParaEncontrarme, ARouteWithoutFixesGivesTheTwoNameLines) {
  // The name's own quotation marks go in as they are, inside the outer pair, and no newline
  // follows the second line.
  EXPECT_EQ(FichaParaEncontrarme::texto(Recorrido(Uuid::nuevo(), "Al «Mulhacén»", kHora), Zona::utc(), "gregorian"),
            "Ubicación actual: «Al «Mulhacén»».\nCurrent location: Al «Mulhacén».");
}

TEST(FichaParaEncontrarme, AFullLastFixGivesEveryLine) {
  // 2428.4 rounds down to 2428 m and 0.875 is 87.5 %, which rounds up to 88. Madrid is one hour
  // ahead of UTC in March, so 08:07 becomes 9:07.
  const Recorrido r = ruta(2428.4, 0.875);
  EXPECT_EQ(FichaParaEncontrarme::texto(r, *Zona::conId("Europe/Madrid"), "gregorian"),
            "Ubicación actual: «Peñalara».\n"
            "Current location: Peñalara.\n"
            "Última posición / Last position: 5 mar 2024, 9:07\n"
            "Altura / Altitude: 2428 m\n"
            "Batería / Battery: 88 %\n"
            "Andado / Walked: 11,1 km\n"
            "Coordenadas / Coordinates: 40.416800,-3.703800\n"
            "https://maps.apple.com/?ll=40.416800,-3.703800");
}

TEST(FichaParaEncontrarme, AltitudeAndBatteryLinesOnlyWhenUsable) {
  // Rounding is to whole numbers with halves away from zero, and -0.4 must give 0 without a minus
  // sign. The limit applies to the number to be printed: a battery of 1e18 fits 64 bits, but as a
  // percentage it is 1e20 and doesn't. The lowest 64-bit value is exact as a double and still
  // prints.
  struct Caso {
    const char* que;
    std::optional<double> alt, bat;
    const char* altura;   // the line, or nullptr when left out
    const char* bateria;
  } casos[] = {
      {"neither", std::nullopt, std::nullopt, nullptr, nullptr},
      {"halves away from zero", 1234.5, 0.875, "Altura / Altitude: 1235 m", "Batería / Battery: 88 %"},
      {"a negative half", -0.5, 0.0, "Altura / Altitude: -1 m", "Batería / Battery: 0 %"},
      {"just below a negative half", -0.4, 1.0, "Altura / Altitude: 0 m", "Batería / Battery: 100 %"},
      {"not a number", kNaN, kNaN, nullptr, nullptr},
      {"infinite", kInf, -kInf, nullptr, nullptr},
      {"beyond 64 bits", 1e19, 1e18, nullptr, nullptr},
      {"the last that fits", -9223372036854775808.0, std::nullopt, "Altura / Altitude: -9223372036854775808 m", nullptr},
  };
  for (const Caso& c : casos) {
    std::vector<std::string> esperadas = {"Ubicación actual: «Peñalara».", "Current location: Peñalara.",
                                          "Última posición / Last position: 5 mar 2024, 8:07"};
    if (c.altura) esperadas.push_back(c.altura);
    if (c.bateria) esperadas.push_back(c.bateria);
    esperadas.push_back("Andado / Walked: 11,1 km");
    esperadas.push_back("Coordenadas / Coordinates: 40.416800,-3.703800");
    esperadas.push_back("https://maps.apple.com/?ll=40.416800,-3.703800");
    // The whole list is compared, so a line that is missing, added or out of order fails as well
    // as a wrong number.
    EXPECT_EQ(lineas(FichaParaEncontrarme::texto(ruta(c.alt, c.bat), Zona::utc(), "gregorian")), esperadas) << c.que;
  }
}

TEST(FichaParaEncontrarme, DistanceIsKilometresWithOneSpanishDecimal) {
  // The decimal follows ties to the even digit, 0.25 km giving 0,2 and 0.35 km giving 0,4. The
  // thousands dot appears only from five whole digits on: 1234,5 but 12.345,7.
  struct Caso {
    double metros;
    const char* km;
  } casos[] = {
      {0, "0,0"}, {12'345.67, "12,3"}, {1'234'500, "1234,5"}, {12'345'678, "12.345,7"}, {250, "0,2"}, {350, "0,4"},
  };
  for (const Caso& c : casos) {
    // Two fixes on the equator whose distance is the wanted one.
    Recorrido r(Uuid::nuevo(), "x", kHora);
    r.meter(PuntoDeRuta{0, 0, std::nullopt, kHora, 5, std::nullopt});
    // Turns metres into degrees of longitude on a sphere with a radius of 6,371,000 m: 250 m is
    // about 0.002248 degrees.
    const double grados = c.metros / (12'742'000.0 / 2) * 180.0 / 3.141592653589793;
    // For zero metres the route keeps its single fix, which also covers a distance line without a
    // second point.
    if (c.metros > 0) r.meter(PuntoDeRuta{0, grados, std::nullopt, kHora, 5, std::nullopt});
    // Confirms that the route counted the step in full; otherwise a wrong text below could be the
    // fault of the distance and not of its format.
    ASSERT_NEAR(r.distancia(), c.metros, 1e-6);
    // Index 3 is the distance because these fixes have no altitude or battery: two name lines and
    // the time come first.
    EXPECT_EQ(lineas(FichaParaEncontrarme::texto(r, Zona::utc(), "gregorian"))[3], std::string("Andado / Walked: ") + c.km + " km")
        << c.metros;
  }
}

TEST(FichaParaEncontrarme, OnlyTheTimeLineDependsOnTheZoneAndCalendar) {
  const Recorrido r = ruta(10, 0.5, -33.8688, 151.2093);
  const auto utc = lineas(FichaParaEncontrarme::texto(r, Zona::utc(), "gregorian"));
  const auto tokio = lineas(FichaParaEncontrarme::texto(r, *Zona::conId("Asia/Tokyo"), "gregorian"));
  const auto budista = lineas(FichaParaEncontrarme::texto(r, Zona::utc(), "buddhist"));
  ASSERT_EQ(utc.size(), tokio.size());
  for (std::size_t i = 0; i < utc.size(); ++i) {
    if (i == 2) continue;
    EXPECT_EQ(utc[i], tokio[i]);
    EXPECT_EQ(utc[i], budista[i]);
  }
  EXPECT_EQ(utc[2], "Última posición / Last position: 5 mar 2024, 8:07");
  EXPECT_EQ(tokio[2], "Última posición / Last position: 5 mar 2024, 17:07");
  // The Buddhist calendar runs 543 years ahead, so 2024 is 2567. Only the year is searched for,
  // leaving the rest of that calendar's wording open.
  EXPECT_NE(budista[2].find("2567"), std::string::npos) << budista[2];
  // With altitude and battery present the coordinates move to index 6. Southern latitudes keep
  // their sign, and the decimal mark is a dot here, unlike in the distance.
  EXPECT_EQ(utc[6], "Coordenadas / Coordinates: -33.868800,151.209300");
}

}  // namespace
