/*
 * Checks two steps in the life of a route: building one from a list of places, and finding where a
 * user stands along its line. Recorrido::deSitios is tested for which places become points and
 * which gaps between them add distance. SeguirRuta, built from a route or from bare coordinates,
 * answers through donde with the metres done, the metres left and the metres away from the line.
 * Expected figures come from offsets in metres turned into degrees, from the same arcsine measure
 * through metros, or from a brute-force search over sampled points.
 */
#include "SirelNucleo/Viaje/Rutas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <unordered_set>
#include <vector>

#include "SirelNucleo/Viaje/Distancia.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;

// As a coordinate it must be refused. NaN makes every ordered comparison false, so a check written
// as "below -90 or above 90" would let it through.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Metres per degree of a meridian on the sphere of radius 6,371,000 m.
const double kMetrosPorGrado = 6'371'000.0 * std::numbers::pi / 180.0;

Sitio lugar(std::optional<Coordenadas> c) { return Sitio(Uuid::nuevo(), TipoDeSitio::otros, "sitio", std::nullopt, c); }

// The arcsine form, against which the results of SeguirRuta are held. The distance of a Recorrido
// is compared exactly with the arctangent form instead, so the two are not interchangeable in
// these tests.
double metros(const Coordenadas& a, const Coordenadas& b) {
  return distancia::porArcoseno(a.latitud, a.longitud, b.latitud, b.longitud);
}

TEST(RecorridoDeSitios, SinPosicionesUsablesNoHayRuta) {
  const Fecha hora{1000};
  EXPECT_EQ(Recorrido::deSitios("vacia", {}, hora), std::nullopt);
  // Four ways of being unusable: no position, latitude past 90, NaN, and longitude below -180. A
  // list made up of nothing else gives the same answer as an empty one.
  EXPECT_EQ(Recorrido::deSitios("nada", {lugar(std::nullopt), lugar(Coordenadas{91, 0}), lugar(Coordenadas{kNaN, 0}),
                                         lugar(Coordenadas{0, -180.5})},
                                hora),
            std::nullopt);
}

TEST(RecorridoDeSitios, UnPuntoPorSitioUsable) {
  const Fecha hora{123456};
  const Coordenadas primero{40.4168, -3.7038};
  const Coordenadas tercero{40.4200, -3.7000};
  // The second place has no position and the third lies past longitude 180, so only the first and
  // last become points, in the order given.
  const std::optional<Recorrido> r =
      Recorrido::deSitios("Paseo", {lugar(primero), lugar(std::nullopt), lugar(Coordenadas{0, 181}), lugar(tercero)}, hora);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->nombre, "Paseo");
  EXPECT_EQ(r->inicio, hora);
  EXPECT_EQ(r->fin, hora);
  ASSERT_EQ(r->puntos().size(), 2u);
  // The whole point is compared, which also pins the values a place cannot supply: two stay absent
  // and one is 0.
  const PuntoDeRuta esperado{tercero.latitud, tercero.longitud, std::nullopt, hora, 0, std::nullopt};
  EXPECT_EQ(r->puntos()[1], esperado);
  EXPECT_EQ(r->puntos()[0].coordenadas(), primero);
  // Counted as every route counts: the atan2 form, from the last counted fix.
  EXPECT_EQ(r->distancia(), distancia::porArcotangente(primero.latitud, primero.longitud, tercero.latitud,
                                                       tercero.longitud));
  EXPECT_EQ(r->subida(), 0);
  EXPECT_EQ(r->bajada(), 0);

  // Each route is a new one.
  std::unordered_set<std::string> ids;
  // Five routes from equal input must leave five ids in the set; a repeated id would be swallowed
  // and make it smaller.
  for (int i = 0; i < 5; ++i) ids.insert(Recorrido::deSitios("x", {lugar(primero)}, hora)->id.texto());
  EXPECT_EQ(ids.size(), 5u);
}

TEST(RecorridoDeSitios, SitiosAMenosDeCincoMetrosNoSuman) {
  const Coordenadas a{42, 0};
  // Offsets in metres become degrees of latitude: 3 m is 3 / 111,194.9, about 0.000027 degrees.
  const Coordenadas b{42 + 3 / kMetrosPorGrado, 0};
  const Coordenadas c{42 + 7 / kMetrosPorGrado, 0};
  const std::optional<Recorrido> cerca = Recorrido::deSitios("r", {lugar(a), lugar(b)}, Fecha{0});
  ASSERT_TRUE(cerca);
  // A place too near to add distance is still kept as a point; the threshold affects the sum, not
  // the list.
  EXPECT_EQ(cerca->puntos().size(), 2u);
  EXPECT_EQ(cerca->distancia(), 0);
  // The third is 7 m from the anchor, the first, not 4 m from the second.
  const std::optional<Recorrido> tres = Recorrido::deSitios("r", {lugar(a), lugar(b), lugar(c)}, Fecha{0});
  // If the anchor moved on to the second place, the steps would be 3 m and 4 m, both under 5 m,
  // and the total would be 0 instead of 7.
  EXPECT_NEAR(tres->distancia(), 7, 1e-6);
}

TEST(SeguirRuta, LaLineaEsLaDeLaRuta) {
  Recorrido r(Uuid::nuevo(), "r", Fecha{0});
  // The first two points are equal on purpose: the line must keep both, without merging
  // duplicates.
  const std::vector<Coordenadas> puntos = {{1, 2}, {1, 2}, {3, 4}, {-5, 6}};
  for (const Coordenadas& p : puntos) r.meter(PuntoDeRuta{p.latitud, p.longitud, 100, Fecha{0}, 80, 0.5});
  EXPECT_EQ(SeguirRuta(r).linea, puntos);
  EXPECT_EQ(SeguirRuta(Recorrido()).linea, std::vector<Coordenadas>{});
}

TEST(SeguirRuta, Donde) {
  const Coordenadas a{40, -3};
  const Coordenadas b{40 + 1000 / kMetrosPorGrado, -3};  // 1 km north
  const double largo = metros(a, b);
  const double medio = 40 + 500 / kMetrosPorGrado;
  // A degree of longitude shrinks with the cosine of the latitude: at 40 degrees it is about
  // 85,180 m, so 30 m east is about 0.00035 degrees.
  const double unGradoDeLongitud = kMetrosPorGrado * std::cos(40 * distancia::kRadianesPorGrado);
  const Coordenadas alEste{medio, -3 + 30 / unGradoDeLongitud};  // 30 m east of the middle
  const Coordenadas masAlla{40 + 1200 / kMetrosPorGrado, -3.0001};

  struct Caso {
    const char* nombre;
    std::vector<Coordenadas> linea;
    Coordenadas usuario;
    std::optional<SeguirRuta::Donde> esperado;  // compared within 1 mm
  };
  // Beyond either end the answer is clamped to that end: 200 m past b, hecho is the full length,
  // and apartado is measured to b itself. Reversing the line turns the same user into one before
  // the start. A line of one point, or of two equal ones, has no length, so hecho and falta are 0
  // and only apartado counts. An empty line or an unusable user position gives no answer.
  const std::vector<Caso> casos = {
      {"junto al medio", {a, b}, alEste, SeguirRuta::Donde{largo / 2, largo / 2, metros(alEste, {medio, -3})}},
      {"mas alla del final", {a, b}, masAlla, SeguirRuta::Donde{largo, 0, metros(masAlla, b)}},
      {"antes del principio", {b, a}, masAlla, SeguirRuta::Donde{0, largo, metros(masAlla, b)}},
      {"dos puntos iguales", {a, a}, b, SeguirRuta::Donde{0, 0, largo}},
      {"un solo punto", {b}, a, SeguirRuta::Donde{0, 0, largo}},
      {"en un vertice", {a, b, Coordenadas{b.latitud, -2.99}}, b, SeguirRuta::Donde{largo, metros(b, {b.latitud, -2.99}), 0}},
      {"linea vacia", {}, a, std::nullopt},
      {"latitud 91", {a, b}, Coordenadas{91, -3}, std::nullopt},
      {"longitud NaN", {a, b}, Coordenadas{40, kNaN}, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const SeguirRuta ruta(c.linea);
    const std::optional<SeguirRuta::Donde> d = ruta.donde(c.usuario);
    // Once both sides agree on having a value, skipping an empty d also guarantees that esperado
    // is filled where it is read below.
    ASSERT_EQ(d.has_value(), c.esperado.has_value());
    if (!d) continue;
    EXPECT_NEAR(d->hecho, c.esperado->hecho, 1e-3);
    EXPECT_NEAR(d->falta, c.esperado->falta, 1e-3);
    EXPECT_NEAR(d->apartado, c.esperado->apartado, 1e-3);
  }
}

TEST(SeguirRuta, EnEmpateGanaElTramoAnterior) {
  // Out and back along the same meridian: every point of the way back ties with the way out.
  const Coordenadas a{10, 20};
  const Coordenadas b{10 + 800 / kMetrosPorGrado, 20};
  const SeguirRuta ruta({a, b, a});
  // This spot is passed twice, at 200 m going out and at about 1,400 m coming back. The earlier
  // one must win, leaving about 1,400 m of the 1,600 to go.
  const std::optional<SeguirRuta::Donde> d = ruta.donde({10 + 200 / kMetrosPorGrado, 20});
  ASSERT_TRUE(d);
  EXPECT_NEAR(d->hecho, 200, 1e-3);
  EXPECT_NEAR(d->falta, ruta.total() - 200, 1e-3);
  EXPECT_NEAR(ruta.total(), 2 * metros(a, b), 1e-9);
}

TEST(SeguirRuta, Total) {
  // With fewer than two points there is no segment to add up, so the total is exactly 0.
  EXPECT_EQ(SeguirRuta().total(), 0);
  EXPECT_EQ(SeguirRuta({{1, 1}}).total(), 0);
  // Madrid, Barcelona, back to Madrid.
  EXPECT_NEAR(SeguirRuta({{40.4168, -3.7038}, {41.3874, 2.1686}, {40.4168, -3.7038}}).total(), 2 * 505095.66410137824,
              0.02);
}

// The point `s` metres along the polyline, the way `donde` places points on a segment.
Coordenadas enElRecorrido(const std::vector<Coordenadas>& linea, double s) {
  // Takes whole segments off s until the rest fits in one, then interpolates latitude and
  // longitude linearly. With segments of 100 m and 50 m, s = 120 leaves 20 for the second, so w is
  // 0.4.
  for (std::size_t i = 0; i + 1 < linea.size(); ++i) {
    const double l = metros(linea[i], linea[i + 1]);
    // The last segment accepts whatever is left, so an s that rounding pushed just past the total
    // lands on the end point through the cap of 1.0. A segment of no length gets weight 0, which
    // avoids dividing by zero.
    if (s <= l || i + 2 == linea.size()) {
      const double w = l > 0 ? std::min(1.0, s / l) : 0;
      return {linea[i].latitud + (linea[i + 1].latitud - linea[i].latitud) * w,
              linea[i].longitud + (linea[i + 1].longitud - linea[i].longitud) * w};
    }
    s -= l;
  }
  // Reached when the line has a single point. The line must not be empty, since back() needs an
  // element.
  return linea.back();
}

// Random polylines of short segments and users near them: `apartado` is the distance to the
// nearest of many points sampled along every segment, the point `hecho` metres along the route
// lies that far from the user, and `hecho` + `falta` is the total.
TEST(SeguirRuta, ContraLaBusquedaPorFuerzaBruta) {
  // The fixed seed repeats the same sequence on each run. Starting within 70 degrees of latitude
  // and 179 of longitude leaves room for 40 steps of up to 150 m without reaching a pole or
  // crossing the antimeridian, where plain interpolation of longitudes would fail.
  std::mt19937 azar(114);
  std::uniform_real_distribution<double> lat0(-70, 70), lon0(-179, 179), paso(5, 150), rumbo(0, 2 * std::numbers::pi),
      lejos(0, 400);
  constexpr int kMuestras = 2000;
  for (int ruta = 0; ruta < 20; ++ruta) {
    std::vector<Coordenadas> linea{{lat0(azar), lon0(azar)}};
    for (int i = 0; i < 40; ++i) {
      const Coordenadas& u = linea.back();
      const double m = paso(azar), r = rumbo(azar);
      const double porGradoLon = kMetrosPorGrado * std::cos(u.latitud * distancia::kRadianesPorGrado);
      // The reference u points into the vector. It is last read while the new point is being
      // built, before push_back can move the storage.
      linea.push_back({u.latitud + m * std::cos(r) / kMetrosPorGrado, u.longitud + m * std::sin(r) / porGradoLon});
    }
    const SeguirRuta seguir(linea);
    const double total = seguir.total();
    for (int vez = 0; vez < 15; ++vez) {
      const Coordenadas& cerca = linea[azar() % linea.size()];
      const double m = lejos(azar), r = rumbo(azar);
      const double porGradoLon = kMetrosPorGrado * std::cos(cerca.latitud * distancia::kRadianesPorGrado);
      const Coordenadas p{cerca.latitud + m * std::cos(r) / kMetrosPorGrado,
                          cerca.longitud + m * std::sin(r) / porGradoLon};
      double oraculo = std::numeric_limits<double>::infinity();
      for (std::size_t i = 0; i + 1 < linea.size(); ++i) {
        // Both ends of each segment are sampled. At 2,000 steps over at most 150 m the samples lie
        // 0.075 m apart, so the nearest is within about 0.04 m of the true closest point, inside
        // the 0.1 m allowed below.
        for (int k = 0; k <= kMuestras; ++k) {
          const double w = static_cast<double>(k) / kMuestras;
          const Coordenadas q{linea[i].latitud + (linea[i + 1].latitud - linea[i].latitud) * w,
                              linea[i].longitud + (linea[i + 1].longitud - linea[i].longitud) * w};
          oraculo = std::min(oraculo, metros(p, q));
        }
      }
      const std::optional<SeguirRuta::Donde> d = seguir.donde(p);
      ASSERT_TRUE(d);
      SCOPED_TRACE(::testing::Message() << "ruta " << ruta << ", vez " << vez);
      EXPECT_NEAR(d->apartado, oraculo, 0.1);
      // Checks hecho on its own: the point that far along must lie at the reported distance.
      // Comparing distances rather than positions keeps the check valid when two parts of the line
      // are equally near.
      EXPECT_NEAR(metros(p, enElRecorrido(linea, d->hecho)), d->apartado, 0.01);
      EXPECT_NEAR(d->hecho + d->falta, total, 1e-9 * total);
      EXPECT_GE(d->hecho, 0);
      // Rounding may leave falta a hair below zero at the end of the line, so the bound is
      // relative to the total instead of a strict 0.
      EXPECT_GE(d->falta, -1e-9 * total);
    }
  }
}

TEST(SeguirRuta, DondeSeComparaYSeResume) {
  const SeguirRuta::Donde a{1, 2, 3};
  EXPECT_EQ(a, (SeguirRuta::Donde{1, 2, 3}));
  EXPECT_NE(a, (SeguirRuta::Donde{1, 2, 4}));
  EXPECT_EQ(std::hash<SeguirRuta::Donde>{}(a), std::hash<SeguirRuta::Donde>{}(SeguirRuta::Donde{1, 2, 3}));
  // The same numbers in reverse order must hash differently, so a hash that merely summed or xored
  // the three fields would fail.
  EXPECT_NE(std::hash<SeguirRuta::Donde>{}(a), std::hash<SeguirRuta::Donde>{}(SeguirRuta::Donde{3, 2, 1}));
}

}  // namespace
