/*
 * Tests the lookup that turns a position into a country code: first the country whose outline
 * contains it, otherwise the nearest border within a small limit. Small made-up outlines check one
 * rule at a time, such as holes, ties, margins, poles and degenerate rings, and further tests
 * cover the decoding of the file. The shipped outlines are then checked for form, against their
 * generator and at known places. Finally, random positions go through the lookup and through a
 * plain version of the same steps written here, and the plain containment is compared with Turf
 * run in node.
 */
#include "SirelNucleo/Viaje/Fronteras.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Viaje/Paises.h"
#include "SirelNucleo/Viaje/Recursos.h"
#include "soporte/Soporte.h"

namespace {

namespace json = plataforma::json;
using sirel::Coordenadas;
using sirel::Fronteras;
using Anillo = Fronteras::Anillo;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The limit for a position outside an outline, in degrees of latitude: about 0.2252, which is 25
// km at 111 km to a degree.
constexpr double kL = 25.0 / 111.0;

// Points hold longitude first, then latitude. The first point is repeated at the end, because the
// distance to a border uses only the edges written in the ring.
Anillo rectangulo(double oeste, double sur, double este, double norte) {
  return {{oeste, sur}, {este, sur}, {este, norte}, {oeste, norte}, {oeste, sur}};
}

Fronteras::Fichero fichero(std::map<std::string, std::vector<Anillo>> paises) { return {"prueba", std::move(paises)}; }

// Far apart from one another, each showing one rule.
Fronteras::Fichero mundoDePrueba() {
  return fichero({
      // A square with a small hole (its border 0.1 from its centre) and a large one.
      {"AA", {rectangulo(0, 0, 10, 10), rectangulo(1.9, 1.9, 2.1, 2.1), rectangulo(6, 6, 9, 9)}},
      // Its top border at latitude 0, so a position at 25/111 is exactly on the widened box.
      {"CC", {rectangulo(40, -10, 50, 0)}},
      // Straddling latitude 60, where the cosine halves longitudes.
      {"DD", {rectangulo(0, 59, 1, 61)}},
      // Overlapping outlines; byte order puts "ZZ" before "aa".
      {"aa", {rectangulo(100, 20, 110, 30)}},
      {"ZZ", {rectangulo(105, 20, 115, 30)}},
      // The same distance from longitude 0 on either side: "GA" is the eastern one.
      {"GB", {rectangulo(-2, 30, -0.1, 31)}},
      {"GA", {rectangulo(0.1, 30, 2, 31)}},
      // Touching the pole and the antimeridian.
      {"PP", {rectangulo(-180, 80, -170, 90)}},
  });
}

// Latitude comes first here, the opposite of the points in a ring. An empty pais means that no
// country is expected.
struct Caso {
  const char* nombre;
  double latitud, longitud;
  std::optional<std::string> pais;
};

TEST(Fronteras, LooksUpHandMadeOutlines) {
  const Fronteras::Tabla tabla(mundoDePrueba());
  // Distances are compared with 0.2252: 0.2 south of AA is accepted and 0.23 is not. The centre of
  // the small hole is outside AA but 0.1 from its border, so it still gives AA, while the large
  // hole's centre is 1.5 away. At latitude 60 the cosine is 0.5, so 0.4 degrees east count as 0.2
  // and pass, and 0.6 count as 0.3 and fail. Where two countries qualify equally, the first in
  // byte order wins: ZZ before aa, GA before GB.
  const Caso casos[] = {
      {"inside a square", 5, 5, "AA"},
      {"on no outline, far out", -50, -100, std::nullopt},
      {"in a hole near its border", 2, 2, "AA"},
      {"in a hole far from its border", 7.5, 7.5, std::nullopt},
      {"0.2 south of the southern border", -0.2, 5, "AA"},
      {"0.23 south of the southern border", -0.23, 5, std::nullopt},
      {"exactly on the widened box, exactly at the limit", kL, 45, "CC"},
      {"just beyond the widened box", std::nextafter(kL, 1.0), 45, std::nullopt},
      {"at latitude 60, 0.4 east: 0.2 scaled", 60, 1.4, "DD"},
      {"at latitude 60, 0.6 east: a candidate 0.3 scaled away", 60, 1.6, std::nullopt},
      {"at latitude 60, 0.6 west: a candidate 0.3 scaled away", 60, -0.6, std::nullopt},
      {"inside two outlines", 25, 107, "ZZ"},
      {"inside only the later one", 25, 102, "aa"},
      {"between two at the same distance", 30.5, 0, "GA"},
      {"latitude 90 exactly", 90, -175, "PP"},
      {"longitude -180 exactly", 85, -180, "PP"},
      {"latitude beyond 90", 90.000001, -175, std::nullopt},
      {"longitude beyond -180", 85, -180.000001, std::nullopt},
      {"an infinite latitude", kInf, 5, std::nullopt},
      {"a not-a-number longitude", 5, kNaN, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(tabla.pais({c.latitud, c.longitud}), c.pais);
  }
}

TEST(Fronteras, KeepsTheCountriesInByteOrderWithTheirBoxes) {
  // The codes are mixed in case and given out of order, since upper-case letters sort before
  // lower-case ones in byte order.
  const Fronteras::Fichero f = fichero({{"b", {{{3, 4, 99}, {-1, 7}}, {}, {{2, -5}}}},
                                        {"B", {}},
                                        {"A", {{}}},
                                        {"a", {rectangulo(1, 2, 3, 4)}}});
  const Fronteras::Tabla tabla(f);
  std::vector<std::string> codigos;
  for (const auto& p : tabla.paises()) codigos.push_back(p.codigo);
  EXPECT_EQ(codigos, (std::vector<std::string>{"A", "B", "a", "b"}));
  // A country without points gets a box of zeros. Infinite bounds left over from a search for the
  // smallest and largest values would not compare equal.
  EXPECT_EQ(tabla.paises()[0].caja, (Fronteras::Caja{0, 0, 0, 0}));  // rings without points
  EXPECT_EQ(tabla.paises()[1].caja, (Fronteras::Caja{0, 0, 0, 0}));  // no rings
  // A box lists west, east, south and north, while rectangulo takes west, south, east and north.
  // That is why 1, 2, 3, 4 becomes 1, 3, 2, 4.
  EXPECT_EQ(tabla.paises()[2].caja, (Fronteras::Caja{1, 3, 2, 4}));
  // Over every ring, a third number ignored.
  EXPECT_EQ(tabla.paises()[3].caja, (Fronteras::Caja{-1, 3, -5, 7}));
  // The rings are kept as they were read, with the third number and the empty ring still in place.
  EXPECT_EQ(tabla.paises()[3].anillos, f.paises.at("b"));
}

TEST(Fronteras, EmptyAndDegenerateRings) {
  struct Mundo {
    const char* nombre;
    Fronteras::Fichero fichero;
    std::vector<Caso> casos;
  };
  // A country needs at least one edge to be found, so KK is not found even on its single point.
  // The flat ring has no inside and answers only by distance. In TT the squared length of the edge
  // underflows to 0, and the edge is treated as a point: 0.1 both ways is 0.141 away and passes,
  // 0.2 both ways is 0.283 and fails. In UU the missing closing edge still counts for being
  // inside, but is no border to be near to.
  const Mundo mundos[] = {
      {"no countries", fichero({}), {{"the origin", 0, 0, {}}, {"a pole", 90, 180, {}}}},
      {"countries without points",
       fichero({{"II", {}}, {"JJ", {{}}}, {"KK", {{{3, 3}}}}}),
       {{"on the empty boxes", 0, 0, {}}, {"on the one point", 3, 3, {}}}},
      {"a flat ring: its edges never cross",
       fichero({{"LL", {{{0, 1}, {5, 1}, {10, 1}, {0, 1}}}}}),
       {{"on its line, west", 1, -0.1, "LL"}, {"0.2 above", 1.2, 5, "LL"}, {"0.3 above", 1.3, 5, {}}}},
      {"a segment too short to square",
       fichero({{"TT", {{{0, 0}, {1e-170, 0}}}}}),
       {{"0.1 off both ways", 0.1, 0.1, "TT"}, {"0.2 off both ways", 0.2, 0.2, {}}}},
      {"a ring without its closing point: the closing edge crosses but is no border",
       fichero({{"UU", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}}}),
       {{"inside", 5, 5, "UU"}, {"0.1 west of the open side", 5, -0.1, {}}, {"0.1 east", 5, 10.1, "UU"}}},
  };
  for (const Mundo& m : mundos) {
    const Fronteras::Tabla tabla(m.fichero);
    for (const Caso& c : m.casos) {
      SCOPED_TRACE(std::string(m.nombre) + ": " + c.nombre);
      EXPECT_EQ(tabla.pais({c.latitud, c.longitud}), c.pais);
    }
  }
}

TEST(Fronteras, DecodesStrictlyAndEncodesTheSameTwoKeys) {
  const Fronteras::Fichero leido =
      Fronteras::Fichero::decodificar(R"({"otra":1,"paises":{"ES":[[[1,2,3],[4.5,-6]],[]],"FR":[]},"fuente":"x"})");
  // A third number kept as read, an empty ring and an empty country kept, other members ignored.
  EXPECT_EQ(leido, (Fronteras::Fichero{"x", {{"ES", {{{1, 2, 3}, {4.5, -6}}, {}}}, {"FR", {}}}}));
  // Decoding what was encoded gives the same value, so no point or empty ring is lost on the way.
  EXPECT_EQ(Fronteras::Fichero::decodificar(json::codificar(leido)), leido);
  // The member "otra" was ignored when reading, so it must not come back when writing.
  EXPECT_EQ(json::analizar(json::codificar(leido)).size(), 2u);

  struct Malo {
    const char* nombre;
    const char* texto;
    json::ErrorJSON error;
  };
  // A value of the wrong JSON type and a point with fewer than two numbers are different errors.
  // Some bad points follow a good point or a good country, so checking only the first would not be
  // enough.
  const Malo malos[] = {
      {"not JSON", R"({"fuente":"x","paises":{})", json::ErrorJSON::malFormado},
      {"no fuente", R"({"paises":{}})", json::ErrorJSON::faltaClave},
      {"no paises", R"({"fuente":"x"})", json::ErrorJSON::faltaClave},
      {"fuente a number", R"({"fuente":1,"paises":{}})", json::ErrorJSON::tipoEquivocado},
      {"paises a list", R"({"fuente":"x","paises":[]})", json::ErrorJSON::tipoEquivocado},
      {"a ring that is a number", R"({"fuente":"x","paises":{"ES":[5]}})", json::ErrorJSON::tipoEquivocado},
      {"a point holding a text", R"({"fuente":"x","paises":{"ES":[[["1",2]]]}})", json::ErrorJSON::tipoEquivocado},
      {"a point of one number", R"({"fuente":"x","paises":{"ES":[[[1,2],[1]]]}})", json::ErrorJSON::valorNoValido},
      {"an empty point", R"({"fuente":"x","paises":{"ES":[],"FR":[[[]]]}})", json::ErrorJSON::valorNoValido},
  };
  for (const Malo& m : malos) {
    SCOPED_TRACE(m.nombre);
    try {
      Fronteras::Fichero::decodificar(m.texto);
      // Reached only when the text was accepted. Without it, a case that does not throw would pass
      // unnoticed.
      ADD_FAILURE() << "read";
    } catch (const json::FalloJSON& f) {
      EXPECT_EQ(f.caso(), m.error);
    }
  }
}

TEST(FronterasDeathTest, AFileThatDoesNotDecodeStopsTheProgramWithoutAMessage) {
  // The point has one number, so decoding throws inside the function. The child process must end
  // by SIGABRT, and the pattern requires its error output to be empty.
  EXPECT_EXIT(
      sirel::recursos::decodificarODetener(R"({"fuente":"x","paises":{"ES":[[[1]]]}})",
                                           [](std::string_view b) { return Fronteras::Tabla(Fronteras::Fichero::decodificar(b)); }),
      ::testing::KilledBySignal(SIGABRT), "^$");
}

// --- the shipped outlines ------------------------------------------------------------------------

#ifdef SIREL_HERRAMIENTA_FRONTERAS
const char* const kHerramienta = SIREL_HERRAMIENTA_FRONTERAS;
#else
const char* const kHerramienta = "";
#endif

std::string_view incrustado() {
  // The optional is checked before it is read, so a missing resource fails the test with a message
  // and not through undefined behaviour.
  const std::optional<std::string_view> bytes = sirel::recursos::incrustado("fronteras");
  if (!bytes) throw std::runtime_error("fronteras is not embedded");
  return *bytes;
}

// What node prints running `programa` of the generator's folder with `argumentos`.
std::optional<std::string> conNode(const std::string& programa, const std::string& argumentos) {
  // Gives no value when the program could not be run, and the callers then skip their test or the
  // rest of it.
  return pruebas::conNode(kHerramienta, "world-atlas", programa, argumentos);
}

TEST(FronterasDelFichero, TheGeneratorGivesTheShippedBytes) {
  pruebas::CarpetaTemporal carpeta;
  const std::string salida = (carpeta / "fronteras.json").string();
  // The path is in single quotes because the arguments pass through a shell, and the error output
  // is dropped there.
  if (!conNode("generar.js", "--salida '" + salida + "' 2>/dev/null")) {
    GTEST_SKIP() << "node or the packages of herramientas/fronteras are not installed";
  }
  const auto bytes = pruebas::leer(salida);
  // Compared as a plain condition, so a mismatch prints the short message below and not both files
  // in full.
  EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == incrustado())
      << "herramientas/fronteras/generar.js no longer writes the shipped file";
}

TEST(FronterasDelFichero, IsWholeAndWellFormed) {
  const Fronteras::Fichero f = Fronteras::Fichero::decodificar(incrustado());
  EXPECT_THAT(f.fuente, ::testing::HasSubstr("Natural Earth"));
  std::size_t puntos = 0;
  for (const auto& [codigo, anillos] : f.paises) {
    SCOPED_TRACE(codigo);
    EXPECT_FALSE(anillos.empty());
    for (const Anillo& r : anillos) {
      // The smallest closed ring is a triangle with its first point repeated. Being an assertion,
      // it also ends the test before front() is called on an empty ring.
      ASSERT_GE(r.size(), 4u);
      EXPECT_EQ(r.front(), r.back()) << "an open ring";
      for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].size(), 2u);
        EXPECT_LE(std::fabs(r[i][0]), 180.0);
        EXPECT_LE(std::fabs(r[i][1]), 90.0);
        if (i > 0) {
          // The lookup treats coordinates as a flat plane. An edge from 179 to -179 would run
          // across the whole map and not across two degrees.
          EXPECT_LE(std::fabs(r[i][0] - r[i - 1][0]), 180.0) << "an edge across the antimeridian";
        }
      }
      puntos += r.size();
    }
  }
  // Wide bounds rather than exact numbers: they catch a truncated file or one with a very
  // different level of detail.
  EXPECT_GT(f.paises.size(), 200u);
  EXPECT_GT(puntos, 80000u);
  EXPECT_LT(puntos, 130000u);
  // A built-in country without an outline could never be found from a position.
  for (const sirel::Pais& p : sirel::Paises::todos()) EXPECT_EQ(f.paises.count(p.codigo), 1u) << p.codigo;
}

TEST(FronterasDelFichero, RealPlaces) {
  // San Marino shows that Italy's outline must leave a hole: IT comes before SM in byte order and
  // would win if both contained the point. The places 10 km offshore lie within the 25 km limit
  // and those 50 km offshore lie beyond it.
  const Caso casos[] = {
      {"Ceuta", 35.889, -5.319, "ES"},
      {"Melilla", 35.292, -2.938, "ES"},
      {"Llívia", 42.464, 1.981, "ES"},
      {"Gibraltar", 36.140, -5.353, "GI"},
      {"Andorra la Vella", 42.506, 1.522, "AD"},
      {"San Marino", 43.942, 12.458, "SM"},
      {"Monaco", 43.738, 7.425, "MC"},
      {"Lesotho's highlands", -29.5, 28.25, "LS"},
      {"Madrid", 40.417, -3.704, "ES"},
      {"Lisbon", 38.722, -9.139, "PT"},
      {"Paris", 48.857, 2.352, "FR"},
      {"Rome", 41.903, 12.496, "IT"},
      {"Berlin", 52.520, 13.405, "DE"},
      {"London", 51.507, -0.128, "GB"},
      {"Stockholm, where an uncut Russia would reach", 59.329, 18.069, "SE"},
      {"Oslo", 59.914, 10.752, "NO"},
      {"Moscow", 55.756, 37.617, "RU"},
      {"Anadyr, near the antimeridian", 64.734, 177.497, "RU"},
      {"Suva", -18.125, 178.450, "FJ"},
      {"the South Atlantic, where an uncut Fiji would reach", -16.5, -30, std::nullopt},
      {"Hudson Bay, where an uncut Russia would reach", 59, -86, std::nullopt},
      {"the South Pole", -90, 0, "AQ"},
      {"Tokyo", 35.676, 139.650, "JP"},
      {"Mexico City", 19.433, -99.133, "MX"},
      {"Washington", 38.907, -77.037, "US"},
      {"Cairo", 30.044, 31.236, "EG"},
      {"Rabat", 34.021, -6.842, "MA"},
      {"Bangkok", 13.756, 100.502, "TH"},
      {"Beijing", 39.904, 116.407, "CN"},
      {"10 km off Cabo da Roca", 38.780, -9.616, "PT"},
      {"50 km off Cabo da Roca", 38.780, -10.078, std::nullopt},
      {"10 km off Valencia", 39.470, -0.210, "ES"},
      {"50 km off Valencia", 39.470, 0.260, std::nullopt},
      {"10 km off Nice", 43.600, 7.300, "FR"},
      {"50 km off Nice", 43.250, 7.300, std::nullopt},
      {"the middle of the Pacific", 0, -140, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Uses the table made from the shipped file, unlike the tests above that build their own.
    EXPECT_EQ(Fronteras::pais({c.latitud, c.longitud}), c.pais);
  }
}

// The steps of the lookup written out plainly over the file's own JSON: every candidate's every
// ring and every edge visited.
struct Pais {
  std::string codigo;
  std::vector<std::vector<std::pair<double, double>>> anillos;
  // The bounds start inverted, so the first point sets all four. A country without points keeps
  // este below oeste, which paisLlano uses to recognise it.
  double oeste = kInf, este = -kInf, sur = kInf, norte = -kInf;  // over every point of every ring
};

std::vector<Pais> paisesLlanos(std::string_view bytes) {
  std::vector<Pais> salida;
  const json::Json arbol = json::analizar(bytes);
  for (const auto& [codigo, anillos] : arbol.at("paises").items()) {
    Pais p{codigo, {}};
    for (const auto& r : anillos) {
      p.anillos.emplace_back();
      for (const auto& punto : r) {
        // Longitude is the first number of a point and latitude the second. Further numbers are
        // not read.
        const double x = punto.at(0).get<double>(), y = punto.at(1).get<double>();
        p.anillos.back().emplace_back(x, y);
        p.oeste = std::min(p.oeste, x), p.este = std::max(p.este, x), p.sur = std::min(p.sur, y), p.norte = std::max(p.norte, y);
      }
    }
    salida.push_back(std::move(p));
  }
  // Comparing std::string orders by bytes. The order matters because the first country wins when
  // several contain the position or are equally near.
  std::sort(salida.begin(), salida.end(), [](const Pais& a, const Pais& b) { return a.codigo < b.codigo; });
  return salida;
}

// Counts the edges that a ray going east from the position crosses, over the rings of the country
// together; an odd count means inside. For AA at 2, 2 the ray crosses the hole's side at 2.1 and
// the outer side at 10, which makes two, so the hole is outside.
bool dentroLlano(const Pais& p, double x, double y) {
  int cruces = 0;
  for (const auto& r : p.anillos) {
    for (std::size_t i = 0; i < r.size(); ++i) {
      // The first point is paired with the last, which closes an open ring. In a ring already
      // closed the two are equal and the pair adds no crossing.
      const auto& [xp, yp] = r[i == 0 ? r.size() - 1 : i - 1];
      const auto& [xc, yc] = r[i];
      // One end must be above y and the other not. A shared vertex is then counted consistently,
      // and a level edge is skipped before the division by yp - yc could be by zero.
      if ((yp > y) != (yc > y) && x < ((y - yc) * (xp - xc)) / (yp - yc) + xc) ++cruces;
    }
  }
  return cruces % 2 == 1;
}

std::optional<std::string> paisLlano(const std::vector<Pais>& paises, double lat, double lon) {
  // The finite checks are needed because every comparison with a not-a-number is false, so the
  // range checks alone would let it through. Exactly 90 and 180 are accepted.
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180) return std::nullopt;
  std::vector<const Pais*> candidatos;
  // The boxes are widened by 25/111 in latitude and by three times that in longitude, since a
  // degree of longitude is shorter away from the equator. At latitude 60, 25 km take about 0.45
  // degrees, within the 0.676 allowed.
  for (const Pais& p : paises) {
    if (p.anillos.empty() || p.este < p.oeste) {
      // No point: the box (0, 0, 0, 0).
      if (lon >= -75.0 / 111 && lon <= 75.0 / 111 && lat >= -kL && lat <= kL) candidatos.push_back(&p);
    } else if (lon >= p.oeste - 75.0 / 111 && lon <= p.este + 75.0 / 111 && lat >= p.sur - kL && lat <= p.norte + kL) {
      candidatos.push_back(&p);
    }
  }
  // Being inside is tried on all candidates before any distance is measured, so a country that
  // contains the position wins over an earlier one that is merely near.
  for (const Pais* p : candidatos) {
    if (dentroLlano(*p, lon, lat)) return p->codigo;
  }
  // Longitudes are multiplied by the cosine of the position's latitude, which makes both axes
  // degrees of the same length around that position.
  const double c = std::cos(std::numbers::pi * lat / 180);
  const Pais* mejor = nullptr;
  double dMejor = kInf;
  for (const Pais* p : candidatos) {
    double d = kInf;
    for (const auto& r : p->anillos) {
      // Takes only consecutive pairs, so an open ring gets no closing border and a ring of one
      // point has no edge at all.
      for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        const double ax = r[i].first * c, ay = r[i].second, bx = r[i + 1].first * c, by = r[i + 1].second;
        const double px = lon * c, py = lat;
        const double sx = bx - ax, sy = by - ay;
        const double s2 = sx * sx + sy * sy;
        double nx = ax, ny = ay;
        // With a squared length of 0 the nearest point stays at the edge's first end. Dividing
        // would give a not-a-number.
        if (s2 != 0) {
          double t = ((px - ax) * sx + (py - ay) * sy) / s2;
          // Keeps the nearest point on the edge itself. For an edge from 0, 0 to 10, 0 and a point
          // at 12, 3, t is 1.2 and becomes 1, so the distance is measured to the end at 10, 0.
          t = t < 0 ? 0 : (t >= 1 ? 1 : t);
          nx = ax + t * sx, ny = ay + t * sy;
        }
        d = std::min(d, std::hypot(px - nx, py - ny));
      }
    }
    // Strictly less, so on a tie the earlier country stays. Candidates without edges keep an
    // infinite distance and are never taken.
    if (d < dMejor) mejor = p, dMejor = d;
  }
  // The limit itself is included. Without any border measured, mejor is still null and there is no
  // answer.
  if (mejor && dMejor <= kL) return mejor->codigo;
  return std::nullopt;
}

// Random positions: half anywhere, half within about 60 km of a border point of a country
// drawn at random (so that small countries and coasts get their share).
std::vector<Coordenadas> aleatorias(const std::vector<Pais>& paises, std::size_t cuantas, unsigned semilla) {
  // The generator gives the same numbers for the same seed, but the standard does not fix how the
  // distributions use them, so another standard library may yield other positions.
  std::mt19937_64 azar(semilla);
  std::uniform_real_distribution<double> lat(-90, 90), lon(-180, 180), cerca(-0.6, 0.6);
  std::vector<Coordenadas> salida;
  while (salida.size() < cuantas) {
    // The size decides which kind comes next. A position rejected below does not change the size,
    // so the draw is repeated and the halves stay even.
    if (salida.size() % 2 == 0) {
      salida.push_back({lat(azar), lon(azar)});
      continue;
    }
    // A country is drawn first, then a ring, then a point, so a small country comes up as often as
    // a large one. The remainders need each of the three lists to be non-empty.
    const Pais& p = paises[azar() % paises.size()];
    const auto& r = p.anillos[azar() % p.anillos.size()];
    const auto& [x, y] = r[azar() % r.size()];
    const Coordenadas c{y + cerca(azar), x + cerca(azar)};
    // Near the poles or the antimeridian the offset can leave the valid range, and such a position
    // is dropped.
    if (c.validas()) salida.push_back(c);
  }
  return salida;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kPosiciones = 10000;  // the plain loop is slow under the sanitizers
#else
constexpr std::size_t kPosiciones = 100000;
#endif

TEST(FronterasDelFichero, AnswersAsThePlainStepsAndTurfOnRandomPositions) {
  const std::vector<Pais> paises = paisesLlanos(incrustado());
  const std::vector<Coordenadas> posiciones = aleatorias(paises, kPosiciones, 20261227);

  std::ostringstream lista;
  // Seventeen significant digits are enough to read back the same double, so node judges exactly
  // these positions.
  lista.precision(17);
  std::vector<std::string> dentro;
  std::size_t enTierra = 0, cerca = 0;
  for (const Coordenadas& p : posiciones) {
    lista << p.longitud << ' ' << p.latitud << '\n';
    // No position lies inside two countries: shared borders are one line.
    std::string primero = "-";
    int cuantos = 0;
    // Visits all countries even after a match, because the count of containing countries is
    // checked too. The box is not widened here: it only spares the ring test for positions that
    // cannot be inside.
    for (const Pais& pais : paises) {
      const bool enLaCaja =
          p.longitud >= pais.oeste && p.longitud <= pais.este && p.latitud >= pais.sur && p.latitud <= pais.norte;
      if (enLaCaja && dentroLlano(pais, p.longitud, p.latitud)) {
        if (cuantos++ == 0) primero = pais.codigo;
      }
    }
    EXPECT_LE(cuantos, 1) << p.latitud << ", " << p.longitud;
    dentro.push_back(primero);
    const std::optional<std::string> llano = paisLlano(paises, p.latitud, p.longitud);
    // Stops at the first difference, since one wrong rule could otherwise fail for thousands of
    // positions.
    ASSERT_EQ(Fronteras::pais(p), llano) << p.latitud << ", " << p.longitud;
    if (primero != "-") ++enTierra;
    else if (llano) ++cerca;
  }
  // Both steps get their share.
  EXPECT_GT(enTierra, kPosiciones / 5);
  // With 100000 positions, more than 20000 must be inside a country and more than 2000 only near
  // one. Otherwise agreement would say little about one of the two steps.
  EXPECT_GT(cerca, kPosiciones / 50);

  pruebas::CarpetaTemporal carpeta;
  pruebas::escribir(carpeta / "fronteras.json", incrustado());
  // One position to a line, longitude before latitude, in the order of posiciones.
  pruebas::escribir(carpeta / "puntos", lista.str());
  const std::optional<std::string> turf = conNode(
      "dentro.js", "'" + (carpeta / "fronteras.json").string() + "' '" + (carpeta / "puntos").string() + "'");
  // Comes after the comparison with the plain steps, so that part runs even where node is missing.
  if (!turf) GTEST_SKIP() << "node or the packages of herramientas/fronteras are not installed";
  std::istringstream lineas(*turf);
  std::size_t diferentes = 0;
  for (std::size_t i = 0; i < posiciones.size(); ++i) {
    std::string suyo;
    // The answers are matched to positions by line number alone, so output that ends early stops
    // the test.
    ASSERT_TRUE(std::getline(lineas, suyo));
    // Compared with the containing country, "-" standing for none, and not with the final answer,
    // which may also come from a nearby border.
    if (suyo != dentro[i]) {
      ++diferentes;
      ADD_FAILURE() << posiciones[i].latitud << ", " << posiciones[i].longitud << ": turf " << suyo << ", ours " << dentro[i];
      // Ends the loop at the eleventh difference, which keeps the report readable.
      if (diferentes > 10) break;
    }
  }
}

}  // namespace
