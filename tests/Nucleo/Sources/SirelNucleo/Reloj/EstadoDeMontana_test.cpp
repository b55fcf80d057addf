/*
 * Checks two ways of showing a mountain route in short form. EstadoDeMontana turns a route into
 * rounded display values and travels as JSON, while MontanaParaElReloj packs the raw values into a
 * dictionary and reads them back. Both leave out altitude, battery and time when the route has no
 * fix to take them from. The ruta helper builds the routes, with the distance fixed and the
 * altitudes and battery chosen by each test.
 */
#include "SirelNucleo/Reloj/EstadoDeMontana.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "SirelNucleo/Montana/FichaParaEncontrarme.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::propiedades::Diccionario;
using plataforma::propiedades::Lista;
using plataforma::propiedades::Valor;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A route through fixes of these altitudes, the last one carrying `bat`.
Recorrido ruta(std::vector<std::optional<double>> alturas, std::optional<double> bat) {
  Recorrido r(Uuid::nuevo(), "Aneto", Fecha{100});
  for (std::size_t i = 0; i < alturas.size(); ++i) {
    // The last fix alone lies 0.1 degrees further north, which makes about 11.1 km whatever the
    // number of earlier fixes. It also has its own time, 300.25, so a summary that read another
    // fix would be noticed. A route of one fix would have no distance.
    const bool ultimo = i + 1 == alturas.size();
    r.meter(PuntoDeRuta{ultimo ? 42.7 : 42.6, 0.65, alturas[i], Fecha{ultimo ? 300.25 : 100.0 + static_cast<double>(i)}, 5,
                        ultimo ? bat : std::nullopt});
  }
  return r;
}

TEST(EstadoDeMontana, SummaryRoundsAndCutsAsShown) {
  struct Caso {
    const char* que;
    std::vector<std::optional<double>> alturas;
    std::optional<double> bat;
    std::int64_t subida;
    std::optional<std::int64_t> altura, bateria;
  } casos[] = {
      {"climb cut, altitude and battery rounded", {80.6, 99.5}, 0.5, 18, 100, 50},
      {"negative half away from zero", {-20.5, -10.5, -0.5}, 0.005, 20, -1, 1},
      {"no altitude or battery", {0.0, 25.0, std::nullopt}, std::nullopt, 25, std::nullopt, std::nullopt},
      {"not a number", {0.0, 12.0, kNaN}, kNaN, 12, std::nullopt, std::nullopt},
      {"beyond 64 bits", {0.0, 1e300}, kInf, 0, std::nullopt, std::nullopt},
      {"an infinite climb", {-1.7e308, 1.7e308, 1.7e308}, 1.0, 0, std::nullopt, 100},
  };
  // The climb is cut and the other two are rounded: 80.6 to 99.5 climbs 18.9 and shows 18, while
  // the altitude 99.5 shows 100. A half goes away from zero, so -0.5 gives -1. A value that is not
  // a number or doesn't fit in 64 bits can't be converted: altitude and battery are then absent,
  // and the climb becomes 0 because it has no absent state.
  for (const Caso& c : casos) {
    const Recorrido r = ruta(c.alturas, c.bat);
    const EstadoDeMontana e(r, "es_ES");
    EXPECT_EQ(e.km(), "11,1") << c.que;
    EXPECT_EQ(e.subida(), c.subida) << c.que << " from " << r.subida();
    EXPECT_EQ(e.altura(), c.altura) << c.que;
    EXPECT_EQ(e.bateria(), c.bateria) << c.que;
    EXPECT_EQ(e.hora(), Fecha{300.25}) << c.que;
  }
  // The decimal sign follows the locale: a comma for es_ES, a point here.
  EXPECT_EQ(EstadoDeMontana(ruta({1.0, 1.0}, 1), "en_US").km(), "11.1");
}

TEST(EstadoDeMontana, WithoutFixesItsJsonLeavesTheLastFixOut) {
  const EstadoDeMontana e(Recorrido(Uuid::nuevo(), "x", Fecha{0}), "es_ES");
  // Absent values leave their key out instead of writing null, and the distance is stored as text
  // already formatted for the locale.
  EXPECT_EQ(plataforma::json::codificar(e), "{\"km\":\"0,0\",\"subida\":0}");
  const EstadoDeMontana lleno(ruta({80.6, 99.5}, 0.5), "es_ES");
  const std::string j = plataforma::json::codificar(lleno);
  EXPECT_EQ(j, "{\"km\":\"11,1\",\"subida\":18,\"altura\":100,\"bateria\":50,\"hora\":300.25}");
  EXPECT_EQ(plataforma::json::decodificar<EstadoDeMontana>(j), lleno);
  // Equal values must give equal hashes, even when one of them has been through JSON.
  EXPECT_EQ(std::hash<EstadoDeMontana>{}(plataforma::json::decodificar<EstadoDeMontana>(j)), std::hash<EstadoDeMontana>{}(lleno));
}

TEST(MontanaParaElReloj, NoRouteIsTheEmptyDictionary) {
  EXPECT_TRUE(MontanaParaElReloj::empaquetar(std::nullopt).empty());
  EXPECT_FALSE(MontanaParaElReloj::desempaquetar({}));
}

TEST(MontanaParaElReloj, ARouteWithoutFixesPacksFourKeys) {
  const Recorrido r(Uuid::nuevo(), "Monte Perdido", Fecha{0});
  const Diccionario d = MontanaParaElReloj::empaquetar(r, Zona::utc(), "gregorian");
  ASSERT_EQ(d.size(), 1u);
  // The route sits in an inner dictionary under one key, so an empty outer dictionary can mean
  // that there is no route.
  const Diccionario& dentro = *d.at("montana").diccionario();
  EXPECT_EQ(dentro, (Diccionario{{"nombre", "Monte Perdido"}, {"metros", 0.0}, {"subida", 0.0},
                                 {"ficha", "Ubicación actual: «Monte Perdido».\nCurrent location: Monte Perdido."}}));
  const auto m = MontanaParaElReloj::desempaquetar(d);
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->altura());
  EXPECT_FALSE(m->bateria());
  EXPECT_FALSE(m->hora());
  EXPECT_EQ(m->ficha(), "Ubicación actual: «Monte Perdido».\nCurrent location: Monte Perdido.");
}

TEST(MontanaParaElReloj, AFullRouteComesBackRaw) {
  const Recorrido r = ruta({1200.0, 1234.56}, 0.875);
  const Zona madrid = *Zona::conId("Europe/Madrid");
  const Diccionario d = MontanaParaElReloj::empaquetar(r, madrid, "gregorian");
  const auto m = MontanaParaElReloj::desempaquetar(d);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->nombre(), "Aneto");
  EXPECT_EQ(m->metros(), r.distancia());
  EXPECT_EQ(m->subida(), r.subida());
  // The raw values travel, not the rounded ones of EstadoDeMontana, which would show 1235 and 88.
  EXPECT_EQ(m->altura(), 1234.56);
  EXPECT_EQ(m->bateria(), 0.875);
  ASSERT_TRUE(m->hora());
  // The time is sent as Unix seconds and converted back on reading, hence a tolerance instead of
  // exact equality.
  EXPECT_NEAR(m->hora()->desde2001, 300.25, 1e-6);
  EXPECT_EQ(m->ficha(), FichaParaEncontrarme::texto(r, madrid, "gregorian"));
  EXPECT_EQ(d.at("montana").diccionario()->at("hora"), Valor(Fecha{300.25}.unix()));
}

TEST(MontanaParaElReloj, UnpackingNeedsTheFourKeysOfTheirKinds) {
  const Diccionario bueno = MontanaParaElReloj::empaquetar(ruta({-15.0, 5.0}, 0.5), Zona::utc(), "gregorian");
  // Works on a copy of the good message with one inner key replaced, or removed when no value is
  // given, so each case differs from a valid message in one point.
  auto cambiado = [&](const char* clave, std::optional<Valor> valor) {
    Diccionario dentro = *bueno.at("montana").diccionario();
    if (valor) dentro[clave] = *valor;
    else dentro.erase(clave);
    return Diccionario{{"montana", dentro}};
  };
  struct Caso {
    const char* que;
    Diccionario mensaje;
    bool leido;
  } casos[] = {
      {"whole", bueno, true},
      {"no ficha", cambiado("ficha", std::nullopt), false},
      {"metros as text", cambiado("metros", Valor("12")), false},
      {"subida as a flag", cambiado("subida", Valor(true)), false},
      {"nombre as a number", cambiado("nombre", Valor(3.0)), false},
      {"metros as an integer", cambiado("metros", Valor(std::int64_t{12})), true},
      {"montana is not a dictionary", Diccionario{{"montana", Lista{}}}, false},
  };
  // nombre, metros, subida and ficha must be present and of the right kind, or nothing is read. An
  // integer passes as a number, but a flag doesn't.
  for (const Caso& c : casos) EXPECT_EQ(MontanaParaElReloj::desempaquetar(c.mensaje).has_value(), c.leido) << c.que;

  // An optional value of the wrong kind is dropped by itself, and the rest of the message is still
  // read.
  const auto sinAltura = MontanaParaElReloj::desempaquetar(cambiado("altura", Valor("5")));
  ASSERT_TRUE(sinAltura);
  EXPECT_FALSE(sinAltura->altura());
  EXPECT_EQ(sinAltura->bateria(), 0.5);
  // Unix time 0 is a real moment and must not be taken for a missing time.
  const auto horaEntera = MontanaParaElReloj::desempaquetar(cambiado("hora", Valor(std::int64_t{0})));
  ASSERT_TRUE(horaEntera);
  EXPECT_EQ(horaEntera->hora(), Fecha::desdeUnix(0));
  EXPECT_EQ(MontanaParaElReloj::desempaquetar(cambiado("metros", Valor(std::int64_t{12})))->metros(), 12.0);
}

}  // namespace
