/*
 * Checks a day's table of rates per euro: its JSON form, the strict reading of that form, its age
 * in days and the Spanish texts made from its date. Rates are built from decimal text and compared
 * as decimals, so a digit lost in writing or reading makes a test fail. The reading cases start
 * from one well-formed document and change it a little. The date is held as plain text, so the age
 * and text tests also feed it malformed dates and fix what comes out.
 */
#include "SirelNucleo/Viaje/CambiosDelDia.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Iso8601.h"
#include "LecturaEstricta.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::decimal::Decimal;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;
using plataforma::tiempo::Fecha;
namespace json = plataforma::json;

// Takes the literal as text, so that 1.0921 does not pass through a double first.
Decimal d(const char* t) { return Decimal::desdeJSON(t); }
Fecha utc(const char* iso) { return plataforma::tiempo::fechaDesdeISO8601(iso).value(); }

// Three of the five codes are credited to the second source, which is dated a day earlier than the
// table itself.
CambiosDelDia ejemplo() {
  return CambiosDelDia{"2024-01-05",
                       {{"USD", d("1.0921")},
                        {"JPY", d("161.5")},
                        {"XAG", d("0.000013651269")},
                        // More digits than a double holds, and a power no double holds exactly.
                        {"ZZZ", d("123456789012345678.123456789012345678")},
                        {"YYY", d("1e-30")}},
                       OtraFuenteDeCambio{"2024-01-04", {"XAG", "YYY", "ZZZ"}}};
}

TEST(CambiosDelDia, StoredFormKeepsEveryDigitAndLeavesOutAnAbsentSource) {
  const CambiosDelDia c = ejemplo();
  const std::string texto = json::codificar(c);
  EXPECT_NE(texto.find("\"USD\":1.0921"), std::string::npos) << texto;  // a number, not a text
  EXPECT_NE(texto.find("\"ZZZ\":123456789012345678.123456789012345678"), std::string::npos) << texto;
  EXPECT_NE(texto.find("\"otraFuente\":{\"fecha\":\"2024-01-04\",\"codigos\":[\"XAG\",\"YYY\",\"ZZZ\"]}"),
            std::string::npos)
      << texto;
  // The searches above catch digits lost in writing. This round trip catches digits lost in
  // reading, because c was built straight from decimal text.
  EXPECT_EQ(json::decodificar<CambiosDelDia>(texto), c);

  CambiosDelDia sinOtra = c;
  sinOtra.otraFuente.reset();
  const std::string sinTexto = json::codificar(sinOtra);
  // An absent source leaves no key at all, not a null, and a text without the key must read back
  // as absent.
  EXPECT_EQ(sinTexto.find("otraFuente"), std::string::npos) << sinTexto;
  EXPECT_EQ(json::decodificar<CambiosDelDia>(sinTexto), sinOtra);

  // Equality compares the codes in order.
  CambiosDelDia otroOrden = c;
  otroOrden.otraFuente->codigos = {"ZZZ", "YYY", "XAG"};
  EXPECT_NE(otroOrden, c);
}

TEST(CambiosDelDia, ReadingIsStrictAndRefusesRatesThatAreNotAboveZero) {
  using pruebas::viaje::CasoDeLectura;
  const Json base = Json::parse(R"({"fecha":"2024-01-05","porEuro":{"USD":1.0921,"JPY":161.5},
                                    "otraFuente":{"fecha":"2024-01-04","codigos":["ISK"]}})");
  // A row holds a name, an edit of the document, the expected error and, where reading succeeds, a
  // check of the value. nullopt as the error means that the reading must succeed. A zero rate has
  // the right JSON type, so it fails as an invalid value and not as a wrong type. The rule binds
  // the rates present: an empty porEuro is accepted.
  const CasoDeLectura<CambiosDelDia> casos[] = {
      {"as written", [](Json&) {}, std::nullopt,
       [](const CambiosDelDia& c) { return c.porEuro.at("USD") == d("1.0921") && c.otraFuente->codigos.size() == 1; }},
      {"without porEuro", [](Json& j) { j.erase("porEuro"); }, ErrorJSON::faltaClave},
      {"without fecha", [](Json& j) { j.erase("fecha"); }, ErrorJSON::faltaClave},
      {"a rate as text", [](Json& j) { j["porEuro"]["USD"] = "1.0921"; }, ErrorJSON::tipoEquivocado},
      {"porEuro as a list", [](Json& j) { j["porEuro"] = Json::array(); }, ErrorJSON::tipoEquivocado},
      {"a zero rate", [](Json& j) { j["porEuro"]["USD"] = 0; }, ErrorJSON::valorNoValido},
      {"a negative rate", [](Json& j) { j["porEuro"]["JPY"] = -161.5; }, ErrorJSON::valorNoValido},
      {"otraFuente without codigos", [](Json& j) { j["otraFuente"].erase("codigos"); }, ErrorJSON::faltaClave},
      {"otraFuente null", [](Json& j) { j["otraFuente"] = nullptr; }, std::nullopt,
       [](const CambiosDelDia& c) { return !c.otraFuente; }},
      {"no rates at all", [](Json& j) { j["porEuro"] = Json::object(); }, std::nullopt,
       [](const CambiosDelDia& c) { return c.porEuro.empty(); }},
  };
  pruebas::viaje::comprobarLecturas(base, casos);
}

// The age is a difference of calendar dates, not of elapsed hours. Madrid is one hour ahead of UTC
// in January, so 22:59Z on the 5th is still the 5th there (0 days), while 23:30Z is 00:30 on the
// 6th (1 day).
TEST(CambiosDelDia, AgeCountsCalendarDaysInMadrid) {
  struct Caso {
    const char* que;
    const char* fecha;
    const char* ahora;  // UTC
    std::int64_t dias;
  };
  // From midnight on 30 March to midnight on 1 April 2024 Madrid counts 47 hours, so whole periods
  // of 24 hours would give 1 and not 2. Pieces that are not integers are dropped, and exactly
  // three integers must remain: "2024-01-05-x" reads, "2024-01-05-07" does not. An unreadable date
  // gives 0, the same answer as a table from today.
  const Caso casos[] = {
      {"the same day, 23:59 in Madrid", "2024-01-05", "2024-01-05T22:59:00Z", 0},
      {"00:30 in Madrid is already the next day", "2024-01-05", "2024-01-05T23:30:00Z", 1},
      {"three days on", "2024-01-05", "2024-01-08T09:00:00Z", 3},
      {"a later day is negative", "2024-01-07", "2024-01-05T12:00:00Z", -2},
      {"across the spring clock change", "2024-03-30", "2024-04-01T08:00:00Z", 2},
      {"empty pieces are skipped", "2024--01--05", "2024-01-08T09:00:00Z", 3},
      {"a plus sign reads", "+2024-01-05", "2024-01-08T09:00:00Z", 3},
      {"a word after the day is skipped", "2024-01-05-x", "2024-01-08T09:00:00Z", 3},
      {"month 13 carries over", "2024-13-01", "2025-01-02T12:00:00Z", 1},
      {"year and month only", "2024-01", "2024-01-08T09:00:00Z", 0},
      {"words", "año-mes-día", "2024-01-08T09:00:00Z", 0},
      {"four integers", "2024-01-05-07", "2024-01-08T09:00:00Z", 0},
      {"a year beyond an int", "99999999999-01-05", "2024-01-08T09:00:00Z", 0},
      {"a year beyond 64 bits is no integer", "99999999999999999999-01-05", "2024-01-08T09:00:00Z", 0},
      {"a year beyond the calendar", "2000000000-01-05", "2024-01-08T09:00:00Z", 0},
      {"empty", "", "2024-01-08T09:00:00Z", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const CambiosDelDia cambios{c.fecha, {}, std::nullopt};
    EXPECT_EQ(cambios.diasDeAntiguedad(utc(c.ahora)), c.dias);
  }
}

// The text is cut at the hyphens and empty pieces are dropped. Exactly three pieces are reversed
// and joined with slashes; with another number the text comes back untouched. The pieces need not
// be numbers ("a-b-c" gives "c/b/a") and get no padding ("2024-1-5" gives "5/1/2024").
TEST(CambiosDelDia, LegibleTurnsThePiecesAroundAsWritten) {
  const std::pair<const char*, const char*> casos[] = {
      {"2024-01-05", "05/01/2024"}, {"2024-1-5", "5/1/2024"}, {"--2024--01--05", "05/01/2024"},
      {"2024-01", "2024-01"},       {"x", "x"},               {"", ""},
      {"a-b-c", "c/b/a"},           {"2024-01-05-07", "2024-01-05-07"},
  };
  for (const auto& [fecha, esperado] : casos) EXPECT_EQ(CambiosDelDia::legible(fecha), esperado) << fecha;
}

TEST(CambiosDelDia, SourceLineNamesTheSecondSourceOnlyWhenItAddedCodes) {
  CambiosDelDia c{"2024-01-05", {{"USD", d("1.0921")}}, OtraFuenteDeCambio{"2024-01-04", {"ISK"}}};
  EXPECT_EQ(c.textoDelCambio(),
            "Cambio del día 05/01/2024 (Banco Central Europeo); las que no publica el BCE, del 04/01/2024 "
            "(currency-api, dominio público)");
  // The source is still present here, with its date, but without codes. The second clause depends
  // on the codes, so the line must equal the one for no source at all.
  c.otraFuente->codigos.clear();
  EXPECT_EQ(c.textoDelCambio(), "Cambio del día 05/01/2024 (Banco Central Europeo)");
  c.otraFuente.reset();
  EXPECT_EQ(c.textoDelCambio(), "Cambio del día 05/01/2024 (Banco Central Europeo)");
}

}  // namespace
