/*
 * Checks the trip notebook from four sides: its JSON form, the methods that change its lists and
 * country, the total in euros, and the sealed file on disk. Most tests start from an empty
 * notebook or from a fully filled one, apply one change and compare the result with a literal or
 * with a fresh copy. Two different rules run through them: reading keeps values as they were
 * written, while the setters trim, upper-case or refuse them. Lists are often filled directly as
 * well, because a file may hold duplicate ids or spellings that the setters would not produce. The
 * last test hands the sealed file to a Python script and reads back the one that the script seals.
 */
#include "SirelNucleo/Viaje/CuadernoDeViaje.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::decimal::Decimal;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;
using plataforma::tiempo::Fecha;
using pruebas::viaje::CasoDeLectura;
using pruebas::viaje::comprobarLecturas;
using pruebas::viaje::uuid;

// Returns just the top-level keys as a set, so a comparison with it ignores key order and values.
// The explicit iterator is needed because a range loop over a Json object yields the values
// without their keys.
std::set<std::string> claves(const std::string& texto) {
  std::set<std::string> c;
  const Json j = plataforma::json::analizar(texto);
  for (auto it = j.begin(); it != j.end(); ++it) c.insert(it.key());
  return c;
}

// Fills each optional field and puts at least one entry in each list, so that one encoding shows
// all nine keys. The reading cases edit entries by position, such as antesDeSalir[1], gastos[0]
// and carteles[0], so removing an entry here breaks them. The ids are fixed, which makes two calls
// compare equal.
CuadernoDeViaje lleno() {
  CuadernoDeViaje c;
  c.ciudades = {CiudadDelReloj(uuid(1), "Tokio", "Asia/Tokyo", 35.68, 139.69)};
  c.antesDeSalir = {TareaAntesDeSalir{uuid(2), "Pasaporte", true}, TareaAntesDeSalir{uuid(3), "Vacunas", false}};
  c.gastos = {Gasto(uuid(4), "Cena", Decimal::desdeTexto("12.345"), "jpy", Fecha{760'000'000.5}, uuid(5))};
  // Goes in as "jp" and is stored as "JP"; the reading cases that leave the country alone expect
  // the capitals.
  c.elegirPais("jp", PuestoPor::viaje);
  c.pareja = ParejaDeMonedas{"EUR", "JPY", "JP"};
  c.relojesPropuestos = std::vector{Coordenadas{35.0, 135.0}};
  c.partida = CiudadDelReloj(uuid(6), "Madrid", "Europe/Madrid", 40.4, -3.7);
  c.carteles = std::vector{Cartel(uuid(7), "Gracias", "ありがとう", Cartel::Movimiento::fijo, 100, 50,
                                  ColoresDeCartel::negroSobreAmarillo, std::nullopt)};
  return c;
}

// The three lists are written even when empty, while an absent optional field leaves out its key
// instead of writing null. The first comparison is on exact text, so it also fixes the key order:
// ciudades, antesDeSalir, gastos.
TEST(CuadernoDeViaje, EmptyNotebookWritesOnlyItsThreeLists) {
  const CuadernoDeViaje vacio;
  EXPECT_TRUE(vacio.ciudades.empty() && vacio.antesDeSalir.empty() && vacio.gastos.empty());
  EXPECT_FALSE(vacio.pais() || vacio.pareja || vacio.paisPuestoPor || vacio.relojesPropuestos || vacio.partida ||
               vacio.carteles);
  const std::string texto = plataforma::json::codificar(vacio);
  EXPECT_EQ(texto, R"({"ciudades":[],"antesDeSalir":[],"gastos":[]})");
  EXPECT_EQ(plataforma::json::decodificar<CuadernoDeViaje>(texto), vacio);

  const std::string todo = plataforma::json::codificar(lleno());
  EXPECT_EQ(claves(todo), (std::set<std::string>{"ciudades", "antesDeSalir", "gastos", "pais", "pareja", "paisPuestoPor",
                                                 "relojesPropuestos", "partida", "carteles"}));
  EXPECT_EQ(plataforma::json::decodificar<CuadernoDeViaje>(todo), lleno());
}

// The three lists are required, so a missing key or a null there fails the whole reading. For the
// optional fields null means absent. Values that are well formed are not normalised: "fr" stays
// "fr" here, although elegirPais("fr") would store "FR".
TEST(CuadernoDeViaje, StrictReadingAsAWhole) {
  // Each row names the case, edits the JSON of lleno() and gives the expected error. With
  // std::nullopt in the third place the reading has to succeed, and the last function then
  // examines the notebook that came out.
  const CasoDeLectura<CuadernoDeViaje> casos[] = {
      {"no gastos", [](Json& j) { j.erase("gastos"); }, ErrorJSON::faltaClave},
      {"no ciudades", [](Json& j) { j.erase("ciudades"); }, ErrorJSON::faltaClave},
      {"no antesDeSalir", [](Json& j) { j.erase("antesDeSalir"); }, ErrorJSON::faltaClave},
      {"gastos null", [](Json& j) { j["gastos"] = nullptr; }, ErrorJSON::tipoEquivocado},
      {"set by someone else", [](Json& j) { j["paisPuestoPor"] = "usuario"; }, ErrorJSON::valorNoValido},
      {"set by Viaje with a capital", [](Json& j) { j["paisPuestoPor"] = "Viaje"; }, ErrorJSON::valorNoValido},
      {"a pair without de", [](Json& j) { j["pareja"].erase("de"); }, ErrorJSON::faltaClave},
      {"a sign with unknown colours", [](Json& j) { j["carteles"][0]["colores"] = "rosa"; }, ErrorJSON::valorNoValido},
      {"a city without zona", [](Json& j) { j["ciudades"][0].erase("zona"); }, ErrorJSON::faltaClave},
      {"a departure city without id", [](Json& j) { j["partida"].erase("id"); }, ErrorJSON::faltaClave},
      {"a task done as text", [](Json& j) { j["antesDeSalir"][1]["hecha"] = "false"; }, ErrorJSON::tipoEquivocado},
      {"an expense id that is no UUID", [](Json& j) { j["gastos"][0]["id"] = "4"; }, ErrorJSON::valorNoValido},
      {"an expense without fecha", [](Json& j) { j["gastos"][0].erase("fecha"); }, ErrorJSON::faltaClave},
      {"an expense date as text", [](Json& j) { j["gastos"][0]["fecha"] = "2025-01-01"; }, ErrorJSON::tipoEquivocado},
      {"an amount as text", [](Json& j) { j["gastos"][0]["cantidad"] = "12.345"; }, ErrorJSON::tipoEquivocado},
      {"a proposed position without latitude", [](Json& j) { j["relojesPropuestos"][0].erase("latitud"); },
       ErrorJSON::faltaClave},
      {"a null country", [](Json& j) { j["pais"] = nullptr; }, std::nullopt,
       [](const CuadernoDeViaje& c) { return !c.pais() && c.paisPuestoPor == PuestoPor::viaje; }},
      {"a country in small letters stays so", [](Json& j) { j["pais"] = "fr"; }, std::nullopt,
       [](const CuadernoDeViaje& c) { return c.pais() == "fr"; }},
      {"a currency in small letters stays so", [](Json& j) { j["gastos"][0]["moneda"] = "usd"; }, std::nullopt,
       [](const CuadernoDeViaje& c) { return c.gastos[0].moneda == "usd"; }},
      {"a null receipt photo", [](Json& j) { j["gastos"][0]["foto"] = nullptr; }, std::nullopt,
       [](const CuadernoDeViaje& c) { return !c.gastos[0].foto; }},
      {"a sign of size 500 keeps it", [](Json& j) { j["carteles"][0]["tamano"] = 500; }, std::nullopt,
       [](const CuadernoDeViaje& c) { return (*c.carteles)[0].tamano == 500; }},
      {"empty optional lists stay present", [](Json& j) { j["carteles"] = Json::array(); j["relojesPropuestos"] = Json::array(); },
       std::nullopt, [](const CuadernoDeViaje& c) { return c.carteles && c.carteles->empty() && c.relojesPropuestos->empty(); }},
      {"null optional fields", [](Json& j) {
         // pais is left out of this loop on purpose of the check below: the country must survive
         // as "JP" although paisPuestoPor becomes null, so the two fields are read independently
         // of each other.
         for (const char* k : {"pareja", "paisPuestoPor", "relojesPropuestos", "partida", "carteles"}) j[k] = nullptr;
       },
       std::nullopt, [](const CuadernoDeViaje& c) {
         return !c.pareja && !c.paisPuestoPor && !c.relojesPropuestos && !c.partida && !c.carteles && c.pais() == "JP";
       }},
  };
  comprobarLecturas(plataforma::json::analizar(plataforma::json::codificar(lleno())), casos);
}

// The country and who set it go together in elegirPais: without a country the second argument is
// dropped too, so (nothing, viaje) stores nothing in either field. Upper-casing may lengthen the
// text, as "straße" with six letters becomes "STRASSE" with seven.
TEST(CuadernoDeViaje, TheCountryIsUpperCasedWheneverItIsSet) {
  struct Caso {
    std::optional<std::string> pais;
    std::optional<PuestoPor> por;
    std::optional<std::string> guardado;
    std::optional<PuestoPor> puestoPor;
  } casos[] = {
      {"fr", PuestoPor::ubicacion, "FR", PuestoPor::ubicacion},
      {"Jp", PuestoPor::viaje, "JP", PuestoPor::viaje},
      {"es", std::nullopt, "ES", std::nullopt},
      {std::nullopt, PuestoPor::viaje, std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"straße", PuestoPor::viaje, "STRASSE", PuestoPor::viaje},  // Unicode rules, no locale
  };
  for (const Caso& c : casos) {
    // Starts from a notebook that already holds "JP" set by viaje. On an empty one, the rows that
    // expect nothing would pass even if elegirPais did not clear the old values.
    CuadernoDeViaje cuaderno = lleno();
    cuaderno.elegirPais(c.pais, c.por);
    EXPECT_EQ(cuaderno.pais(), c.guardado) << c.pais.value_or("(none)");
    EXPECT_EQ(cuaderno.paisPuestoPor, c.puestoPor);
  }
  CuadernoDeViaje cuaderno;
  // ponerPais takes the country alone. It applies the same upper-casing, and on this empty
  // notebook it leaves paisPuestoPor absent.
  cuaderno.ponerPais("it");
  EXPECT_EQ(cuaderno.pais(), "IT");
  EXPECT_EQ(cuaderno.paisPuestoPor, std::nullopt);
  cuaderno.ponerPais(std::nullopt);
  EXPECT_EQ(cuaderno.pais(), std::nullopt);
}

// A city counts as present when both name and zone match. The name comparison respects case,
// accents and trailing spaces, yet treats canonically equivalent Unicode spellings as equal: i
// followed by U+0301 matches the single character U+00ED.
TEST(CuadernoDeViaje, AClockCityIsAddedUnlessItsNameAndZoneAreThere) {
  struct Caso {
    const char* nombre;
    const char* zona;
    bool anadida;
  } casos[] = {
      {"Tokio", "Asia/Tokyo", false},
      {"Tokio", "Asia/Seoul", true},
      {"tokio", "Asia/Tokyo", true},
      {"Paris", "Europe/Paris", true},  // beside París
      {"Pari\u0301s", "Europe/Paris", false},  // París with a combining accent
      {"Tokio ", "Asia/Tokyo", true},
  };
  for (const Caso& c : casos) {
    CuadernoDeViaje cuaderno;
    cuaderno.anadirCiudad(CiudadDelReloj(uuid(1), "Tokio", "Asia/Tokyo", 35.68, 139.69));
    cuaderno.anadirCiudad(CiudadDelReloj(uuid(2), "Par\u00EDs", "Europe/Paris", 48.85, 2.35));
    const CiudadDelReloj nueva(uuid(3), c.nombre, c.zona, 0, 0);  // another id and position: no matter
    cuaderno.anadirCiudad(nueva);
    // Two cities are there beforehand, so three means added and two means ignored. ASSERT leaves
    // the whole test at the first failure, so the rows after it are not run.
    ASSERT_EQ(cuaderno.ciudades.size(), c.anadida ? 3u : 2u) << c.nombre << " " << c.zona;
    if (c.anadida) {
      EXPECT_EQ(cuaderno.ciudades.back(), nueva);
    }
  }
}

// partida is a separate copy, not a reference into ciudades, so deleting the city with the same id
// from the list must leave it untouched.
TEST(CuadernoDeViaje, RemovingACityLeavesTheDepartureCity) {
  CuadernoDeViaje c = lleno();
  c.ciudades.push_back(*c.partida);
  // The list now holds ids 1, 6 and 1. Passing push_back an element of the same vector is allowed
  // by the standard, even when the vector has to reallocate.
  c.ciudades.push_back(c.ciudades[0]);
  // An id that is not in the list removes nothing and is no error.
  c.borrarCiudad(uuid(9));
  EXPECT_EQ(c.ciudades.size(), 3u);
  c.borrarCiudad(uuid(1));  // both copies go
  ASSERT_EQ(c.ciudades.size(), 1u);
  c.borrarCiudad(uuid(6));
  EXPECT_TRUE(c.ciudades.empty());
  EXPECT_EQ(c.partida, lleno().partida);
}

// Tasks are stored trimmed, and a text that trims to nothing adds no task. Equal texts are
// allowed, since a task is identified by the new id it gets and not by its words.
TEST(CuadernoDeViaje, TasksAreTrimmedTickedAndRemoved) {
  CuadernoDeViaje c;
  // The last text mixes in U+00A0, the no-break space, so trimming has to cover Unicode white
  // space and not just the ASCII kind.
  for (const char* blanco : {"", "   ", "\n", " \t\u00A0\r\n"}) c.anadirTarea(blanco);
  EXPECT_TRUE(c.antesDeSalir.empty());
  c.anadirTarea("  Vacunas\n ");
  c.anadirTarea("Vacunas");
  ASSERT_EQ(c.antesDeSalir.size(), 2u);
  EXPECT_EQ(c.antesDeSalir[0].texto, "Vacunas");
  EXPECT_FALSE(c.antesDeSalir[0].hecha);
  EXPECT_NE(c.antesDeSalir[0].id, c.antesDeSalir[1].id);
  EXPECT_EQ(c.pendientes(), 2);

  const auto id = c.antesDeSalir[0].id;
  // marcar flips the flag rather than setting it: the first call takes pendientes from 2 to 1, the
  // second brings it back to 2.
  c.marcar(id);
  EXPECT_TRUE(c.antesDeSalir[0].hecha);
  EXPECT_EQ(c.pendientes(), 1);
  c.marcar(id);
  EXPECT_FALSE(c.antesDeSalir[0].hecha);
  EXPECT_EQ(c.pendientes(), 2);
  c.marcar(uuid(99));
  EXPECT_EQ(c.pendientes(), 2);

  // Two tasks with one id, as a hand-made file may hold.
  CuadernoDeViaje hecho;
  hecho.antesDeSalir = {TareaAntesDeSalir{uuid(1), "a", false}, TareaAntesDeSalir{uuid(2), "b", true},
                        TareaAntesDeSalir{uuid(1), "c", false}};
  // With a repeated id, marcar stops at the first match, so the task "c" stays open. borrarTarea
  // below takes out each match, which leaves just "b".
  hecho.marcar(uuid(1));
  EXPECT_TRUE(hecho.antesDeSalir[0].hecha);
  EXPECT_FALSE(hecho.antesDeSalir[2].hecha);
  hecho.borrarTarea(uuid(1));
  ASSERT_EQ(hecho.antesDeSalir.size(), 1u);
  EXPECT_EQ(hecho.antesDeSalir[0].texto, "b");
  hecho.borrarTarea(uuid(7));
  EXPECT_EQ(hecho.antesDeSalir.size(), 1u);
  // One task is left but it is done, and pendientes counts the tasks still open.
  EXPECT_EQ(hecho.pendientes(), 0);
}

// Date and photo are fixed, so two calls with the same arguments give equal expenses and a test
// can compare whole values. The amount is text, which lets cases write exponents such as 1e38
// without passing through a double.
Gasto gasto(int id, const char* cantidad, std::string_view moneda = "EUR", const char* concepto = "Cena") {
  return Gasto(uuid(id), concepto, Decimal::desdeJSON(cantidad), moneda, Fecha{760'000'000}, std::nullopt);
}

// Keeps order and duplicates, so comparing the result checks positions as well as membership.
std::vector<plataforma::base::Uuid> ids(const std::vector<Gasto>& gastos) {
  std::vector<plataforma::base::Uuid> r;
  for (const Gasto& g : gastos) r.push_back(g.id);
  return r;
}

// An expense is ignored without an error when its concept is blank, or when its amount is zero,
// negative or outside the accepted size. 1e38 and 1.5e-39 are both positive and still refused, one
// for being too large and the other too small.
TEST(CuadernoDeViaje, ExpensesThatDoNotQualifyAreNotSaved) {
  CuadernoDeViaje c;
  c.guardarGasto(gasto(1, "5"));
  // Comparing against a full copy shows that a refused expense leaves the rest of the notebook
  // alone too, and that expense 1 keeps its amount of 5 when a zero arrives under its id.
  const CuadernoDeViaje antes = c;
  const Gasto fuera[] = {
      gasto(2, "5", "EUR", "   "),   gasto(2, "5", "EUR", " \n\t"), gasto(2, "5", "EUR", ""),
      gasto(2, "0"),                  gasto(2, "-5"),                  gasto(2, "1e38"),
      gasto(2, "1.5e-39"),            gasto(1, "0"),  // not even over an existing id
  };
  for (const Gasto& g : fuera) {
    c.guardarGasto(g);
    EXPECT_EQ(c, antes) << g.concepto << " " << g.cantidad;
  }
}

// guardarGasto looks for the id: a match is overwritten where it stands, otherwise the expense
// goes to the end. The list is not sorted by date, so callers can rely on positions staying put
// after an edit.
TEST(CuadernoDeViaje, ExpensesAreReplacedInPlaceOrAppendedAndRemovedById) {
  CuadernoDeViaje c;
  c.guardarGasto(gasto(1, "5", "EUR", "  Taxi \n"));
  c.guardarGasto(gasto(2, "7"));
  c.guardarGasto(gasto(3, "9"));
  EXPECT_EQ(c.gastos[0].concepto, "  Taxi \n");  // only the emptiness test trims
  Gasto otraFecha = gasto(1, "6", "usd", "Taxi");
  // A much earlier date than the others have. The expense must still stay first because of its
  // place, and the order of ids below would be the same only if nothing is moved.
  otraFecha.fecha = Fecha{1};
  c.guardarGasto(otraFecha);
  EXPECT_EQ(ids(c.gastos), (std::vector{uuid(1), uuid(2), uuid(3)}));
  EXPECT_EQ(c.gastos[0], otraFecha);

  // A hand-made file with one id twice: the first is replaced, both are removed.
  c.gastos.push_back(gasto(2, "8"));
  // Before this call the ids are 1, 2, 3, 2. Afterwards the amounts read 6, 1, 9, 8: the second
  // entry was replaced, and the duplicate at the end kept its 8.
  c.guardarGasto(gasto(2, "1"));
  EXPECT_EQ(c.gastos[1].cantidad, Decimal(1));
  EXPECT_EQ(c.gastos[3].cantidad, Decimal(8));
  Gasto conFoto = gasto(4, "3");
  conFoto.foto = uuid(40);
  c.guardarGasto(conFoto);
  c.borrarGasto(uuid(2));
  EXPECT_EQ(ids(c.gastos), (std::vector{uuid(1), uuid(3), uuid(4)}));
  c.borrarGasto(uuid(99));
  EXPECT_EQ(ids(c.gastos), (std::vector{uuid(1), uuid(3), uuid(4)}));
  c.borrarGasto(uuid(4));
  EXPECT_EQ(ids(c.gastos), (std::vector{uuid(1), uuid(3)}));
}

// Rates are units of a currency per euro, so an amount is divided by its rate and rounded to cents
// before it is added. Amounts in "EUR" are added unrounded. Whatever cannot be converted goes to
// sinCambio in list order instead of failing the total.
TEST(CuadernoDeViaje, TheEuroTotalRoundsEachExpenseAndKeepsTheRestApart) {
  const std::optional<CambiosDelDia> delDia = CambiosDelDia{
      "2024-01-05", {{"USD", Decimal::desdeJSON("1.08")}, {"JPY", Decimal::desdeJSON("160.5")}}, std::nullopt};
  // Chosen to land on half a cent: 1 / 1.6 = 0.625, rounded up to 0.63. Two such expenses give
  // 1.26, whereas rounding the sum of 1.25 would show the wrong order of steps.
  const std::optional<CambiosDelDia> aUnoSeis =
      CambiosDelDia{"2024-01-05", {{"USD", Decimal::desdeJSON("1.6")}}, std::nullopt};
  // Neither rate can be used as a divisor for a meaningful result: one is zero and the other is
  // vanishingly small. Both expenses must end up in sinCambio, leaving the 1 in plain euros as the
  // total.
  const std::optional<CambiosDelDia> diminuto =
      CambiosDelDia{"2024-01-05", {{"USD", Decimal::desdeJSON("1e-999")}, {"GBP", Decimal(0)}}, std::nullopt};
  Gasto eurLeido = gasto(9, "2.005");
  // Set on the field, after construction, so the small letters reach the total as a file could
  // deliver them. Such an expense is handled as a conversion: with rates 2.005 becomes 2.01, and
  // without rates it is listed in sinCambio.
  eurLeido.moneda = "eur";
  struct Caso {
    const char* que;
    std::vector<Gasto> gastos;
    std::optional<CambiosDelDia> con;
    const char* euros;
    std::vector<int> sinCambio;  // ids, in order
  };
  // First row: 12.345 / 1.08 = 11.4305…, which rounds to 11.43, and with the 20 euros gives 31.43;
  // the francs have no rate, so id 3 is set apart. Third row: 1000 / 160.5 rounds to 6.23, and the
  // unrounded 0.001 makes it 6.231.
  const Caso casos[] = {
      {"euros, dollars and francs without a rate", {gasto(1, "20"), gasto(2, "12.345", "USD"), gasto(3, "50", "CHF")},
       delDia, "31.43", {3}},
      {"rounded before summing", {gasto(1, "1", "USD"), gasto(2, "1", "USD")}, aUnoSeis, "1.26", {}},
      {"euro decimals kept", {gasto(1, "0.001"), gasto(2, "1000", "JPY")}, delDia, "6.231", {}},
      {"no rates: only the euros", {gasto(1, "3", "USD"), gasto(2, "2.5"), gasto(3, "4", "JPY"), eurLeido},
       std::nullopt, "2.5", {1, 3, 9}},
      {"eur read in small letters converts with rates", {eurLeido}, delDia, "2.01", {}},
      {"nothing to sum", {}, delDia, "0", {}},
      {"rates that convert nothing never trap", {gasto(1, "1e37", "USD"), gasto(2, "5", "GBP"), gasto(3, "1")}, diminuto,
       "1", {1, 2}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    CuadernoDeViaje cuaderno;
    // Assigned directly rather than through guardarGasto, so the total is tested on exactly these
    // expenses, without the checks made on saving.
    cuaderno.gastos = c.gastos;
    const TotalEnEuros t = cuaderno.totalEnEuros(c.con);
    EXPECT_EQ(t.euros, Decimal::desdeJSON(c.euros)) << t.euros.texto();
    std::vector<plataforma::base::Uuid> esperados;
    for (int id : c.sinCambio) esperados.push_back(uuid(id));
    EXPECT_EQ(ids(t.sinCambio), esperados);
  }
}

// Movement, colours and the two numbers are the same for each sign, so signs from this helper
// differ just in id, text, translation and logo.
Cartel cartel(int id, std::string texto, std::optional<std::string> traduccion = std::nullopt,
              std::optional<plataforma::base::Uuid> logo = std::nullopt) {
  return Cartel(uuid(id), std::move(texto), std::move(traduccion), Cartel::Movimiento::horizontal, 80, 60,
                ColoresDeCartel::blancoSobreRojo, logo);
}

// A sign is kept if it has text after trimming or a logo; a translation alone is not enough. Text
// and translation are both stored trimmed, and a translation that trims to nothing becomes absent
// rather than empty.
TEST(CuadernoDeViaje, SignsAreTrimmedAndEmptyOnesIgnored) {
  struct Caso {
    const char* que;
    Cartel cartel;
    std::optional<Cartel> guardado;  // nothing: the notebook stays as it was
  };
  Cartel hola = cartel(1, "Hola");
  Cartel soloLogo = cartel(1, "", std::nullopt, uuid(50));
  Cartel conTraduccion = cartel(1, "Hola", "Hello");
  Cartel fueraDeRango = cartel(1, "Hola");
  // Size 5 and speed 900 have to come back unchanged: saving does not clamp them.
  fueraDeRango.tamano = 5;
  fueraDeRango.velocidad = 900;
  const Caso casos[] = {
      {"spaces and a line break, no logo", cartel(1, "   \n"), std::nullopt},
      {"an empty translation does not make a sign", cartel(1, " ", "Hello"), std::nullopt},
      {"the text is trimmed", cartel(1, "  Hola\n"), hola},
      {"a translation of spaces becomes absent", cartel(1, "Hola", "   "), hola},
      {"a translation is trimmed", cartel(1, "Hola", "\tHello \n"), conTraduccion},
      {"only a logo", cartel(1, " ", std::nullopt, uuid(50)), soloLogo},
      {"size and speed stored as they come", fueraDeRango, fueraDeRango},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    CuadernoDeViaje vacio;
    vacio.guardarCartel(c.cartel);
    // A refused sign must not even create the list: carteles stays absent, which is a different
    // state from present and empty, and is written differently in the JSON.
    if (!c.guardado) {
      EXPECT_FALSE(vacio.carteles.has_value());
    } else {
      EXPECT_EQ(vacio.carteles, std::vector{*c.guardado});
    }
    // Over an existing sign with that id, an empty one changes nothing.
    CuadernoDeViaje lleno;
    // From here to the end of the loop body this variable hides the function lleno(). The sign
    // with id 1 is either replaced by the stored form or, when the new one is refused, still reads
    // "Antes"; the sign with id 2 must be untouched in both cases.
    lleno.carteles = std::vector{cartel(2, "Adiós"), cartel(1, "Antes")};
    lleno.guardarCartel(c.cartel);
    EXPECT_EQ(lleno.carteles, (std::vector{cartel(2, "Adiós"), c.guardado.value_or(cartel(1, "Antes"))}));
  }
}

// listaDeCarteles gives an empty list when carteles is absent, so callers need not tell the two
// states apart. borrarCartel does change the state: even with nothing to delete it turns an absent
// list into a present, empty one, which is then written as "carteles":[].
TEST(CuadernoDeViaje, SignsAreSavedInPlaceAndDeleted) {
  CuadernoDeViaje c;
  EXPECT_TRUE(c.listaDeCarteles().empty());
  c.borrarCartel(uuid(1));
  ASSERT_TRUE(c.carteles.has_value());
  EXPECT_TRUE(c.carteles->empty());
  EXPECT_NE(plataforma::json::codificar(c).find(R"("carteles":[])"), std::string::npos);

  c.guardarCartel(cartel(1, "Uno"));
  c.guardarCartel(cartel(2, "Dos"));
  c.guardarCartel(cartel(3, "Tres"));
  // Saving id 2 again must keep it between 1 and 3, not move it to the end.
  c.guardarCartel(cartel(2, "Otra vez dos"));
  EXPECT_EQ(c.listaDeCarteles(), (std::vector{cartel(1, "Uno"), cartel(2, "Otra vez dos"), cartel(3, "Tres")}));
  // guardarCartel would replace the sign with id 1, so a duplicate has to be pushed straight into
  // the list. The deletion that follows must remove both the first and the last entry.
  c.carteles->push_back(cartel(1, "Copia"));
  c.borrarCartel(uuid(1));
  EXPECT_EQ(c.listaDeCarteles(), (std::vector{cartel(2, "Otra vez dos"), cartel(3, "Tres")}));
  c.borrarCartel(uuid(9));
  EXPECT_EQ(c.listaDeCarteles().size(), 2u);
}

// Debian's python3 with python3-cryptography opens the sealed file with AES-GCM on its own and
// reads the JSON with exact decimals; then it seals a notebook of its own for us to read.
constexpr const char* kLectorPython = R"(import sys, json, os, re, datetime
from decimal import Decimal
try:
    from cryptography.hazmat.primitives.ciphers.aead import AESGCM
except ImportError:
    print(json.dumps({"sinModulo": True}))
    sys.exit(0)
p = json.load(open(sys.argv[1], encoding='utf-8'))
llave = bytes.fromhex(p['llave'])
errores = []
sellado = open(p['leer'], 'rb').read()
if sellado[:6] != b'SIREL1':
    errores.append('no SIREL1 header')
claro = AESGCM(llave).decrypt(sellado[6:18], sellado[18:], None)
doc = json.loads(claro.decode('utf-8'), parse_float=Decimal)
if set(doc) != {'ciudades', 'antesDeSalir', 'gastos', 'pais', 'paisPuestoPor'}:
    errores.append('keys: %s' % sorted(doc))
mayusculas = re.compile(r'[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$')
ids = [g['id'] for g in doc['gastos']] + [t['id'] for t in doc['antesDeSalir']] + [c['id'] for c in doc['ciudades']]
for i in ids:
    if not mayusculas.match(i):
        errores.append('id not in upper case: ' + i)
epoca = datetime.datetime(2001, 1, 1, tzinfo=datetime.timezone.utc)
for g, cantidad, unix in zip(doc['gastos'], p['cantidades'], p['unix']):
    if isinstance(g['cantidad'], str) or isinstance(g['cantidad'], bool):
        errores.append('amount not a number: %r' % g['cantidad'])
    elif Decimal(g['cantidad']) != Decimal(cantidad):
        errores.append('amount %s read as %s' % (cantidad, g['cantidad']))
    fecha = epoca + datetime.timedelta(seconds=float(g['fecha']))
    if fecha != datetime.datetime.fromtimestamp(unix, datetime.timezone.utc):
        errores.append('date %s read as %s' % (unix, fecha.isoformat()))
if len(doc['gastos']) != len(p['cantidades']):
    errores.append('%d expenses' % len(doc['gastos']))
if doc['pais'] != 'PT' or doc['paisPuestoPor'] != 'ubicacion':
    errores.append('country %r %r' % (doc['pais'], doc['paisPuestoPor']))
# A notebook of our own: amounts written as their exact texts, ids in small letters, a country
# in small letters, a receipt photo and a departure city.
gastos = ','.join('{"id":"%s","concepto":"Gasto %d","cantidad":%s,"moneda":"eur","fecha":%s%s}' % (
    '00000000-0000-4000-8000-%012x' % (10 + n), n, c, Decimal(u) - 978307200,
    ',"foto":"00000000-0000-4000-8000-0000000000ff"' if n == 0 else '')
    for n, (c, u) in enumerate(zip(p['cantidades'], p['unix'])))
texto = ('{"ciudades":[],"antesDeSalir":[{"id":"00000000-0000-4000-8000-0000000000aa","texto":"Seguro","hecha":true}],'
         '"gastos":[%s],"pais":"de","partida":{"id":"00000000-0000-4000-8000-0000000000bb","nombre":"Lisboa",'
         '"zona":"Europe/Lisbon","latitud":38.72,"longitud":-9.14},"otraClave":1}' % gastos)
nonce = os.urandom(12)
with open(p['escribir'], 'wb') as f:
    f.write(b'SIREL1' + nonce + AESGCM(llave).encrypt(nonce, texto.encode('utf-8'), None))
print(json.dumps({"errores": errores}))
)";

// The sealed file is the six bytes SIREL1, a 12-byte nonce, and then the AES-GCM output with its
// tag, with no associated data. Changing that layout, the 2001 epoch of the dates, the upper-case
// ids or the writing of amounts as JSON numbers makes the script report an error or stop.
TEST(CuadernoDeViaje, AnIndependentReaderOpensTheSealedFileAndSealsOneForUs) {
  pruebas::CarpetaTemporal t;
  Bytes llave(32);
  // Gives 32 different bytes, from 1 to 31 * 7 + 1 = 218, so none overflows and a key passed on in
  // the wrong order would not open the file.
  for (std::size_t i = 0; i < llave.size(); ++i) llave[i] = static_cast<std::uint8_t>(i * 7 + 1);
  const Cifrado cifrado = Cifrado::desdeBytes(llave);
  const std::vector<std::string> cantidades = {"0.1", "12.345", "0.0000001", "999999999999.99", "7"};
  // 2025-01-01 00:00:00 UTC, 1999-12-31 23:59:59 UTC (before 2001), 2025-01-01 00:00:00.5 UTC…
  const std::vector<double> unix = {1'735'689'600, 946'684'799, 1'735'689'600.5, 978'307'200, 2'000'000'000};
  CuadernoDeViaje c;
  // The number has hexadecimal letters in it, as do the expense ids below, so the script's check
  // for upper-case ids has letters to look at.
  c.ciudades = {CiudadDelReloj(uuid(0xABC), "Oporto", "Europe/Lisbon", 41.15, -8.61)};
  c.anadirTarea("Pasaporte");
  // Dates are written as seconds since 2001, which is Unix time minus 978307200. The second one
  // therefore becomes -31622401, the fourth exactly 0, and the third keeps its half second.
  for (std::size_t i = 0; i < cantidades.size(); ++i)
    c.gastos.emplace_back(uuid(0xDEF0 + static_cast<int>(i)), "Gasto", Decimal::desdeTexto(cantidades[i]), "eur",
                          Fecha::desdeUnix(unix[i]), std::nullopt);
  c.elegirPais("pt", PuestoPor::ubicacion);
  const auto nuestro = CuadernoDeViaje::fichero(t / "viaje", cifrado);
  // Has to come before the script runs, since the script opens this file first.
  nuestro.guardar(c);

  // The script gets its key, paths and expected values from this JSON. The name cuaderno.sirel
  // must be the one CuadernoDeViaje::fichero uses inside a folder, because the reading below is
  // given the folder alone.
  Json entrada = {{"llave", pruebas::aHex(llave)}, {"leer", nuestro.fichero().string()},
                  {"escribir", (t / "suyo" / "cuaderno.sirel").string()}, {"cantidades", cantidades}, {"unix", unix}};
  // Python's open creates the file but not its folder, so the folder must exist before the script
  // is started.
  std::filesystem::create_directories(t / "suyo");
  const auto salida = pruebas::conPython(kLectorPython, entrada.dump());
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  const Json informe = Json::parse(*salida);
  // The script prints sinModulo and exits normally when its import fails, so this must be looked
  // at before errores, which is not in that reply.
  if (informe.contains("sinModulo")) GTEST_SKIP() << "Debian's python3-cryptography is not installed";
  EXPECT_EQ(informe["errores"], Json::array()) << *salida;

  const auto suyo = CuadernoDeViaje::fichero(t / "suyo", cifrado).leer();
  ASSERT_TRUE(suyo);
  // Reading keeps the small letters of the script's file, and also accepts its extra key
  // "otraClave" without failing.
  EXPECT_EQ(suyo->pais(), "de");
  ASSERT_EQ(suyo->gastos.size(), cantidades.size());
  for (std::size_t i = 0; i < cantidades.size(); ++i) {
    const Gasto& g = suyo->gastos[i];
    // The script writes each amount as its exact text, so equality here shows that 0.1 or
    // 999999999999.99 did not pass through a binary double on the way in.
    EXPECT_EQ(g.cantidad, Decimal::desdeTexto(cantidades[i])) << cantidades[i];
    EXPECT_EQ(g.fecha, Fecha::desdeUnix(unix[i])) << unix[i];
    EXPECT_EQ(g.moneda, "eur");
    // The script numbers its expenses from 10 in small hexadecimal letters, so these ids end in a
    // to e: upper case is what gets written, but either is read.
    EXPECT_EQ(g.id, uuid(10 + static_cast<int>(i)));
  }
  EXPECT_EQ(suyo->gastos[0].foto, uuid(0xFF));
  EXPECT_EQ(suyo->antesDeSalir, (std::vector{TareaAntesDeSalir{uuid(0xAA), "Seguro", true}}));
  EXPECT_EQ(suyo->partida, CiudadDelReloj(uuid(0xBB), "Lisboa", "Europe/Lisbon", 38.72, -9.14));
}

}  // namespace
