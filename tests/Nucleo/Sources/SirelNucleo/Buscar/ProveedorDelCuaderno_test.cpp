/*
 * Checks how a travel notebook's clocks, tasks, expenses and signs become search hits. The first
 * part uses a fixed notebook and hand-written rows for scores, details, places and the format of
 * amounts. The second part draws random notebooks and queries, compares the hits with the searched
 * texts that esperadosDe lists, then changes the unsearched fields with revolver and expects the
 * same nivel as before. It reuses the gasto and cartel builders of the first part. A field that
 * becomes searched therefore has to be added to esperadosDe and, if revolver changes it, taken out
 * there.
 */
#include "SirelNucleo/Buscar/ProveedorDelCuaderno.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Buscar/AciertosDePrueba.h"
#include "Nucleo/Sources/SirelNucleo/Buscar/GeneradorDePrueba.h"
#include "SirelNucleo/Viaje/DineroDePaises.h"

namespace {

using namespace sirel;
using plataforma::decimal::Decimal;
using pruebas::buscar::Visto;
using pruebas::viaje::uuid;

// The amount is given as text and parsed into a Decimal, so "42.5" keeps its exact digits and does
// not pass through a double.
Gasto gasto(int n, std::string concepto, const char* cantidad, std::string moneda) {
  Gasto g(uuid(n), std::move(concepto), Decimal::desdeTexto(cantidad), "", plataforma::tiempo::Fecha{0}, std::nullopt);
  g.moneda = std::move(moneda);  // kept as stored
  return g;
}

Cartel cartel(int n, std::string texto, std::optional<std::string> traduccion) {
  return Cartel(uuid(n), std::move(texto), std::move(traduccion), Cartel::Movimiento::fijo, 80, 60,
                ColoresDeCartel::negroSobreBlanco, std::nullopt);
}

CuadernoDeViaje fixture() {
  CuadernoDeViaje c;
  c.ciudades.push_back(CiudadDelReloj(uuid(1), "Tokio", "Asia/Tokyo", 35.68, 139.69));
  // The city shares its name with expense 5, so one query, "cena", reaches two lists and shows
  // which comes first.
  c.ciudades.push_back(CiudadDelReloj(uuid(2), "Cena", "Europe/Madrid", 40.4, -3.7));
  c.antesDeSalir.push_back({uuid(3), "Comprar adaptador", false});
  c.antesDeSalir.push_back({uuid(4), "Comprar yenes", true});
  c.gastos.push_back(gasto(5, "Cena", "42.5", "eur"));
  c.gastos.push_back(gasto(6, "Metro", "3", "EUR"));
  c.gastos.push_back(gasto(7, "Cena de despedida", "12.50", "eur"));
  c.gastos.push_back(gasto(8, "Tren bala", "1234.5", "JPY"));
  c.gastos.push_back(gasto(9, "Recuerdo", "7", "xyz"));
  c.carteles = std::vector<Cartel>{cartel(10, "", std::nullopt), cartel(11, "Hola", "Hello")};
  // The country and the departure city are here to be missed: "zw" and "valladolid" occur in no
  // searched text, so a hit would mean that one of these fields is being read.
  c.ponerPais("ZW");
  c.partida = CiudadDelReloj(uuid(12), "Valladolid", "Europe/Madrid", 41.6, -4.7);
  c.relojesPropuestos = std::vector<Coordenadas>{{35.0, 135.0}};
  return c;
}

// Folds section and id into one string by replacing the id's prefix: "gasto:" plus a uuid in the
// section gastos becomes "gastos:" plus that uuid. An id without a colon is kept whole, since npos
// + 1 wraps round to 0. The prefixes themselves are covered by esperadosDe.
std::vector<Visto> buscar(const CuadernoDeViaje& c, const char* texto) {
  std::vector<Visto> v;
  for (const auto& [s, r] : ProveedorDelCuaderno(c).resultados(ConsultaDeBusqueda(texto)))
    v.push_back({s.id + ":" + r.id.substr(r.id.find(':') + 1), r.puntos, r.detalle.value_or("<absent>")});
  return v;
}

std::string en(const char* seccion, int n) { return std::string(seccion) + ":" + uuid(n).texto(); }

TEST(ProveedorDelCuaderno, TableOfQueries) {
  const std::string kReloj = "Reloj \u00B7 ";
  // Example: "eur" finds expenses 5 and 7, stored as "eur", and 6, stored as "EUR". Clock 2 joins
  // them because its zone "Europe/Madrid" begins with the query. No title matches, so all four
  // score 3, with the clock first.
  const struct {
    const char* nombre;
    const char* consulta;
    std::vector<Visto> esperado;
  } casos[] = {
      {"a city through its zone", "tokyo", {{en("relojes", 1), 3, kReloj + "Asia/Tokyo"}}},
      {"a city by its name", "tokio", {{en("relojes", 1), 0, kReloj + "Asia/Tokyo"}}},
      {"tasks not done and done", "comprar",
       {{en("antesDeSalir", 3), 1, "Por hacer"}, {en("antesDeSalir", 4), 1, "Hecho"}}},
      {"lists in order: clocks, then expenses; amounts without trailing zeros",
       "cena",
       {{en("relojes", 2), 0, kReloj + "Europe/Madrid"},
        {en("gastos", 5), 0, "42,5 eur"},
        {en("gastos", 7), 1, "12,5 eur"}}},
      {"a code in any case through the stored code, shown as stored",
       "eur",
       {{en("relojes", 2), 3, "Reloj \u00B7 Europe/Madrid"},
        {en("gastos", 5), 3, "42,5 eur"}, {en("gastos", 6), 3, "3 EUR"}, {en("gastos", 7), 3, "12,5 eur"}}},
      {"four-digit amounts are not grouped", "tren", {{en("gastos", 8), 1, "1234,5 JPY"}}},
      {"an unknown code is searched as stored and upper-cased", "xyz", {{en("gastos", 9), 3, "7 xyz"}}},
      {"a sign without text", "logo", {{en("carteles", 10), 2, "Cartel"}}},
      {"a sign's translation is searched and shown", "hello", {{en("carteles", 11), 3, "Hello"}}},
      {"the departure city, the country and proposed clocks are not searched", "valladolid", {}},
      {"the country code is not searched", "zw", {}},
      {"the amount is not searched", "42", {}},
  };
  const CuadernoDeViaje c = fixture();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    EXPECT_EQ(buscar(c, caso.consulta), caso.esperado);
  }
}

TEST(ProveedorDelCuaderno, ExpensesFoundByTheCurrencysNameAsTheMoneyTableSpellsIt) {
  const std::string euro = DineroDePaises::normalizar(DineroDePaises::nombre("EUR"));
  ASSERT_FALSE(euro.empty());
  CuadernoDeViaje c = fixture();
  // The zone "Europe/Madrid" could match a currency name that begins the same way. Without clocks
  // the hits are expenses 5, 6 and 7 in stored order, so v[1] is number 6.
  c.ciudades.clear();
  const auto v = buscar(c, euro.c_str());
  ASSERT_EQ(v.size(), 3u) << euro;
  EXPECT_EQ(v[1], (Visto{en("gastos", 6), 3, "3 EUR"}));
}

TEST(ProveedorDelCuaderno, TitlesAndPlaces) {
  const auto a = ProveedorDelCuaderno(fixture()).resultados(ConsultaDeBusqueda("cartel"));
  // Sign 11, titled "Hola", stays out: "cartel" is found in the title that a sign without text is
  // given, not as the name of the kind.
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].second.titulo, "Cartel con logo");
  EXPECT_EQ(a[0].second.lugar, (LugarDeBusqueda{LugarDeBusqueda::Viaje{"cartel"}}));
  // Tasks and expenses are separate sections but lead to the same key, "utiles", while clocks and
  // signs have a key of their own.
  const struct {
    const char* consulta;
    const char* titulo;
    const char* clave;
  } casos[] = {{"tokio", "Tokio", "relojes"}, {"adaptador", "Comprar adaptador", "utiles"},
               {"metro", "Metro", "utiles"},  {"hola", "Hola", "cartel"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.consulta);
    const auto r = ProveedorDelCuaderno(fixture()).resultados(ConsultaDeBusqueda(c.consulta));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].second.titulo, c.titulo);
    EXPECT_EQ(r[0].second.lugar, (LugarDeBusqueda{LugarDeBusqueda::Viaje{c.clave}}));
  }
}

TEST(ProveedorDelCuaderno, AbsentSignsAndOnlyExpenses) {
  // carteles stays unset, which must count as having no signs. The one hit is then the expense
  // that happens to be titled "Cartel".
  CuadernoDeViaje c;
  c.gastos.push_back(gasto(1, "Cartel", "1", "EUR"));
  const auto v = ProveedorDelCuaderno(c).resultados(ConsultaDeBusqueda("cartel"));
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].first, SeccionDeBusqueda::gastos);
  EXPECT_TRUE(ProveedorDelCuaderno(CuadernoDeViaje{}).resultados(ConsultaDeBusqueda("cartel logo")).empty());
}

TEST(ProveedorDelCuaderno, AmountsFromTheExactDigits) {
  // Amounts are rounded to two decimals with ties going to the even digit: 0.125 gives 0,12 and
  // 0.135 gives 0,14. Trailing zeros are dropped, so -3.005 becomes -3,00 and then -3. Dots group
  // the thousands from five whole digits on: 1234,5 but 12.345,68. The last row, 2^53 + 1 and a
  // fraction, cannot be held by a double, so a detour through one would show.
  const struct {
    const char* cantidad;
    const char* texto;
  } casos[] = {
      {"42.5", "42,5"},         {"3", "3"},          {"12.50", "12,5"},    {"1234.5", "1234,5"},
      {"12345.678", "12.345,68"}, {"0.125", "0,12"},  {"0.135", "0,14"},    {"-3.005", "-3"},
      {"0.1", "0,1"},           {"9007199254740993.01", "9.007.199.254.740.993,01"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cantidad);
    EXPECT_EQ(ProveedorDelCuaderno::cantidad(Decimal::desdeTexto(c.cantidad)), c.texto);
  }
}

}  // namespace

namespace {

using pruebas::buscar::Esperado;
using pruebas::buscar::Generador;

CuadernoDeViaje generado(Generador& g) {
  CuadernoDeViaje c;
  for (int i = g.entre(0, 3); i > 0; --i) c.ciudades.push_back(CiudadDelReloj(g.uuid(), g.texto(), g.texto(), 0, 0));
  for (int i = g.entre(0, 3); i > 0; --i) c.antesDeSalir.push_back({g.uuid(), g.texto(), g.moneda()});
  for (int i = g.entre(0, 3); i > 0; --i) {
    const char* const monedas[] = {"EUR", "eur", "JPY", "usd", "xyz", ""};
    c.gastos.push_back(gasto(0, g.texto(), "1", monedas[g.entre(0, 5)]));
    // The builder makes its id from a number, so it was given 0 and the drawn id replaces it here.
    c.gastos.back().id = g.uuid();
  }
  // When the draw is false the list stays unset, so the rounds can cover an absent list as well as
  // a present one with no signs in it.
  if (g.moneda()) {
    c.carteles.emplace();
    for (int i = g.entre(0, 3); i > 0; --i) c.carteles->push_back(cartel(0, g.texto(), g.opcional()));
    for (auto& k : *c.carteles) k.id = g.uuid();
  }
  return c;
}

// The fields that are not searched, each given a new value drawn like the searched ones.
void revolver(CuadernoDeViaje& c, Generador& g) {
  for (auto& k : c.ciudades) {
    k.latitud = g.numero();
    k.longitud = g.numero();
    k.puestaSola = g.moneda();
  }
  // Flipping is certain to change the value, where a new draw could repeat it. The detail shows
  // this field as "Por hacer" or "Hecho", and the amount of an expense too, so the test compares
  // nivel and not whole hits.
  for (auto& t : c.antesDeSalir) t.hecha = !t.hecha;
  for (auto& x : c.gastos) {
    x.cantidad = Decimal(g.entre(-99, 99));
    x.fecha = plataforma::tiempo::Fecha{g.numero()};
    x.foto = g.uuid();
  }
  if (c.carteles)
    for (auto& k : *c.carteles) {
      k.movimiento = Cartel::Movimiento::vertical;
      k.tamano = g.numero();
      k.velocidad = g.numero();
      k.colores = ColoresDeCartel::verdeSobreNegro;
      k.logo = g.uuid();
    }
  c.ponerPais(g.texto());
  c.pareja = ParejaDeMonedas{g.texto(), g.texto(), g.opcional()};
  c.paisPuestoPor = PuestoPor::ubicacion;
  c.relojesPropuestos = std::vector<Coordenadas>{{g.numero(), g.numero()}};
  c.partida = CiudadDelReloj(g.uuid(), g.texto(), g.texto(), 0, 0);
}

// States apart from the source which texts count: the id, the title, then what is searched besides
// the title. A task has nothing more, and an expense adds its stored code and the currency's name.
std::vector<Esperado> esperadosDe(const CuadernoDeViaje& c) {
  std::vector<Esperado> e;
  for (const auto& k : c.ciudades) e.push_back({"ciudad:" + k.id.texto(), k.nombre, {k.zona}});
  for (const auto& t : c.antesDeSalir) e.push_back({"tarea:" + t.id.texto(), t.texto, {}});
  for (const auto& x : c.gastos)
    e.push_back({"gasto:" + x.id.texto(), x.concepto, {x.moneda, DineroDePaises::nombre(x.moneda)}});
  if (c.carteles)
    for (const auto& k : *c.carteles)
      e.push_back({"cartel:" + k.id.texto(), k.texto.empty() ? "Cartel con logo" : k.texto, {k.traduccion}});
  return e;
}

TEST(ProveedorDelCuaderno, ScoresExactlyTheSearchedTextsAndNothingElse) {
  // The seed is fixed so that a failing round can be run again with the same draws.
  Generador g(20260103);
  for (int vuelta = 0; vuelta < 400; ++vuelta) {
    CuadernoDeViaje c = generado(g);
    const ConsultaDeBusqueda consulta(g.consulta());
    // Taken before revolver runs, because that changes c in place.
    const auto antes = ProveedorDelCuaderno(c).resultados(consulta);
    pruebas::buscar::comprobar(esperadosDe(c), antes, consulta);
    revolver(c, g);
    EXPECT_EQ(pruebas::buscar::nivel(ProveedorDelCuaderno(c).resultados(consulta)), pruebas::buscar::nivel(antes))
        << consulta.texto();
  }
}

}  // namespace
