/*
 * Checks the table that links countries to their currencies: text normalisation, scoring and
 * search, names and flags, and strict reading of its JSON. The rules are tested first on a small
 * hand-made table, shared by the tests that use tabla(), where each expected score and order can
 * be worked out by hand. The later tests turn to the shipped table: its parts must agree with each
 * other, with the receipt reader and with the lists of current and withdrawn codes, and its search
 * must match a plain scoring of every row. The last test runs the generator again and compares its
 * output with the shipped bytes.
 */
#include "SirelNucleo/Viaje/DineroDePaises.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Plataforma/json/Json.h"
#include "Plataforma/texto/Monedas.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/OtrasMonedas.h"
#include "SirelNucleo/Viaje/Recursos.h"
#include "SirelNucleo/Viaje/Tique/LectorDeTique.h"
#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "soporte/Soporte.h"

namespace {

using sirel::DineroDePaises;
using sirel::PaisConDinero;
using sirel::TablaDeDinero;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;

// A small table: each row is there for a rule of the score or of the order.
TablaDeDinero::Fichero fixture() {
  // AR and CR share a currency, N1 and N2 have the same normal form, and BB stands before AA
  // although Beta sorts after Alfa. The search tests depend on these pairs and on the row order,
  // so a new row can change their expected lists.
  TablaDeDinero::Fichero f;
  f.paises = {
      {"ES", "España", {"Spain"}, {"EUR"}},
      {"US", "Estados Unidos", {"United States", "EE. UU."}, {"USD"}},
      {"NZ", "Nueva Zelanda", {"New Zealand", "Aotearoa"}, {"NZD"}},
      {"CR", "Costa Rica", {}, {"CRC"}},
      {"AR", "Arrecife", {}, {"CRC"}},
      {"PA", "Panamá", {}, {"PAB", "USD"}},
      {"ZQ", "Zeta", {}, {"ZZZ"}},  // a currency without a name
      {"IN", "India", {"भारत"}, {"INR"}},
      {"BB", "Beta", {"Zorro uno"}, {}},
      {"AA", "Alfa", {"Zorro dos"}, {}},
      {"N1", "Ñandú", {}, {}},
      {"N2", "Nandu", {}, {}},
  };
  f.nombresDeMoneda = {{"EUR", "euro"},
                       {"USD", "dólar estadounidense"},
                       {"NZD", "dólar neozelandés"},
                       {"CRC", "colón costarricense"},
                       {"PAB", "balboa panameño"},
                       {"INR", "rupia india"}};
  // PAB has a stored null while NZD, CRC and INR have no key, so both ways of lacking a flag are
  // present.
  f.banderaDeMoneda = {{"EUR", "eu"}, {"USD", "us"}, {"PAB", std::nullopt}};
  return f;
}

const TablaDeDinero& tabla() {
  // Built once on first use and kept until the program ends, which keeps the references returned
  // by fila valid.
  static const TablaDeDinero t(fixture());
  return t;
}

// Throws on an unknown code, so a mistyped row in a test fails loudly instead of scoring some
// other country.
const PaisConDinero& fila(const std::string& codigo) {
  for (const PaisConDinero& p : tabla().paises())
    if (p.codigo == codigo) return p;
  throw std::logic_error("no row " + codigo);
}

// Reduces rows to their codes, in order, so that a result can be compared with a short literal
// list.
std::vector<std::string> codigos(const std::vector<PaisConDinero>& filas) {
  std::vector<std::string> r;
  for (const auto& p : filas) r.push_back(p.codigo);
  return r;
}

// Case and accents go, each run of other characters becomes a single space, and the ends are
// trimmed: "¡Costa--Rica!" gives "costa rica". Letters whose stroke is not a separate accent, such
// as ø, ł and đ, keep it.
TEST(DineroDePaises, NormalFormFoldsAndBreaksAtEverythingButLettersMarksAndNumbers) {
  struct Caso {
    const char* que;
    const char* texto;
    const char* forma;
  };
  const Caso casos[] = {
      {"case and accents", "  ESPAÑA ", "espana"},
      {"punctuation and runs of spaces", "¡Costa--Rica!\t\n", "costa rica"},
      {"digits stay", "Isla 10", "isla 10"},
      {"sharp s becomes ss", "Straße", "strasse"},
      {"o with stroke stays", "Øresund", "øresund"},
      {"l with stroke stays, the acute goes", "Łódź", "łodz"},
      {"d with stroke stays", "Đà Nẵng", "đa nang"},
      {"punctuation only", "¿?¡!...", ""},
      {"spaces only", "   ", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(DineroDePaises::normalizar(c.texto), c.forma) << c.que;
}

// A lower score is a better match: 0 for a whole name, 1 for the beginning of a name, 2 for the
// beginning of a later word in a name, 3 for a currency's code or a word of its name. No value
// means no match.
TEST(DineroDePaises, ScoreOfARow) {
  struct Caso {
    const char* que;
    const char* pais;
    const char* consulta;  // already in normal form
    std::optional<std::int64_t> puntos;
  };
  // Currencies count only from three letters on: "eur" finds ES with 3, but "eu" finds nothing
  // there. When several rules apply the lowest score wins, so "cos" gives CR 1 through Costa Rica
  // and not 3 through costarricense. In the Indian row the first letter carries a vowel sign, and
  // a match must not end between the two.
  const Caso casos[] = {
      {"the Spanish name", "ES", "espana", 0},
      {"another name", "NZ", "aotearoa", 0},
      {"another name of two words", "US", "ee uu", 0},
      {"the beginning of the name", "ES", "esp", 1},
      {"the beginning of another name", "NZ", "new z", 1},
      {"the beginning of a later word", "NZ", "zelan", 2},
      {"a later word of another name", "US", "uu", 2},
      {"a currency code of three letters", "ES", "eur", 3},
      {"the beginning of a word of the currency's name", "CR", "colon", 3},
      {"three letters of that word", "CR", "cos", 1},  // the name wins over the currency
      {"a later word of the currency's name", "NZ", "neozel", 3},
      {"the second currency", "PA", "dolar", 3},
      {"two letters matching only a currency", "ES", "eu", std::nullopt},
      {"one letter matching only a currency", "CR", "c", 1},
      {"two letters of the currency's name", "PA", "do", std::nullopt},
      {"a currency without a name, by its code", "ZQ", "zzz", 3},
      {"a currency without a name, two letters", "ZQ", "zz", std::nullopt},
      {"nothing in common", "ES", "japon", std::nullopt},
      {"a name longer than the query's word is no equality", "ES", "espanas", std::nullopt},
      {"half a character is no beginning", "IN", "भ", std::nullopt},
      {"a whole character is", "IN", "भा", 1},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tabla().puntos(fila(c.pais), c.consulta), c.puntos) << c.que;
    // A copy of the row (not the table's own) scores the same.
    const PaisConDinero copia = fila(c.pais);
    // The score must follow from the row's contents, not from its address inside the table.
    EXPECT_EQ(tabla().puntos(copia, c.consulta), c.puntos) << c.que << " (a copy)";
  }
}

// Results sort by score, then by the normal form of the Spanish name, then by position in the
// table.
TEST(DineroDePaises, SearchOrdersByScoreThenNameThenTableOrder) {
  struct Caso {
    const char* que;
    const char* texto;
    std::vector<std::string> codigos;
  };
  // "costa" puts CR first with score 1, ahead of AR with score 3, although Arrecife sorts earlier;
  // "col" scores 3 for both, so the name decides and AR leads. "nandu" equals both N1 and N2 once
  // normalised, which leaves only the table order to separate them.
  const Caso casos[] = {
      {"empty", "", {}},
      {"spaces only", "    ", {}},
      {"punctuation only", "¡¿-.,!", {}},
      {"case, accents and punctuation ignored", "¡ESPAÑA!", {"ES"}},
      {"an equal name before names that begin with it", "nandu", {"N1", "N2"}},
      {"equal names keep table order", "ÑANDÚ", {"N1", "N2"}},
      {"ties by the Spanish name, whatever the other names", "zorro", {"AA", "BB"}},
      {"beginnings before later words", "e", {"ES", "US"}},
      {"found by a currency's name, in order of their names", "dol", {"US", "NZ", "PA"}},
      {"a name before a currency, whatever the names", "costa", {"CR", "AR"}},
      {"the same currency in two rows", "col", {"AR", "CR"}},
      {"a code in capitals finds every country using it", "USD", {"US", "PA"}},
      {"two letters of a code find nothing", "us", {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(codigos(tabla().buscar(c.texto)), c.codigos) << c.que;
}

// All twelve rows begin with the query and score 1, so the limit alone decides that I8 and I9 are
// missing.
TEST(DineroDePaises, SearchGivesAtMostTenRows) {
  TablaDeDinero::Fichero f;
  // Inserted from 12 down to 1, so that a result left in table order would not pass.
  for (int i = 12; i >= 1; --i) f.paises.push_back({"I" + std::to_string(i), "Isla " + std::to_string(i), {}, {}});
  const TablaDeDinero t(std::move(f));
  // Code point order of the normal forms: "isla 1" < "isla 10" < "isla 11" < "isla 12" < "isla 2".
  EXPECT_EQ(codigos(t.buscar("isla")),
            (std::vector<std::string>{"I1", "I10", "I11", "I12", "I2", "I3", "I4", "I5", "I6", "I7"}));
}

// Codes are accepted in any case. The label is the code in capitals, a separator and the name with
// its first letter raised; without a name, both name and label fall back to the code, so "zzz"
// gives "ZZZ". A stored null and a missing key both mean no flag.
TEST(DineroDePaises, NamesLabelsAndFlagsOfCurrencies) {
  struct Caso {
    const char* codigo;
    const char* nombre;
    const char* etiqueta;
    std::optional<std::string> bandera;
  };
  const Caso casos[] = {
      {"eur", "euro", "EUR · Euro", "eu"},
      {"Usd", "dólar estadounidense", "USD · Dólar estadounidense", "us"},
      {"PAB", "balboa panameño", "PAB · Balboa panameño", std::nullopt},  // stored null
      {"crc", "colón costarricense", "CRC · Colón costarricense", std::nullopt},  // no key
      {"zzz", "ZZZ", "ZZZ", std::nullopt},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tabla().nombre(c.codigo), c.nombre) << c.codigo;
    EXPECT_EQ(tabla().etiqueta(c.codigo), c.etiqueta) << c.codigo;
    EXPECT_EQ(tabla().bandera(c.codigo), c.bandera) << c.codigo;
  }
}

// Most codes are simply lowered, but EA borrows the flag of Spain and AC and TA that of Saint
// Helena. An empty code stays empty.
TEST(DineroDePaises, FlagsOfCountries) {
  const std::pair<const char*, const char*> casos[] = {
      {"EA", "es"}, {"ea", "es"}, {"AC", "sh"}, {"ta", "sh"}, {"FR", "fr"}, {"sh", "sh"}, {"", ""},
  };
  for (const auto& [pais, bandera] : casos) EXPECT_EQ(DineroDePaises::banderaDePais(pais), bandera) << pais;
}

// Spanish locales show the stored name, and others show the locale's own name for the region. The
// stored name here is deliberately not the usual Spanish one for DE, so its source is
// recognisable. QQ has no name in the locale data and falls back to the stored one.
TEST(DineroDePaises, VisibleNameUnderTheLocale) {
  const PaisConDinero propio{"DE", "Nombre propio", {}, {"EUR"}};
  EXPECT_EQ(propio.nombreVisible("es_ES"), "Nombre propio");
  EXPECT_EQ(propio.nombreVisible("es_MX"), "Nombre propio");
  EXPECT_EQ(propio.nombreVisible("en_US"), "Germany");
  EXPECT_EQ(propio.nombreVisible("de_DE"), "Deutschland");
  EXPECT_EQ((PaisConDinero{"QQ", "Sin nombre", {}, {}}.nombreVisible("en_US")), "Sin nombre");
}

TEST(DineroDePaises, RowCodingEqualityAndHash) {
  const PaisConDinero es = fila("ES");
  // The literal text fixes the key names and their order, which the round trip below cannot do.
  EXPECT_EQ(plataforma::json::codificar(es),
            R"({"codigo":"ES","nombre":"España","otrosNombres":["Spain"],"monedas":["EUR"]})");
  EXPECT_EQ(plataforma::json::decodificar<PaisConDinero>(plataforma::json::codificar(es)), es);
  EXPECT_EQ(es.id(), "ES");
  PaisConDinero otro = es;
  // Code and names stay the same and only the currency list grows, so equality must look beyond
  // the id.
  otro.monedas = {"EUR", "EUR"};
  EXPECT_NE(otro, es);
  // Two equal copies of ES collapse into one and the changed row stays separate, which needs hash
  // and equality to agree.
  EXPECT_EQ(std::unordered_set<PaisConDinero>({es, otro, fila("ES")}).size(), 2u);
}

// The three top-level parts and both lists of a row are required, even when a list is empty.
TEST(DineroDePaises, DocumentsAreReadStrictly) {
  const Json base = Json::parse(R"({"paises": [{"codigo": "ES", "nombre": "España", "otrosNombres": [],
      "monedas": ["EUR"]}], "nombresDeMoneda": {"EUR": "euro"}, "banderaDeMoneda": {"EUR": "eu", "XAF": null}})");
  using Caso = pruebas::viaje::CasoDeLectura<TablaDeDinero::Fichero>;
  // Null has two meanings here: in banderaDeMoneda it is a legal "no flag", while in
  // nombresDeMoneda it is a type error.
  const Caso casos[] = {
      {"sound", [](Json&) {}, std::nullopt,
       [](const TablaDeDinero::Fichero& f) {
         // Using at() demands that the XAF key survive with an empty value; a reader that dropped
         // null entries would make it throw.
         return f.paises.size() == 1 && f.banderaDeMoneda.at("XAF") == std::nullopt;
       }},
      {"no rows", [](Json& j) { j.erase("paises"); }, ErrorJSON::faltaClave},
      {"no currency names", [](Json& j) { j.erase("nombresDeMoneda"); }, ErrorJSON::faltaClave},
      {"no flags", [](Json& j) { j.erase("banderaDeMoneda"); }, ErrorJSON::faltaClave},
      {"a row without its other names", [](Json& j) { j["paises"][0].erase("otrosNombres"); }, ErrorJSON::faltaClave},
      {"a row without currencies", [](Json& j) { j["paises"][0].erase("monedas"); }, ErrorJSON::faltaClave},
      {"a number for a name", [](Json& j) { j["paises"][0]["nombre"] = 5; }, ErrorJSON::tipoEquivocado},
      {"a text for a list", [](Json& j) { j["paises"][0]["monedas"] = "EUR"; }, ErrorJSON::tipoEquivocado},
      {"a number for a currency name", [](Json& j) { j["nombresDeMoneda"]["EUR"] = 1; }, ErrorJSON::tipoEquivocado},
      {"a null currency name", [](Json& j) { j["nombresDeMoneda"]["EUR"] = nullptr; }, ErrorJSON::tipoEquivocado},
      {"a number for a flag", [](Json& j) { j["banderaDeMoneda"]["EUR"] = 2; }, ErrorJSON::tipoEquivocado},
      {"a list for the rows", [](Json& j) { j["paises"] = Json::object(); }, ErrorJSON::tipoEquivocado},
  };
  pruebas::viaje::comprobarLecturas<TablaDeDinero::Fichero>(base, casos);
}

// The shipped table: it decodes, and its three parts agree.
TEST(DineroDePaises, ShippedTableIsWhole) {
  const auto& f = DineroDePaises::fichero();
  // Guards against an empty or cut-down table, with which the loops below would pass without
  // checking much.
  ASSERT_GT(f.paises.size(), 200u);
  const std::regex region("[A-Z]{2}"), moneda("[A-Z]{3}");
  std::set<std::string> vistos, usadas;
  for (const PaisConDinero& p : f.paises) {
    SCOPED_TRACE(p.codigo);
    EXPECT_TRUE(std::regex_match(p.codigo, region));
    // insert reports false in its second member when the code was already there, which is how a
    // repeated country is found.
    EXPECT_TRUE(vistos.insert(p.codigo).second) << "repeated";
    EXPECT_FALSE(p.nombre.empty());
    for (const std::string& m : p.monedas) {
      EXPECT_TRUE(std::regex_match(m, moneda)) << m;
      EXPECT_TRUE(f.nombresDeMoneda.contains(m)) << m << " has no name";
      // Collects the currencies that some country uses, the reference for the set comparisons
      // after the loop.
      usadas.insert(m);
    }
  }
  std::set<std::string> conNombre, conBandera;
  for (const auto& [c, n] : f.nombresDeMoneda) conNombre.insert(c);
  for (const auto& [c, b] : f.banderaDeMoneda) conBandera.insert(c);
  // Equality works both ways: a used currency without an entry fails, and so does an entry for a
  // currency that no country uses. The same holds for the flags, where a null entry still counts
  // as a key.
  EXPECT_EQ(conNombre, usadas);
  EXPECT_EQ(conBandera, usadas);
  // The receipt reader reads exactly these codes.
  const auto& delTique = sirel::LectorDeTique::codigos();
  // Adding or dropping a currency in the table therefore also requires the receipt reader's codes
  // to change.
  EXPECT_EQ(std::set<std::string>(delTique.begin(), delTique.end()), usadas);
}

// The search looks only at the rows its word index offers: the same rows, in the same order,
// as scoring every row of the shipped table.
TEST(DineroDePaises, SearchAgreesWithScoringEveryRow) {
  const auto& filas = DineroDePaises::paises();
  std::vector<std::string> consultas = {"a", "e", "is", "isl", "eur", "usd", "dolar", "franco", "r", "de", "sur",
                                        "ja", "日", "भा", "ø", "rep", "republica", "o", "st", "saint"};
  // Takes every seventh row to keep the run short, with its Spanish name and its last other name.
  // A row without other names contributes an empty text, which adds no queries.
  for (std::size_t i = 0; i < filas.size(); i += 7)
    for (const std::string& n : std::vector<std::string>{filas[i].nombre, filas[i].otrosNombres.empty() ? "" : filas[i].otrosNombres.back()}) {
      const std::string forma = DineroDePaises::normalizar(n);
      // Adds every beginning of the name, as if it were being typed: "peru" would give "p", "pe",
      // "per" and "peru". Cutting at the end of a character keeps multi-byte letters whole.
      for (const auto& r : plataforma::texto::caracteres(forma)) consultas.push_back(forma.substr(0, r.fin));
    }
  for (const std::string& q : consultas) {
    std::vector<std::pair<std::int64_t, std::size_t>> todos;
    const std::string forma = DineroDePaises::normalizar(q);
    // The slow reference: scores all rows without the index and keeps each row's position next to
    // its score.
    for (std::size_t i = 0; i < filas.size(); ++i)
      if (const auto p = DineroDePaises::puntos(filas[i], forma)) todos.push_back({*p, i});
    // The pairs arrive in table order and a stable sort keeps it for rows equal in score and name,
    // which is the last tie rule of the search.
    std::stable_sort(todos.begin(), todos.end(), [&](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return DineroDePaises::normalizar(filas[a.second].nombre) < DineroDePaises::normalizar(filas[b.second].nombre);
    });
    std::vector<std::string> esperados;
    // Applies the same limit of ten rows as the search.
    for (std::size_t k = 0; k < todos.size() && k < 10; ++k) esperados.push_back(filas[todos[k].second].codigo);
    EXPECT_EQ(codigos(DineroDePaises::buscar(q)), esperados) << q;
  }
}

TEST(DineroDePaises, ShippedTableAnswers) {
  EXPECT_EQ(DineroDePaises::nombre("eur"), "euro");
  EXPECT_EQ(DineroDePaises::etiqueta("eur"), "EUR · Euro");
  EXPECT_EQ(DineroDePaises::banderaDeMoneda("EUR"), "eu");
  EXPECT_EQ(DineroDePaises::banderaDeMoneda("usd"), "us");
  EXPECT_EQ(DineroDePaises::banderaDeMoneda("XAF"), std::nullopt);  // many home countries
  EXPECT_EQ(DineroDePaises::nombre("qqq"), "QQQ");
  const auto japon = DineroDePaises::buscar("Japon");
  // Needed before front(), which is undefined on an empty list.
  ASSERT_FALSE(japon.empty());
  EXPECT_EQ(japon.front().codigo, "JP");
  EXPECT_EQ(japon.front().monedas, std::vector<std::string>{"JPY"});
  const auto alemania = DineroDePaises::buscar("deutschland");
  ASSERT_FALSE(alemania.empty());
  EXPECT_EQ(alemania.front().codigo, "DE");
  // Only membership is checked, because a search by currency may list other countries before JP.
  const auto yenes = codigos(DineroDePaises::buscar("jpy"));
  EXPECT_NE(std::find(yenes.begin(), yenes.end(), "JP"), yenes.end());
  EXPECT_EQ(DineroDePaises::buscar("¿?").size(), 0u);
  EXPECT_EQ(DineroDePaises::puntos(DineroDePaises::paises().front(), "zzzzzz"), std::nullopt);
}

// The money of the table's day: the currencies that replaced withdrawn ones lead their rows, no
// withdrawn code is left, and every currency of the table can get a rate.
TEST(DineroDePaises, ShippedTableIsCurrent) {
  // Gives a copy of a country's currencies. ADD_FAILURE is used because FAIL returns without a
  // value and cannot stand in a function that returns one; the empty list then stops the caller at
  // its ASSERT_FALSE.
  const auto monedas = [](const char* codigo) {
    for (const PaisConDinero& p : DineroDePaises::paises())
      if (p.codigo == codigo) return p.monedas;
    ADD_FAILURE() << "no row " << codigo;
    return std::vector<std::string>{};
  };
  // The first currency of a row is its main one, so the order inside monedas matters and not only
  // its contents.
  const std::pair<const char*, const char*> principales[] = {{"BG", "EUR"}, {"CW", "XCG"}, {"SX", "XCG"}, {"ZW", "ZWG"}};
  for (const auto& [pais, moneda] : principales) {
    const auto suyas = monedas(pais);
    ASSERT_FALSE(suyas.empty()) << pais;
    EXPECT_EQ(suyas.front(), moneda) << pais;
  }
  const auto& retiradas = sirel::OtrasMonedas::retiradas();
  // Makes sure the withdrawn list really holds known codes; with an empty list the checks below
  // would pass without proving anything.
  for (const char* c : {"ANG", "BGN", "CUC", "HRK", "SLL"}) ASSERT_TRUE(retiradas.contains(c)) << c;
  const auto lista = plataforma::texto::codigosDeMoneda();
  const std::set<std::string> enUso(lista.begin(), lista.end());
  for (const PaisConDinero& p : DineroDePaises::paises()) {
    for (const std::string& m : p.monedas) {
      EXPECT_FALSE(retiradas.contains(m)) << p.codigo << " still carries " << m;
      EXPECT_TRUE(enUso.contains(m)) << p.codigo << ": " << m << " is not among the codes in use";
    }
  }
  // The two lists must not overlap, or a currency would count as both withdrawn and in use.
  for (const std::string& r : retiradas) EXPECT_FALSE(enUso.contains(r)) << r;
}

#ifdef SIREL_HERRAMIENTA_DINERO
// The generator's folder comes from the build through this macro and must be a string literal.
const char* const kHerramienta = SIREL_HERRAMIENTA_DINERO;
#else
const char* const kHerramienta = "";
#endif

// Regenerates the table and the list of codes into a temporary folder and compares them byte for
// byte with what is shipped, so a hand edit of either output fails here.
TEST(DineroDePaises, TheGeneratorGivesTheShippedBytes) {
  pruebas::CarpetaTemporal carpeta;
  // These two paths hide the helper functions tabla() and codigos() for the rest of the test.
  const std::string tabla = (carpeta / "dinero.json").string(), codigos = (carpeta / "Monedas.cpp").string();
  // The paths are put in single quotes for the shell, and the generator's error output is
  // discarded. When the run gives no result the test is skipped, not failed.
  if (!pruebas::conNode(kHerramienta, "cldr-core", "generar.js",
                        "--salida '" + tabla + "' --monedas '" + codigos + "' 2>/dev/null")) {
    GTEST_SKIP() << "node or the packages of herramientas/dinero are not installed";
  }
  const std::optional<std::string_view> incrustado = sirel::recursos::incrustado("dinero");
  ASSERT_TRUE(incrustado);
  const auto bytes = pruebas::leer(tabla);
  // Compared inside EXPECT_TRUE so that a difference does not print both whole tables.
  EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == *incrustado)
      << "herramientas/dinero/generar.js no longer writes the shipped table";
  // The shipped source is found relative to the generator's folder, two levels up, so moving
  // either one breaks this path.
  const std::filesystem::path fuente = std::filesystem::path(kHerramienta) / ".." / ".." / "Plataforma" / "texto" / "Monedas.cpp";
  EXPECT_TRUE(pruebas::leer(codigos) == pruebas::leer(fuente))
      << "herramientas/dinero/generar.js no longer writes the shipped codes in use";
}

}  // namespace
