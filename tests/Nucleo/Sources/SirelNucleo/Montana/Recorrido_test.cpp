/*
 * Drives a route through its public calls and checks what it adds up: distance, climb and descent
 * are each measured from an anchor, the last fix that counted, and not from the previous fix.
 * Small helpers build fixes at chosen distances and heights and feed them in one by one, with
 * `meter` for fixes of any accuracy and `anadir` where accuracy is checked first. The anchors are
 * read through the route's JSON, under `ultimoContado` and `alturaContada`. The later tests store
 * a route, spoil or edit the stored text and decode it again, since the anchors must survive
 * storage for counting to go on unchanged.
 */
#include "SirelNucleo/Montana/Recorrido.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;
using plataforma::tiempo::Fecha;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// Metres per degree of a meridian on the sphere of radius 6,371,000 m.
const double kMetrosPorGrado = 6'371'000.0 * std::numbers::pi / 180.0;

// Dereferenced with no check while the program starts, so the text has to stay a valid UUID. The
// JSON test expects this same upper-case spelling back.
const Uuid kId = *Uuid::desdeTexto("6F9619FF-8B86-D011-B42D-00C04FC964FF");

// The default accuracy of 5 m lies within the 50 m that `anadir` accepts, so a test that passes
// another value is testing accuracy itself.
PuntoDeRuta punto(double lat, double lon, std::optional<double> alt = std::nullopt, double segundos = 0,
                  double precision = 5, std::optional<double> bateria = std::nullopt) {
  return PuntoDeRuta{lat, lon, alt, Fecha{segundos}, precision, bateria};
}

// A fix `metros` north of (42, 0) along the meridian.
PuntoDeRuta alNorte(double metros, std::optional<double> alt = std::nullopt) {
  // Longitude stays 0, so the great circle runs along the meridian and metres turn into degrees by
  // one division: 6 m is about 0.000054 degrees.
  return punto(42 + metros / kMetrosPorGrado, 0, alt);
}

// Same id, name and start on each call, so two routes built here differ only by what is fed to
// them. The storage test relies on that when it compares whole routes.
Recorrido nuevo() { return Recorrido(kId, "Pico", Fecha{1000}); }

// Encodes to text and parses it back, so the checks see what would be stored. It fails for a route
// that holds a NaN altitude, because such a number does not encode.
Json comoJson(const Recorrido& r) { return plataforma::json::analizar(plataforma::json::codificar(r)); }

// An absent key becomes nullopt, which keeps "no height anchor yet" apart from an anchor at 0 m.
std::optional<double> alturaContada(const Recorrido& r) {
  const Json j = comoJson(r);
  if (!j.contains("alturaContada")) return std::nullopt;
  return j["alturaContada"].get<double>();
}

TEST(PuntoDeRuta, MetresAlongTheGreatCircle) {
  struct Caso {
    const char* que;
    PuntoDeRuta a, b;
    // Expected values come from the sphere's diameter, 12,742,000 m: a quarter meridian is
    // diameter times pi / 4, about 10,007,543 m. From 179.5 to -179.5 the plain difference is 359
    // degrees, yet the answer must be one degree, about 111,195 m.
    double metros;
  } casos[] = {
      {"the same place", punto(40.4168, -3.7038), punto(40.4168, -3.7038), 0},
      {"a quarter meridian, equator to pole", punto(0, 0), punto(90, 0), 12'742'000.0 * std::numbers::pi / 4},
      {"antipodes on the equator", punto(0, 0), punto(0, 180), 12'742'000.0 * std::numbers::pi / 2},
      {"antipodes through the poles", punto(45, 10), punto(-45, -170), 12'742'000.0 * std::numbers::pi / 2},
      {"one degree of longitude on the equator", punto(0, 179.5), punto(0, -179.5), kMetrosPorGrado},
      {"one degree of a meridian", punto(10, 5), punto(11, 5), kMetrosPorGrado},
  };
  for (const Caso& c : casos) {
    EXPECT_NEAR(c.a.metros(c.b), c.metros, 1e-6) << c.que;
    // Exact equality, with no tolerance: swapping the two ends may not change even the last bit.
    EXPECT_EQ(c.a.metros(c.b), c.b.metros(c.a)) << c.que << ": symmetric";
  }
  // NaN has to reach the result. Turned into 0, it would read as "the same place".
  EXPECT_TRUE(std::isnan(punto(kNaN, 0).metros(punto(0, 0))));
  EXPECT_EQ(punto(1.5, -2.5).coordenadas(), (Coordenadas{1.5, -2.5}));
}

TEST(Recorrido, NewRouteIsEmpty) {
  const Recorrido r = nuevo();
  EXPECT_EQ(r.id, kId);
  EXPECT_EQ(r.nombre, "Pico");
  EXPECT_EQ(r.inicio, Fecha{1000});
  EXPECT_FALSE(r.fin);
  EXPECT_TRUE(r.puntos().empty());
  EXPECT_EQ(r.distancia(), 0);
  EXPECT_EQ(r.subida(), 0);
  EXPECT_EQ(r.bajada(), 0);
  EXPECT_FALSE(r.ultimo());
  // With no fixes there is no first or last time to subtract, and the answer is 0 rather than an
  // error.
  EXPECT_EQ(r.duracion(), 0);
  EXPECT_FALSE(r.alturaMaxima());
  const Json j = comoJson(r);
  EXPECT_FALSE(j.contains("ultimoContado"));
  EXPECT_FALSE(j.contains("alturaContada"));
}

TEST(Recorrido, FirstFixBecomesBothAnchorsAndCountsNothing) {
  Recorrido r = nuevo();
  const PuntoDeRuta p = punto(42, 1, 850, 10);
  r.meter(p);
  EXPECT_EQ(r.puntos(), std::vector<PuntoDeRuta>{p});
  EXPECT_EQ(r.distancia(), 0);
  EXPECT_EQ(r.subida(), 0);
  EXPECT_EQ(r.bajada(), 0);
  // The 850 m become the height to measure from; they are not a climb of 850 m from zero.
  EXPECT_EQ(alturaContada(r), 850);
  EXPECT_EQ(plataforma::json::leer<PuntoDeRuta>(comoJson(r)["ultimoContado"]), p);
}

TEST(Recorrido, FixesWithUnusableCoordinatesChangeNothing) {
  struct Caso {
    const char* que;
    double lat, lon;
    bool entra;
  } casos[] = {
      {"the north pole", 90, 0, true},
      {"the south pole", -90, 0, true},
      {"longitude -180", 0, -180, true},
      {"longitude 180", 0, 180, true},
      {"latitude just past the pole", 90.000001, 0, false},
      {"longitude 180.5", 0, 180.5, false},
      {"NaN latitude", kNaN, 0, false},
      {"NaN longitude", 0, kNaN, false},
      {"infinite latitude", kInf, 0, false},
      {"minus infinite longitude", 0, -kInf, false},
  };
  for (const Caso& c : casos) {
    Recorrido r = nuevo();
    // Sets both anchors first, so a bad fix let in by mistake would show: its 500 m altitude alone
    // would count as a climb of 400 m.
    r.meter(punto(10, 10, 100));
    const Recorrido antes = r;
    r.meter(punto(c.lat, c.lon, 500));
    if (c.entra) {
      EXPECT_EQ(r.puntos().size(), 2u) << c.que;
      EXPECT_GT(r.distancia(), 0) << c.que;
    } else {
      // Comparing the whole JSON covers the anchors too, which a check of the points and totals
      // would miss.
      EXPECT_EQ(comoJson(r), comoJson(antes)) << c.que;
    }
  }
}

TEST(Recorrido, DistanceCountsOnlyFromTheAnchorOnceFiveMetresAway) {
  Recorrido r = nuevo();
  r.meter(alNorte(0));
  r.meter(alNorte(3));
  EXPECT_EQ(r.puntos().size(), 2u);
  EXPECT_EQ(r.distancia(), 0);  // 3 m from the anchor: nothing yet
  r.meter(alNorte(6));
  EXPECT_NEAR(r.distancia(), 6, 1e-6);  // the whole 6 m at once
  r.meter(alNorte(9));
  EXPECT_NEAR(r.distancia(), 6, 1e-6);  // 3 m from the new anchor
  // Only 2.5 m from the previous fix but 5.5 m from the anchor at 6 m, so it counts and becomes
  // the new anchor.
  r.meter(alNorte(11.5));
  EXPECT_NEAR(r.distancia(), 11.5, 1e-6);
  EXPECT_EQ(plataforma::json::leer<PuntoDeRuta>(comoJson(r)["ultimoContado"]), alNorte(11.5));

  // Wandering around the anchor never adds up.
  Recorrido quieto = nuevo();
  quieto.meter(alNorte(0));
  // Neighbouring fixes are 8 m apart, over the threshold, but each is 4 m from the anchor.
  // Measuring from fix to fix would add up nearly 400 m here.
  for (int i = 0; i < 50; ++i) quieto.meter(alNorte(i % 2 == 0 ? 4 : -4));
  EXPECT_EQ(quieto.puntos().size(), 51u);
  EXPECT_EQ(quieto.distancia(), 0);
}

TEST(Recorrido, HeightCountsOnlyOnceTenMetresFromTheAnchor) {
  struct Caso {
    const char* que;
    // Taken in order, the first height being the anchor. In 100, 109, 118 the 109 is 9 m up and
    // waits; 118 is 18 m up, so 18 m count and the anchor moves to 118. In -5, -20, -8 the fall is
    // 15 m and the climb after it 12 m. In the jitter case 59.9 and 40.1 are both 9.9 m from 50,
    // just short.
    std::vector<double> alturas;
    double subida, bajada, ancla;
  } casos[] = {
      {"two slow climbs of 9 m count together", {100, 109, 118}, 18, 0, 118},
      {"a descent of exactly 10 m counts", {100, 109, 118, 108}, 18, 10, 108},
      {"then 9 m down counts nothing", {100, 109, 118, 108, 99}, 18, 10, 108},
      {"a climb of exactly 10 m counts", {0, 10}, 10, 0, 10},
      {"jitter around the anchor", {50, 55, 45, 59.9, 40.1}, 0, 0, 50},
      {"negative heights", {-5, -20, -8}, 12, 15, -8},
  };
  for (const Caso& c : casos) {
    Recorrido r = nuevo();
    // The position never changes, so heights have to count without any distance being covered.
    for (double a : c.alturas) r.meter(punto(42, 0, a));
    EXPECT_EQ(r.subida(), c.subida) << c.que;
    EXPECT_EQ(r.bajada(), c.bajada) << c.que;
    EXPECT_EQ(alturaContada(r), c.ancla) << c.que;
  }
}

TEST(Recorrido, FixWithoutUsableAltitudeMovesOnlyTheDistance) {
  for (std::optional<double> alt : {std::optional<double>{}, std::optional<double>{kNaN}, std::optional<double>{kInf},
                                    std::optional<double>{-kInf}}) {
    Recorrido r = nuevo();
    r.meter(alNorte(0, 100));
    r.meter(alNorte(20, alt));
    EXPECT_EQ(r.puntos().size(), 2u);
    EXPECT_NEAR(r.distancia(), 20, 1e-6);
    EXPECT_EQ(r.subida(), 0);
    EXPECT_EQ(r.bajada(), 0);
    r.meter(alNorte(20, 111));
    EXPECT_EQ(r.subida(), 11);  // still measured from 100
  }
  // Nor does it set the anchor of a route that has none yet.
  Recorrido r = nuevo();
  r.meter(punto(0, 0, kNaN));
  // This 300 becomes the first anchor, so 311 counts 11 m. Had the NaN been taken, every
  // difference measured from it would be NaN too.
  r.meter(punto(0, 0, 300));
  EXPECT_EQ(r.subida(), 0);
  r.meter(punto(0, 0, 311));
  EXPECT_EQ(r.subida(), 11);
}

TEST(Recorrido, LiveFixesNeedAnAccuracyWithinFiftyMetres) {
  struct Caso {
    double precision;
    bool entra;
  } casos[] = {{0, true}, {50, true}, {12.5, true}, {50.01, false}, {-1, false}, {kNaN, false}, {kInf, false}};
  // The accepted range is 0 to 50 with both ends included. A refused fix must leave no trace,
  // neither a point nor a height anchor.
  for (const Caso& c : casos) {
    Recorrido r = nuevo();
    r.anadir(punto(1, 1, 100, 0, c.precision));
    EXPECT_EQ(r.puntos().size(), c.entra ? 1u : 0u) << c.precision;
    EXPECT_EQ(alturaContada(r).has_value(), c.entra) << c.precision;
  }
  Recorrido r = nuevo();
  r.anadir(punto(91, 1, 100, 0, 10));  // a good accuracy does not save bad coordinates
  EXPECT_TRUE(r.puntos().empty());
  r.meter(punto(1, 1, 100, 0, 5000));  // a trusted fix of any accuracy
  r.meter(punto(1, 1, 100, 0, kNaN));
  EXPECT_EQ(r.puntos().size(), 2u);
}

TEST(Recorrido, LastFixDurationAndHighestAltitude) {
  Recorrido r = nuevo();
  r.meter(punto(1, 1, std::nullopt, 100));
  EXPECT_EQ(r.duracion(), 0);
  EXPECT_FALSE(r.alturaMaxima());
  r.meter(punto(1, 2, kNaN, 160));
  r.meter(punto(1, 3, 900, 250.5));
  r.meter(punto(1, 4, kInf, 90));
  r.meter(punto(1, 5, 1200, 40));
  r.meter(punto(1, 6, 1100, 70));
  EXPECT_EQ(r.ultimo(), punto(1, 6, 1100, 70));
  // Last time minus first time, 70 - 100, with no clamping at zero and no search for the latest
  // fix, which would be the one at 250.5.
  EXPECT_EQ(r.duracion(), -30);  // the last fix's clock was behind the first's
  // A NaN first, and an infinity, are no heights.
  EXPECT_EQ(r.alturaMaxima(), 1200);
}

TEST(Recorrido, JsonHasExactlyTheKeysAndLeavesAbsentOnesOut) {
  Recorrido r = nuevo();
  r.fin = Fecha{5000};
  r.meter(punto(42, 0, 100, 1, 3, 0.5));
  // 30 m on, so this fix becomes the distance anchor. It carries no altitude or battery, which
  // lets the checks below see those keys left out of a point.
  r.meter(alNorte(30));
  const Json j = comoJson(r);
  std::set<std::string> claves;
  for (auto it = j.begin(); it != j.end(); ++it) claves.insert(it.key());
  // The full set is compared, so adding, dropping or renaming a stored key breaks this test on
  // purpose: routes already stored use these names.
  EXPECT_EQ(claves, (std::set<std::string>{"id", "nombre", "inicio", "fin", "puntos", "distancia", "subida", "bajada",
                                           "ultimoContado", "alturaContada"}));
  EXPECT_EQ(j["id"], "6F9619FF-8B86-D011-B42D-00C04FC964FF");
  EXPECT_EQ(j["inicio"], 1000.0);
  EXPECT_EQ(j["puntos"][0], Json::parse(R"({"latitud":42.0,"longitud":0.0,"altitud":100.0,"hora":1.0,)"
                                        R"("precision":3.0,"bateria":0.5})"));
  EXPECT_FALSE(j["puntos"][1].contains("altitud"));
  EXPECT_FALSE(j["puntos"][1].contains("bateria"));
  EXPECT_FALSE(comoJson(nuevo()).contains("fin"));

  const Recorrido leido = plataforma::json::decodificar<Recorrido>(plataforma::json::codificar(r));
  EXPECT_EQ(leido, r);
  EXPECT_EQ(std::hash<Recorrido>{}(leido), std::hash<Recorrido>{}(r));
}

TEST(Recorrido, DecodingNeedsEveryRequiredKey) {
  Recorrido r = nuevo();
  r.meter(punto(42, 0, 100));
  const Json base = comoJson(r);
  // `fin`, `ultimoContado` and `alturaContada` are not in the list because a route decodes without
  // them.
  for (const char* clave : {"id", "nombre", "inicio", "puntos", "distancia", "subida", "bajada"}) {
    Json j = base;
    j.erase(clave);
    EXPECT_FALLO(plataforma::json::decodificar<Recorrido>(j.dump()), ErrorJSON::faltaClave);
  }
  // From here on `punto` names this JSON and hides the helper function of that name, so the fix
  // further down is built with `alNorte`.
  Json punto = base;
  punto["puntos"][0].erase("precision");
  EXPECT_FALLO(plataforma::json::decodificar<Recorrido>(punto.dump()), ErrorJSON::faltaClave);
  Json tipo = base;
  tipo["distancia"] = "0";
  EXPECT_FALLO(plataforma::json::decodificar<Recorrido>(tipo.dump()), ErrorJSON::tipoEquivocado);

  // Without anchors the next fix only sets them.
  Json sinAnclas = base;
  sinAnclas.erase("ultimoContado");
  sinAnclas.erase("alturaContada");
  Recorrido leido = plataforma::json::decodificar<Recorrido>(sinAnclas.dump());
  // The decoded route still holds its fix at 100 m altitude, but counting does not fall back on
  // it: 1000 m north and 300 m up add nothing, and this fix becomes both anchors.
  leido.meter(alNorte(1000, 400));
  EXPECT_EQ(leido.distancia(), 0);
  EXPECT_EQ(leido.subida(), 0);
  EXPECT_EQ(alturaContada(leido), 400);
}

TEST(Recorrido, StoredAndContinuedCountsAsIfNeverStored) {
  std::vector<PuntoDeRuta> fixes;
  // Steps of 2.7 m stay under the 5 m threshold, so every second fix counts, at 5.4 m. The heights
  // also cross their 10 m threshold both ways: 1000 at the start, 1021.9 at i = 3, then 991.8 at i
  // = 5.
  for (int i = 0; i < 40; ++i) fixes.push_back(alNorte(i * 2.7, 1000 + 7.3 * (i % 5) - 4.1 * (i % 3)));
  Recorrido entero = nuevo();
  for (const PuntoDeRuta& p : fixes) entero.meter(p);
  // After 20 fixes the last one, index 19, lies 2.7 m past the distance anchor at index 18. That
  // pending stretch is lost unless the anchor is stored with the route.
  for (std::size_t corte : {1u, 7u, 20u, 39u}) {
    Recorrido a = nuevo();
    for (std::size_t i = 0; i < corte; ++i) a.meter(fixes[i]);
    Recorrido b = plataforma::json::decodificar<Recorrido>(plataforma::json::codificar(a));
    for (std::size_t i = corte; i < fixes.size(); ++i) b.meter(fixes[i]);
    EXPECT_EQ(b, entero) << corte;
  }
  // Guards the comparison above: two routes that counted nothing would also be equal.
  EXPECT_GT(entero.distancia(), 0);
  EXPECT_GT(entero.subida(), 0);
  EXPECT_GT(entero.bajada(), 0);
}

TEST(Recorrido, NonFiniteNumbersDoNotEncode) {
  Recorrido r = nuevo();
  // `meter` keeps a fix with a NaN altitude, so the failure shows only when the route is encoded.
  r.meter(punto(1, 1, kNaN));
  EXPECT_FALLO(plataforma::json::codificar(r), ErrorJSON::noFinito);
}

TEST(Recorrido, EqualityAndHashTakeTheAnchors) {
  Recorrido a = nuevo();
  a.meter(alNorte(0, 100));
  a.meter(alNorte(3, 105));
  // Same fixes, same totals, other anchors.
  Json j = comoJson(a);
  // Both fixes are under the thresholds, so the totals are 0 with either anchor. A later fix at
  // 110 m would count 10 m from 100 but nothing from 105, so the two routes are not
  // interchangeable.
  j["alturaContada"] = 105.0;
  const Recorrido b = plataforma::json::decodificar<Recorrido>(j.dump());
  EXPECT_EQ(b.puntos(), a.puntos());
  EXPECT_NE(a, b);
  EXPECT_NE(std::hash<Recorrido>{}(a), std::hash<Recorrido>{}(b));
}

}  // namespace
