/*
 * Feeds recorded-style tide replies to the reader and checks which high and low waters come out,
 * along with the key, address, credit, page and height text that go with them. One builder makes a
 * good reply, and a helper turns it into bytes and reads it at a fixed instant in Madrid's zone,
 * so the JSON parsing is exercised too. Tests that need a bad or unusual reply alter a fresh copy
 * of that good one. The clock is always passed in, so results do not depend on the day the tests
 * run.
 */
#include "SirelNucleo/Viaje/Tiempo/Mareas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Funciones/Madrid.h"

namespace {

using namespace sirel;
using plataforma::tiempo::Fecha;
using Doc = nlohmann::json;

// value() throws on text that does not parse, so a mistyped instant stops the run instead of
// quietly shifting an expectation.
Fecha en(const char* iso) { return plataforma::tiempo::fechaDesdeISO8601(iso).value(); }

// 2024-03-10 11:00 in Madrid (CET): today began at 2024-03-09T23:00Z and the day after
// tomorrow begins at 2024-03-11T23:00Z.
const Fecha kAhora = en("2024-03-10T10:00:00Z");

// A reply of the recorded shape: a station 3.2 km away, heights in metres, commercial use
// allowed, and the given timeline.
Doc respuesta(const std::vector<std::pair<std::string, double>>& puntos) {
  // Starts as an explicit array because a default Doc is null, and an empty list of points would
  // then be sent as null instead of [].
  Doc linea = Doc::array();
  // Three pairs that each begin with a string become one JSON object with three members.
  for (const auto& [hora, nivel] : puntos) linea.push_back({{"time", hora}, {"level", nivel}, {"type", "prediction"}});
  // The notes carry a quoted name for the credit to be taken from, and "extra" shows that an
  // unknown member does not stop the reading.
  return {{"datum", "LAT"},
          {"units", "meters"},
          {"distance", 3.2},
          {"station",
           {{"name", "A Coruña"},
            {"id", "ticon-123"},
            {"license", {{"commercial_use", true}, {"notes", "Harmonic constants: credit \"IEO (Spain)\"; see source."}}}}},
          {"timeline", linea},
          {"extra", {{"ignored", true}}}};
}

// The first and last points lie outside the two days but are needed as neighbours: without the one
// at 21:00Z, the high water at 23:00Z would come first and could not be an extreme. The 9.0 would
// show up if its point were kept, since between 0.5 and 3.0 it would be a maximum and would hide
// the real one at 11:00Z.
const std::vector<std::pair<std::string, double>> kDiaNormal = {
    {"2024-03-09T21:00:00Z", 1.0},
    {"2024-03-09T23:00:00Z", 2.0},      // high water exactly at the start of today: kept
    {"2024-03-10T05:00:00Z", 0.5},      // low water
    {"no es una hora", 9.0},            // dropped before the extremes are sought
    {"2024-03-10T11:00:00.250Z", 3.0},  // high water, with a fraction of a second
    {"2024-03-10T17:00:00Z", 0.2},      // low water
    {"2024-03-11T23:00:00Z", 2.5},      // high water at the start of the day after tomorrow: not kept
    {"2024-03-12T03:00:00Z", 1.0},
};

std::optional<MareasDelSitio> leer(const Doc& d, Fecha ahora = kAhora) {
  return Mareas::leer(plataforma::base::bytesDe(d.dump()), ahora, zonaMadrid());
}

// The result holds indices into the list as it was given, not into the cleaned one. In {1, nan, 3,
// 2} the cleaned levels are {1, 3, 2} with the peak second, yet 2 is expected, the place of the 3
// in the input. A caller can therefore use an index directly to find the matching time.
TEST(Mareas, ExtremesAreInteriorLocalMaximaAndMinimaOfTheFiniteLevels) {
  const double nan = std::nan("");
  struct Caso {
    const char* nombre;
    std::vector<double> niveles;
    // High waters first, then low waters.
    Mareas::Extremos esperado;
  };
  // Equal neighbours count as one level, so {1, 1, 1, 2} shrinks to two levels and has no interior
  // point, while {3, 1, 1, 1, 3} shrinks to three and reports its low at index 1.
  const Caso casos[] = {
      {"a plateau counts at its first point", {1, 2, 2, 1}, {{1}, {}}},
      {"not-a-number is skipped, not a neighbour", {1, nan, 3, 2}, {{2}, {}}},
      {"rising throughout", {1, 2, 3, 4}, {{}, {}}},
      {"first and last are never extremes", {5, 1, 5}, {{}, {1}}},
      {"infinite skipped", {1, INFINITY, 2, 1}, {{2}, {}}},
      {"a low plateau", {3, 1, 1, 1, 3}, {{}, {1}}},
      {"alternating", {0, 2, 0, 2, 0}, {{1, 3}, {2}}},
      {"fewer than three after cleaning", {1, 1, 1, 2}, {{}, {}}},
      {"empty", {}, {{}, {}}},
  };
  for (const Caso& c : casos) EXPECT_EQ(Mareas::extremos(c.niveles), c.esperado) << c.nombre;
}

TEST(Mareas, ReadsTheHighAndLowWatersOfTodayAndTomorrow) {
  const auto m = leer(respuesta(kDiaNormal));
  // Stops the test here if the reply was refused, because the lines below dereference m.
  ASSERT_TRUE(m);
  EXPECT_EQ(m->estacion, "A Coruña");
  // Exact equality holds because the JSON text is written with enough digits to read back the same
  // double.
  EXPECT_EQ(m->distanciaKm, 3.2);
  EXPECT_EQ(m->nivelDeReferencia, "LAT");
  EXPECT_EQ(m->credito, "IEO (Spain)");
  // In time order, with true marking a high water. The quarter second must survive the reading, so
  // the third instant is not rounded to 11:00:00.
  const std::vector<MareaExtrema> esperados = {
      {en("2024-03-09T23:00:00Z"), 2.0, true},
      {en("2024-03-10T05:00:00Z"), 0.5, false},
      {en("2024-03-10T11:00:00Z").mas(0.25), 3.0, true},
      {en("2024-03-10T17:00:00Z"), 0.2, false},
  };
  EXPECT_EQ(m->extremos, esperados);
}

// One change is made to a reply that is otherwise accepted, so a refusal can only come from that
// change. The distance limit of 25 is inclusive. A time that is text but unreadable only loses its
// point, as the normal day shows, whereas a missing level or a member of the wrong type refuses
// the whole reply.
TEST(Mareas, RefusesRepliesItCannotVouchFor) {
  struct Caso {
    const char* nombre;
    std::function<void(Doc&)> cambio;
    bool vale;
  };
  const Caso casos[] = {
      {"as recorded", [](Doc&) {}, true},
      {"distance exactly 25", [](Doc& d) { d["distance"] = 25; }, true},
      {"no notes: no credit, still read", [](Doc& d) { d["station"]["license"].erase("notes"); }, true},
      {"distance 25.5", [](Doc& d) { d["distance"] = 25.5; }, false},
      {"heights in feet", [](Doc& d) { d["units"] = "feet"; }, false},
      {"no licence", [](Doc& d) { d["station"].erase("license"); }, false},
      {"commercial use false", [](Doc& d) { d["station"]["license"]["commercial_use"] = false; }, false},
      {"commercial use missing", [](Doc& d) { d["station"]["license"].erase("commercial_use"); }, false},
      {"commercial use as text", [](Doc& d) { d["station"]["license"]["commercial_use"] = "yes"; }, false},
      {"datum missing", [](Doc& d) { d.erase("datum"); }, false},
      {"distance null", [](Doc& d) { d["distance"] = nullptr; }, false},
      {"station without a name", [](Doc& d) { d["station"].erase("name"); }, false},
      {"a point without level", [](Doc& d) { d["timeline"][2].erase("level"); }, false},
      {"a level as text", [](Doc& d) { d["timeline"][2]["level"] = "0.5"; }, false},
      {"a time that is a number", [](Doc& d) { d["timeline"][2]["time"] = 5; }, false},
      {"timeline not a list", [](Doc& d) { d["timeline"] = Doc::object(); }, false},
      {"two readable points",
       [](Doc& d) {
         // Three points are sent, but "ayer" is dropped as unreadable and two remain, one fewer
         // than the reader needs.
         d["timeline"] = Doc::array({{{"time", "2024-03-10T01:00:00Z"}, {"level", 1}},
                                     {{"time", "2024-03-10T02:00:00Z"}, {"level", 2}},
                                     {{"time", "ayer"}, {"level", 1}}});
       },
       false},
      {"not an object", [](Doc& d) { d = Doc::array({d}); }, false},
  };
  for (const Caso& c : casos) {
    Doc d = respuesta(kDiaNormal);
    c.cambio(d);
    EXPECT_EQ(leer(d).has_value(), c.vale) << c.nombre;
  }
  // JSON cut off in the middle must give no value; an escaping exception would fail the test as
  // well.
  EXPECT_FALSE(Mareas::leer(plataforma::base::bytesDe("{\"datum\":"), kAhora, zonaMadrid()));

  // The table shows only that a reply without notes is accepted. This checks that its credit is
  // then absent, not an empty string.
  const auto sinNotas = [] {
    Doc d = respuesta(kDiaNormal);
    d["station"]["license"].erase("notes");
    return d;
  }();
  EXPECT_EQ(leer(sinNotas)->credito, std::nullopt);
}

// An empty list means the reply was good but nothing turned in the window, which callers can tell
// from no value at all, the sign of a refused reply. Three points are enough to be accepted, and
// with levels 1, 2, 1 the middle one is already a high water.
TEST(Mareas, AnAcceptedReplyWithoutExtremesInTheWindowGivesAnEmptyList) {
  const auto subiendo = leer(respuesta({{"2024-03-10T01:00:00Z", 1}, {"2024-03-10T02:00:00Z", 2}, {"2024-03-10T03:00:00Z", 3}}));
  ASSERT_TRUE(subiendo);
  EXPECT_TRUE(subiendo->extremos.empty());
  const auto tresConPico = leer(respuesta({{"2024-03-10T01:00:00Z", 1}, {"2024-03-10T02:00:00Z", 2}, {"2024-03-10T03:00:00Z", 1}}));
  ASSERT_TRUE(tresConPico);
  // The outer parentheses keep the commas inside the braces from being taken as separate macro
  // arguments.
  EXPECT_EQ(tresConPico->extremos, (std::vector<MareaExtrema>{{en("2024-03-10T02:00:00Z"), 2, true}}));
}

// The search is case-sensitive and needs both quotes. An empty pair of quotes does not end it: in
// the second row the search goes on to the next "credit" and finds Puertos del Estado.
TEST(Mareas, CreditIsTheFirstQuotedNameAfterTheWordCredit) {
  struct Caso {
    const char* notas;
    std::optional<std::string> credito;
  };
  const Caso casos[] = {
      {"credit \"NOAA\"", "NOAA"},
      {"Use with credit \"\" or credit \"Puertos del Estado\"", "Puertos del Estado"},
      {"Credit \"NOAA\"", std::nullopt},
      {"credit NOAA", std::nullopt},
      {"credit \"sin cerrar", std::nullopt},
      {"", std::nullopt},
  };
  for (const Caso& c : casos) {
    Doc d = respuesta(kDiaNormal);
    d["station"]["license"]["notes"] = c.notas;
    EXPECT_EQ(leer(d).value().credito, c.credito) << c.notas;
  }
}

// Only a bare host, with or without a port, gives a page. A path, query, fragment, user part or
// blank would change what the address means once the scheme and final slash are added, so each of
// them gives none.
TEST(Mareas, TheProvidersPageIsTheHomePageOfTheConfiguredHost) {
  const struct {
    const char* anfitrion;
    std::optional<std::string> pagina;
  } casos[] = {
      {"mareas.invalid", "https://mareas.invalid/"},
      {"127.0.0.1:8443", "https://127.0.0.1:8443/"},
      {"", std::nullopt},
      {"mareas.invalid/otra", std::nullopt},
      {"mareas.invalid?x=1", std::nullopt},
      {"mareas.invalid#x", std::nullopt},
      {"yo@mareas.invalid", std::nullopt},
      {"mareas invalid", std::nullopt},
  };
  for (const auto& c : casos) {
    const auto pagina = Mareas::pagina(c.anfitrion);
    // Both sides are compared as optional text; the explicit type lets the branch with a value and
    // the nullopt branch share one type.
    EXPECT_EQ(pagina ? std::optional<std::string>(pagina->texto()) : std::nullopt, c.pagina) << c.anfitrion;
  }
}

TEST(Mareas, TheWindowFollowsTheZonesCalendarOnAClockChangeDay) {
  // 31 March 2024, clocks go forward in Madrid: today began at 2024-03-30T23:00Z, the day
  // after tomorrow begins at 2024-04-01T22:00Z.
  const Fecha ahora = en("2024-03-31T12:00:00Z");
  // The request reaches beyond the two local days, from 3 hours before their start to 4 hours
  // after their end, so that an extreme near either edge has neighbours to be judged against.
  EXPECT_EQ(Mareas::direccion(43.36, -8.4, ahora, zonaMadrid(), "mareas.invalid").texto(),
            "https://mareas.invalid/tides/timeline?latitude=43.3600&longitude=-8.4000"
            "&start=2024-03-30T20:00:00Z&end=2024-04-02T02:00:00Z");
  EXPECT_EQ(Mareas::clave(43.36, -8.4, ahora, zonaMadrid()), "43.3600,-8.4000,2024-03-31");

  // The two days last 47 hours here. Adding a flat 48 to the start would put the end at 23:00Z and
  // wrongly keep the low water at 22:00Z. With the calendar's end at 22:00Z, itself excluded, only
  // the high water at 21:59Z stays.
  const auto m = leer(respuesta({{"2024-04-01T20:00:00Z", 1},
                                 {"2024-04-01T21:59:00Z", 2},
                                 {"2024-04-01T22:00:00Z", 1},
                                 {"2024-04-01T23:00:00Z", 2},
                                 {"2024-04-02T00:00:00Z", 1}}),
                      ahora);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->extremos, (std::vector<MareaExtrema>{{en("2024-04-01T21:59:00Z"), 2, true}}));
}

// Madrid is an hour ahead of UTC on this date, so 22:59:59Z is still the 9th and one second later
// is the 10th. The same instant keyed in UTC stays on the 9th, which shows that the date comes
// from the zone passed in.
TEST(Mareas, TheKeyChangesAtLocalMidnight) {
  EXPECT_EQ(Mareas::clave(1, 2, en("2024-03-09T22:59:59Z"), zonaMadrid()), "1.0000,2.0000,2024-03-09");
  EXPECT_EQ(Mareas::clave(1, 2, en("2024-03-09T23:00:00Z"), zonaMadrid()), "1.0000,2.0000,2024-03-10");
  EXPECT_EQ(Mareas::clave(1, 2, en("2024-03-09T23:00:00Z"), plataforma::tiempo::Zona::utc()), "1.0000,2.0000,2024-03-09");
}

// The fractions used are exact in binary, so the instants can be compared for equality. An offset
// is applied as well: 12:00:00.125+01:00 is 11:00:00.125Z. A dot without digits, a blank in place
// of the T and missing seconds are all refused.
TEST(Mareas, TimesReadWithOrWithoutAFraction) {
  EXPECT_EQ(Mareas::fecha("2024-03-10T11:00:00Z"), en("2024-03-10T11:00:00Z"));
  EXPECT_EQ(Mareas::fecha("2024-03-10T11:00:00.5Z"), en("2024-03-10T11:00:00Z").mas(0.5));
  EXPECT_EQ(Mareas::fecha("2024-03-10T12:00:00.125+01:00"), en("2024-03-10T11:00:00Z").mas(0.125));
  EXPECT_EQ(Mareas::fecha("2024-03-10T11:00:00.Z"), std::nullopt);
  EXPECT_EQ(Mareas::fecha("2024-03-10 11:00:00Z"), std::nullopt);
  EXPECT_EQ(Mareas::fecha("2024-03-10T11:00Z"), std::nullopt);
  EXPECT_EQ(Mareas::fecha(""), std::nullopt);
}

// The answer holds at most one high and one low water, the earliest of each kind not before the
// given instant, ordered by time whatever the input order. At 07:00 alta1 has passed, so baja1 at
// 12:00 comes before alta2 at 18:00.
TEST(Mareas, NextHighAndLowWater) {
  const MareaExtrema alta1{en("2024-03-10T06:00:00Z"), 3, true};
  const MareaExtrema baja1{en("2024-03-10T12:00:00Z"), 0.5, false};
  const MareaExtrema alta2{en("2024-03-10T18:00:00Z"), 2.9, true};
  const MareaExtrema baja0{en("2024-03-10T00:00:00Z"), 0.4, false};
  using Lista = std::vector<MareaExtrema>;
  EXPECT_EQ(Mareas::proximas({alta2, baja1, alta1, baja0}, en("2024-03-10T05:00:00Z")), (Lista{alta1, baja1}));
  EXPECT_EQ(Mareas::proximas({alta1, baja1, alta2}, en("2024-03-10T06:00:00Z")), (Lista{alta1, baja1})) << "at ahora counts";
  EXPECT_EQ(Mareas::proximas({alta1, baja1, alta2}, en("2024-03-10T07:00:00Z")), (Lista{baja1, alta2}));
  EXPECT_EQ(Mareas::proximas({alta2, alta1}, en("2024-03-10T05:00:00Z")), (Lista{alta1}));
  EXPECT_EQ(Mareas::proximas({alta1, baja1}, en("2024-03-11T00:00:00Z")), Lista{});
}

TEST(Mareas, HeightsWithTwoDecimalsAndADecimalComma) {
  struct Caso {
    double metros;
    const char* texto;
  };
  // A value that rounds to zero loses its minus sign, so -0.004 reads 0,00 m, while -0.35 keeps
  // it.
  const Caso casos[] = {{2.456, "2,46 m"}, {1.2, "1,20 m"}, {-0.35, "-0,35 m"}, {-0.004, "0,00 m"},
                        {0, "0,00 m"},     {-0.0, "0,00 m"}, {0.005, "0,01 m"},  {12, "12,00 m"}};
  for (const Caso& c : casos) EXPECT_EQ(Mareas::altura(c.metros), c.texto) << c.metros;
  EXPECT_EQ(Mareas::fuente, "Mareas: Open Waters · TICON-4 (CC BY 4.0)");
  EXPECT_EQ(Mareas::aviso, "Previsión calculada, no medida: no vale para navegar.");
}

}  // namespace
