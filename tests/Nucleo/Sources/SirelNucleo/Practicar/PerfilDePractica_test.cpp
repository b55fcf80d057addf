/*
 * Checks the learner's profile: levels and age bands with their stored names, the defaults, the
 * count of minutes per day and the JSON form. apuntar turns the time since the start of a session
 * into minutes, sumar adds minutes to the current day and drops old ones, and minutosHoy reads
 * that day back. All three depend on the day key, a calendar day in Madrid, so time zone and clock
 * change cases get tests of their own.
 */
#include "SirelNucleo/Practicar/PerfilDePractica.h"

#include <gtest/gtest.h>

#include <limits>

#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::json::ErrorJSON;
using plataforma::tiempo::Fecha;

constexpr double kDia = 86'400;
// 10 March 2026, 11:00 in Madrid (winter time).
constexpr Fecha kMarzo10 = Fecha::desdeUnix(1'773'136'800);

TEST(NivelMCER, RawValuesAndNames) {
  const std::pair<const char*, const char*> filas[] = {
      {"a1", "A1 · Empiezo"},          {"a2", "A2 · Lo básico"}, {"b1", "B1 · Me defiendo"},
      {"b2", "B2 · Hablo con soltura"}, {"c1", "C1 · Avanzado"},  {"c2", "C2 · Casi nativo"},
  };
  // Rows pair with levels by position, so both lists need the same order and size.
  ASSERT_EQ(std::size(filas), kNivelesMCER.size());
  for (std::size_t i = 0; i < kNivelesMCER.size(); ++i) {
    const NivelMCER nivel = kNivelesMCER[i];
    EXPECT_EQ(valorCrudo(nivel), filas[i].first);
    EXPECT_EQ(nombre(nivel), filas[i].second);
    EXPECT_EQ(nivelMCER(filas[i].first), nivel);
    EXPECT_EQ(plataforma::json::codificar(nivel), std::string("\"") + filas[i].first + "\"");
  }
  // Lookup takes the exact stored form: capitals, unknown levels and an empty text give no level
  // instead of a default one.
  for (const char* otro : {"A1", "a0", "c3", ""}) EXPECT_EQ(nivelMCER(otro), std::nullopt) << otro;
}

// The two flags part at one band: de14a17 is a minor but not under 14. Code that asks for one flag
// cannot use the other in its place.
TEST(FranjaDeEdad, RawValuesNamesAndFlags) {
  struct Fila {
    const char* crudo;
    const char* nombre;
    bool esMenor;
    bool menorDe14;
  } filas[] = {
      {"hasta9", "Hasta 9 años", true, true},
      {"de10a13", "De 10 a 13 años", true, true},
      {"de14a17", "De 14 a 17 años", true, false},
      {"adulto", "18 años o más", false, false},
  };
  ASSERT_EQ(std::size(filas), kFranjasDeEdad.size());
  for (std::size_t i = 0; i < kFranjasDeEdad.size(); ++i) {
    const FranjaDeEdad franja = kFranjasDeEdad[i];
    EXPECT_EQ(valorCrudo(franja), filas[i].crudo);
    EXPECT_EQ(nombre(franja), filas[i].nombre);
    EXPECT_EQ(esMenor(franja), filas[i].esMenor) << filas[i].crudo;
    EXPECT_EQ(menorDe14(franja), filas[i].menorDe14) << filas[i].crudo;
    EXPECT_EQ(franjaDeEdad(filas[i].crudo), franja);
  }
  EXPECT_EQ(franjaDeEdad("adulta"), std::nullopt);
}

TEST(PerfilDePractica, NewAndRestrictiveProfiles) {
  const PerfilDePractica nuevo;
  EXPECT_EQ(nuevo.idioma, (Idioma{"en-US", "Inglés"}));
  EXPECT_EQ(nuevo.idioma, Idiomas::ingles());
  EXPECT_EQ(nuevo.nivel, NivelMCER::a1);
  EXPECT_EQ(nuevo.franja, FranjaDeEdad::adulto);
  EXPECT_FALSE(nuevo.elegido);
  EXPECT_FALSE(nuevo.adultoPermiteIAExterna);
  EXPECT_TRUE(nuevo.minutosPorDia.empty());

  // The restrictive profile differs from a new one in two fields: the youngest band, and being
  // already marked as chosen.
  PerfilDePractica esperado;
  esperado.franja = FranjaDeEdad::hasta9;
  esperado.elegido = true;
  EXPECT_EQ(PerfilDePractica::restrictivo(), esperado);
  EXPECT_NE(PerfilDePractica::restrictivo(), nuevo);
}

TEST(PerfilDePractica, DayKeysAreMadridCalendarDaysWithoutPadding) {
  // The pairs sit on both sides of midnight in Madrid. In winter the day turns at 23:00 UTC, so
  // 23:30 UTC on the 5th is already the 6th; in summer it turns at 22:00 UTC, where one second
  // separates 30 June from 1 July.
  const std::pair<double, const char*> casos[] = {
      {1'772'884'800, "2026-3-7"},     // 7 March 2026, 12:00 UTC
      {1'799'191'800, "2027-1-6"},     // 5 January 2027, 23:30 UTC: already the 6th in Madrid
      {1'799'189'999, "2027-1-5"},     // 22:59:59 UTC: still the 5th
      {1'782'856'799, "2026-6-30"},    // 30 June 2026, 23:59:59 UTC+2
      {1'782'856'800, "2026-7-1"},     // midnight in Madrid, summer time
  };
  for (const auto& [unix, clave] : casos) EXPECT_EQ(claveDelDia(Fecha::desdeUnix(unix)), clave) << unix;
  // An instant that is not a number still gets a key, one that matches no real day.
  EXPECT_EQ(claveDelDia(Fecha{std::numeric_limits<double>::quiet_NaN()}), "0-0-0");
}

TEST(PerfilDePractica, SumarAddsToTodayAndKeepsTheLastSevenDays) {
  PerfilDePractica p;
  // A negative amount counts as zero, yet the entry for the day is still created.
  p.sumar(-5, kMarzo10);
  EXPECT_EQ(p.minutosPorDia, (std::map<std::string, std::int64_t>{{"2026-3-10", 0}}));

  p.sumar(7, kMarzo10);
  // One hour later is the same day, so the amounts add up: 7 + 3 = 10. A day later the count reads
  // 0, as that day has no entry.
  p.sumar(3, kMarzo10.mas(3600));
  EXPECT_EQ(p.minutosHoy(kMarzo10), 10);
  EXPECT_EQ(p.minutosHoy(kMarzo10.mas(kDia)), 0);

  p.minutosPorDia = {{"2026-3-4", 1}, {"2026-3-3", 2}, {"2026-3-11", 3}, {"2026-3-10", 4}, {"no es un día", 5}};
  p.sumar(1, kMarzo10);
  // Six days back is kept; seven days back, a later day and anything else are gone.
  EXPECT_EQ(p.minutosPorDia, (std::map<std::string, std::int64_t>{{"2026-3-4", 1}, {"2026-3-10", 5}}));
}

// The week is found in steps of 24 hours: past midnight after the spring change, one such step
// lands on the day before the short day, so the short day itself falls out of the week.
TEST(PerfilDePractica, SumarStepsWholeDaysAcrossTheSpringChange) {
  // This is 22:30 UTC on the 29th. Going back 24 hours gives 22:30 UTC on the 28th, which is 23:30
  // in Madrid because the clock had not yet changed, so the key is 2026-3-28 and no step gives
  // 2026-3-29. The sixth step reaches the 23rd, which is kept, and the 22nd is dropped.
  const Fecha pasadaMedianoche = Fecha::desdeUnix(1'774'823'400);  // 30 March 2026, 00:30 in Madrid
  ASSERT_EQ(claveDelDia(pasadaMedianoche), "2026-3-30");
  PerfilDePractica p;
  p.minutosPorDia = {{"2026-3-29", 20}, {"2026-3-28", 30}, {"2026-3-23", 40}, {"2026-3-22", 50}};
  p.sumar(1, pasadaMedianoche);
  EXPECT_EQ(p.minutosPorDia,
            (std::map<std::string, std::int64_t>{{"2026-3-23", 40}, {"2026-3-28", 30}, {"2026-3-30", 1}}));
}

// The result is the larger of the minutes already recorded and the elapsed seconds divided by 60,
// rounded up; just the difference goes to the day. With 120.5 seconds and 2 recorded, three
// minutes have begun and one is added.
TEST(PerfilDePractica, ApuntarCountsEachMinuteBegunOnce) {
  struct Paso {
    double segundos;     // from the start of the session to the call
    std::int64_t antes;  // minutes of the session already recorded
    std::int64_t devuelve;
    std::int64_t hoy;    // minutes of the day afterwards
  } pasos[] = {
      {0, 0, 0, 0},       // nothing begun yet
      {61, 0, 2, 2},      // the second minute has begun
      {71, 2, 2, 2},      // ten seconds later: nothing new
      {120, 2, 2, 2},     // exactly two minutes
      {120.5, 2, 3, 3},
      {-30, 3, 3, 3},     // a clock gone back adds nothing
  };
  // One profile goes through all the steps, so their order matters: each antes is what the
  // previous call returned, as a caller would pass it back.
  PerfilDePractica p;
  for (const auto& paso : pasos) {
    EXPECT_EQ(p.apuntar(kMarzo10, paso.antes, kMarzo10.mas(paso.segundos)), paso.devuelve) << paso.segundos;
    EXPECT_EQ(p.minutosHoy(kMarzo10), paso.hoy) << paso.segundos;
  }

  // A session that began yesterday counts all of it on the day of the call.
  PerfilDePractica ayer;
  // A full day is 86400 / 60 = 1440 minutes, and the day before gets no entry.
  EXPECT_EQ(ayer.apuntar(kMarzo10.mas(-kDia), 0, kMarzo10), 1440);
  EXPECT_EQ(ayer.minutosPorDia, (std::map<std::string, std::int64_t>{{"2026-3-10", 1440}}));

  // Instants that cannot be counted add nothing or stop at the largest count.
  PerfilDePractica raro;
  EXPECT_EQ(raro.apuntar(Fecha{std::numeric_limits<double>::quiet_NaN()}, 4, kMarzo10), 4);
  // The elapsed time is far beyond what the count can hold, and subtracting -5 from the largest
  // count would overflow. Both the returned value and the day's total must stop at the maximum.
  EXPECT_EQ(raro.apuntar(Fecha{-1e300}, -5, kMarzo10), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(raro.minutosHoy(kMarzo10), std::numeric_limits<std::int64_t>::max());
}

TEST(PerfilDePractica, JsonRoundTripsAndRequiresEverything) {
  PerfilDePractica p;
  p.idioma = Idioma{"fr-FR", "Francés"};
  p.nivel = NivelMCER::b2;
  p.franja = FranjaDeEdad::de14a17;
  p.elegido = true;
  // Keys have no padding and the map sorts them as text, so "2026-3-10" comes before "2026-3-9" in
  // the JSON below. The zero entry is written too.
  p.minutosPorDia = {{"2026-3-10", 12}, {"2026-3-9", 0}};
  const std::string texto = plataforma::json::codificar(p);
  EXPECT_EQ(texto, R"({"idioma":{"codigo":"fr-FR","nombre":"Francés"},"nivel":"b2","franja":"de14a17",)"
                   R"("elegido":true,"adultoPermiteIAExterna":false,"minutosPorDia":{"2026-3-10":12,"2026-3-9":0}})");
  EXPECT_EQ(plataforma::json::decodificar<PerfilDePractica>(texto), p);

  const plataforma::json::Json bueno = plataforma::json::analizar(texto);
  // Each case spoils one thing in a good profile. An absent key, even adultoPermiteIAExterna, is
  // an error and is not filled with its default. Unknown names are invalid values, while text for
  // a number or a boolean, a fraction for minutes or a list for the map is a wrong type.
  struct Caso {
    const char* que;
    void (*estropear)(plataforma::json::Json&);
    ErrorJSON error;
  } casos[] = {
      {"no adultoPermiteIAExterna", [](plataforma::json::Json& j) { j.erase("adultoPermiteIAExterna"); }, ErrorJSON::faltaClave},
      {"no minutosPorDia", [](plataforma::json::Json& j) { j.erase("minutosPorDia"); }, ErrorJSON::faltaClave},
      {"no idioma", [](plataforma::json::Json& j) { j.erase("idioma"); }, ErrorJSON::faltaClave},
      {"idioma without nombre", [](plataforma::json::Json& j) { j["idioma"].erase("nombre"); }, ErrorJSON::faltaClave},
      {"no nivel", [](plataforma::json::Json& j) { j.erase("nivel"); }, ErrorJSON::faltaClave},
      {"no elegido", [](plataforma::json::Json& j) { j.erase("elegido"); }, ErrorJSON::faltaClave},
      {"franja adulta", [](plataforma::json::Json& j) { j["franja"] = "adulta"; }, ErrorJSON::valorNoValido},
      {"nivel in capitals", [](plataforma::json::Json& j) { j["nivel"] = "B2"; }, ErrorJSON::valorNoValido},
      {"elegido as text", [](plataforma::json::Json& j) { j["elegido"] = "true"; }, ErrorJSON::tipoEquivocado},
      {"minutes as text", [](plataforma::json::Json& j) { j["minutosPorDia"]["2026-3-9"] = "3"; }, ErrorJSON::tipoEquivocado},
      {"fractional minutes", [](plataforma::json::Json& j) { j["minutosPorDia"]["2026-3-9"] = 1.5; }, ErrorJSON::tipoEquivocado},
      {"minutes as a list", [](plataforma::json::Json& j) { j["minutosPorDia"] = plataforma::json::Json::array(); }, ErrorJSON::tipoEquivocado},
  };
  for (const auto& c : casos) {
    // Works on a copy, so the damage of one case does not reach the next.
    plataforma::json::Json j = bueno;
    c.estropear(j);
    SCOPED_TRACE(c.que);
    EXPECT_FALLO(plataforma::json::decodificar<PerfilDePractica>(plataforma::json::texto(j)), c.error);
  }
}

}  // namespace
