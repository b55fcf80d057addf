/*
 * Checks how a forecast body in JSON becomes the current step, the coming hours and the days of a
 * local calendar. Tests of leer build whole documents from paso, periodo and documento, some with
 * one part changed, and pass the text through leerDoc. The other tests skip the JSON and hand
 * steps made in memory to momento, lluvia, resumen and dias. Those settle one step's values, its
 * share of rain, one day's summary and the grouping by day, and the tests of leer then expect the
 * same rules from a full document.
 */
#include "SirelNucleo/Viaje/Tiempo/LectorMET.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Viaje/Tiempo/SerieMET.h"

namespace {

using namespace sirel;
using namespace sirel::LectorMET;
using plataforma::tiempo::Fecha;
using Doc = nlohmann::json;

// value() throws when the text is not a valid time, so a mistyped literal fails the test instead
// of giving a wrong date.
Fecha en(const std::string& iso) { return plataforma::tiempo::fechaDesdeISO8601(iso).value(); }
std::string iso(Fecha f) { return plataforma::tiempo::fechaISO8601(f); }

// --- The wire shape, as the service writes it -------------------------------------------------

Doc periodo(std::optional<std::string> simbolo, std::optional<double> lluvia) {
  // Starts as an object because a default Doc is null: with both arguments absent this gives a
  // period that is present but empty.
  Doc p = Doc::object();
  if (simbolo) p["summary"] = {{"symbol_code", *simbolo}};
  if (lluvia) p["details"] = {{"precipitation_amount", *lluvia}, {"probability_of_precipitation", 40.0}};
  return p;
}

Doc paso(Fecha hora, std::optional<double> temperatura, std::optional<Doc> uno = std::nullopt,
         std::optional<Doc> seis = std::nullopt, std::optional<Doc> doce = std::nullopt) {
  // Direction and speed are written as whole numbers, so the reader must take an integer where it
  // keeps a decimal.
  Doc detalles = {{"air_pressure_at_sea_level", 1013.2}, {"relative_humidity", 71.5}, {"wind_from_direction", 90},
                  {"wind_speed", 5}, {"cloud_area_fraction", 12.5}};
  // An absent temperature leaves the key out and does not write null, since a null detail makes
  // the reader refuse the whole body.
  if (temperatura) detalles["air_temperature"] = *temperatura;
  Doc datos = {{"instant", {{"details", detalles}}}};
  if (uno) datos["next_1_hours"] = *uno;
  if (seis) datos["next_6_hours"] = *seis;
  if (doce) datos["next_12_hours"] = *doce;
  return {{"time", iso(hora)}, {"data", datos}};
}

Doc documento(Doc serie) {
  return {{"type", "Feature"},
          {"geometry", {{"type", "Point"}, {"coordinates", {-3.7038, 40.4168, 657}}}},
          {"properties",
           {{"meta", {{"updated_at", "2024-01-15T09:12:44Z"}, {"units", {{"air_temperature", "celsius"}}}}},
            {"timeseries", std::move(serie)}}}};
}

std::optional<PrevisionDelTiempo> leerDoc(const Doc& d, Fecha ahora, const plataforma::tiempo::Zona& zona = zonaMadrid()) {
  return leer(plataforma::base::bytesDe(d.dump()), ahora, zona);
}

// Hourly steps from `desde`, `horas` of them, each 10 + its index degrees with a 1-hour period
// of "cloudy" and 0.5 mm; then six-hourly steps with only "next_6_hours".
Doc serieTipica(Fecha desde, int horas, int seisHorarios) {
  // An array from the start, so that zero steps give [] and not null. Called with 09:00, 3 and 2,
  // it makes steps at 09:00, 10:00 and 11:00 with 10, 11 and 12 degrees, then at 12:00 and 18:00
  // with 5.
  Doc s = Doc::array();
  for (int i = 0; i < horas; ++i)
    s.push_back(paso(desde.mas(3600.0 * i), 10.0 + i, periodo("cloudy", 0.5), periodo("rain", 2.0), periodo("rain", 3.0)));
  for (int i = 0; i < seisHorarios; ++i)
    s.push_back(paso(desde.mas(3600.0 * horas + 21600.0 * i), 5.0, std::nullopt, periodo("fair_day", 1.0)));
  return s;
}

// --- Steps in memory --------------------------------------------------------------------------

Paso pasoEnMemoria(Fecha hora, std::optional<double> temperatura = 10) {
  Paso p;
  p.time = hora;
  p.data.instant.airTemperature = temperatura;
  return p;
}

Proximas proximasCon(std::optional<std::string> simbolo, std::optional<double> lluvia) {
  Proximas p;
  if (simbolo) p.summary = Resumen{*simbolo};
  if (lluvia) {
    p.details = Detalles{};
    p.details->precipitationAmount = lluvia;
  }
  return p;
}

const Fecha kMadrugada = en("2024-01-15T00:00:00Z");

// --- momento ----------------------------------------------------------------------------------

TEST(LectorMET, AStepTakesItsSymbolAndRainFromTheOneHourPeriodElseTheSixHour) {
  Paso p = pasoEnMemoria(kMadrugada, 7.5);
  p.data.next1Hours = Proximas{};
  p.data.next6Hours = proximasCon("rain", 4.2);
  auto m = momento(p).value();
  EXPECT_EQ(m.hora, kMadrugada);
  EXPECT_EQ(m.temperatura, 7.5);
  EXPECT_EQ(m.simbolo, std::nullopt) << "an empty one-hour period still counts as the period";
  EXPECT_EQ(m.lluviaMm, std::nullopt);

  p.data.next1Hours.reset();
  m = momento(p).value();
  EXPECT_EQ(m.simbolo, "rain");
  EXPECT_EQ(m.descripcion, "Lluvia");
  EXPECT_EQ(m.lluviaMm, 4.2);

  p.data.next1Hours = proximasCon(std::nullopt, 0.3);
  m = momento(p).value();
  EXPECT_EQ(m.simbolo, std::nullopt);
  EXPECT_EQ(m.lluviaMm, 0.3) << "rain does not depend on the summary";

  p.data.next1Hours.reset();
  p.data.next6Hours.reset();
  p.data.next12Hours = proximasCon("snow", 9);
  m = momento(p).value();
  EXPECT_EQ(m.simbolo, std::nullopt) << "the 12-hour period is not a step's";
  EXPECT_EQ(m.lluviaMm, std::nullopt);
}

TEST(LectorMET, SymbolEndingsTellDayAndNight) {
  struct Caso {
    const char* codigo;
    const char* simbolo;
    // Absent for a code that has no text; the symbol still comes through, as for
    // heavysleetshowers.
    std::optional<std::string> descripcion;
    // True for `_day`, false for `_night`, absent for another ending or none.
    std::optional<bool> deDia;
  };
  const Caso casos[] = {
      {"partlycloudy_night", "partlycloudy", "Nubes y claros", false},
      {"clearsky_day", "clearsky", "Despejado", true},
      {"clearsky_polartwilight", "clearsky", "Despejado", std::nullopt},
      {"fog", "fog", "Niebla", std::nullopt},
      {"heavysleetshowers_day", "heavysleetshowers", std::nullopt, true},
  };
  for (const Caso& c : casos) {
    Paso p = pasoEnMemoria(kMadrugada);
    p.data.next1Hours = proximasCon(c.codigo, std::nullopt);
    const auto m = momento(p).value();
    EXPECT_EQ(m.simbolo, c.simbolo) << c.codigo;
    EXPECT_EQ(m.descripcion, c.descripcion) << c.codigo;
    EXPECT_EQ(m.deDia, c.deDia) << c.codigo;
  }
}

TEST(LectorMET, AStepNeedsAFiniteTemperatureAndNothingElse) {
  Paso p = pasoEnMemoria(kMadrugada, std::nullopt);
  EXPECT_EQ(momento(p), std::nullopt);
  // A step in memory can hold NaN although JSON cannot carry it. It must not pass as a reading,
  // since ordered comparisons with NaN are false and would upset a maximum or minimum.
  p.data.instant.airTemperature = std::nan("");
  EXPECT_EQ(momento(p), std::nullopt);
  p.data.instant.airTemperature = -3;
  p.data.instant.windSpeed = 5;
  p.data.instant.windFromDirection = 90;
  const auto m = momento(p).value();
  // 5 m/s times 3.6 is 18 km/h, and 90 degrees reads as from the east.
  EXPECT_EQ(m.viento, Viento(18, std::nullopt, 90, "del este"));
  EXPECT_EQ(m.simbolo, std::nullopt);
  EXPECT_EQ(m.lluviaMm, std::nullopt);
  // A speed without a direction gives no wind for the step, though a day's maximum needs the speed
  // alone.
  p.data.instant.windFromDirection.reset();
  EXPECT_EQ(momento(p).value().viento, std::nullopt);
}

// --- lluvia -----------------------------------------------------------------------------------

TEST(LectorMET, AStepsRainShareDependsOnHowFarTheNextStepIs) {
  const std::optional<double> no;
  struct Caso {
    const char* nombre;
    std::optional<double> unaHora, seisHoras;
    std::optional<double> hueco;  // seconds to the next step; absent for the last step
    double mm;
  };
  // The distance decides: up to and including 3600 s the 1-hour amount, beyond it the 6-hour one.
  // If the chosen amount is missing the share is 0 even when the other exists. Only the last step,
  // which has no distance, takes the 6-hour amount first and falls back to the 1-hour one.
  const Caso casos[] = {
      {"next one an hour away: the 1-hour amount", 0.4, 2.0, 3600, 0.4},
      {"next one closer: the 1-hour amount", 0.4, 2.0, 1800, 0.4},
      {"more than an hour: the 6-hour amount", 0.4, 2.0, 3601, 2.0},
      {"more than an hour without a 6-hour amount: nothing", 0.4, no, 21600, 0},
      {"an hour away without a 1-hour amount: nothing", no, 2.0, 3600, 0},
      {"last step with both: the 6-hour amount", 0.4, 2.0, no, 2.0},
      {"last step with only the 1-hour amount", 0.4, no, no, 0.4},
      {"nothing known", no, no, 3600, 0},
  };
  for (const Caso& c : casos) {
    Paso p = pasoEnMemoria(kMadrugada);
    if (c.unaHora) p.data.next1Hours = proximasCon(std::nullopt, c.unaHora);
    if (c.seisHoras) p.data.next6Hours = proximasCon(std::nullopt, c.seisHoras);
    p.data.next12Hours = proximasCon(std::nullopt, 99);
    const auto siguiente = c.hueco ? std::optional(kMadrugada.mas(*c.hueco)) : std::nullopt;
    EXPECT_EQ(lluvia(p, siguiente), c.mm) << c.nombre;
  }
}

// --- dias -------------------------------------------------------------------------------------

TEST(LectorMET, DaysFollowMadridsCalendarAcrossBothClockChanges) {
  struct Caso {
    const char* nombre;
    const char* inicioDelDia;  // the day's first hour in UTC
    const char* siguiente;     // the next day's
    const char* mediodia;      // 12 hours after the day's start
  };
  // The clock changes inside these days, so the midday step lies 12 elapsed hours after the start
  // and not at 12:00 on the clock: it is 13:00 local in March and 11:00 local in October.
  const Caso casos[] = {
      {"spring forward: 23 hours", "2024-03-30T23:00:00Z", "2024-03-31T22:00:00Z", "2024-03-31T11:00:00Z"},
      {"fall back: 25 hours", "2024-10-26T22:00:00Z", "2024-10-27T23:00:00Z", "2024-10-27T10:00:00Z"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const Fecha dia = en(c.inicioDelDia), siguiente = en(c.siguiente), mediodia = en(c.mediodia);
    // 23 or 25, from the difference in seconds. With one hourly step of 1 mm each, it is also the
    // day's expected rain.
    const int horas = static_cast<int>((siguiente.desde2001 - dia.desde2001) / 3600);
    // Hourly steps from the day before through the day after; each adds 1 mm to its day.
    std::vector<Paso> serie;
    for (Fecha t = dia.mas(-86400); t < siguiente.mas(86400); t = t.mas(3600)) {
      Paso p = pasoEnMemoria(t, t == mediodia ? 30 : 10);
      p.data.next1Hours = proximasCon("cloudy", 1);
      // These 6 mm must stay out of the total, because the next step is an hour away and the
      // 1-hour amount counts. The day's symbol does come from this period, and no other step says
      // rain.
      if (t == mediodia) p.data.next6Hours = proximasCon("rain_day", 6);
      // The top speed sits on the day's first step: 10 m/s is 36 km/h, so losing that step to the
      // day before would lower the maximum.
      p.data.instant.windSpeed = t == dia ? 10 : 1;
      serie.push_back(p);
    }
    const auto d = dias(serie, dia.mas(8 * 3600), zonaMadrid());
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].dia, dia);
    EXPECT_EQ(d[0].lluviaMm, horas) << "every step of the day, those before ahora too";
    EXPECT_EQ(d[0].simbolo, "rain") << "the step 12 hours after the start";
    EXPECT_EQ(d[0].descripcion, "Lluvia");
    EXPECT_EQ(d[0].maxima, 30);
    EXPECT_EQ(d[0].minima, 10);
    EXPECT_EQ(d[0].vientoMaxKmh, 36);
    EXPECT_EQ(d[1].dia, siguiente);
    EXPECT_EQ(d[1].lluviaMm, 24);
    EXPECT_EQ(d[1].simbolo, "cloudy");
  }
}

TEST(LectorMET, AtMostFiveDaysFromTodayAndAnEmptyDayIsNotReplaced) {
  // Six-hourly steps over 9 days from the day before today (Madrid, winter).
  const Fecha ayer = en("2024-01-13T23:00:00Z");
  const Fecha ahora = en("2024-01-15T09:00:00Z");
  std::vector<Paso> serie;
  // 36 steps of six hours are 9 days, more than the limit lets through. Steps 4 to 7 fall today
  // and 8 to 11 on the second day.
  for (int i = 0; i < 36; ++i) {
    const Fecha t = ayer.mas(21600.0 * i);
    const bool segundoDia = t >= en("2024-01-15T23:00:00Z") && t < en("2024-01-16T23:00:00Z");
    serie.push_back(pasoEnMemoria(t, segundoDia ? std::nullopt : std::optional(5.0 + i)));
  }
  auto d = dias(serie, ahora, zonaMadrid());
  std::vector<Fecha> inicios;
  for (const auto& x : d) inicios.push_back(x.dia);
  // The window is counted in calendar days: the empty second day leaves four entries, and no sixth
  // day is brought in to make five.
  EXPECT_EQ(inicios, (std::vector<Fecha>{en("2024-01-14T23:00:00Z"), en("2024-01-16T23:00:00Z"),
                                         en("2024-01-17T23:00:00Z"), en("2024-01-18T23:00:00Z")}));
  serie[8].data.instant.airTemperature = 1;  // the second day now has one temperature
  d = dias(serie, ahora, zonaMadrid());
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[1].maxima, 1);
  EXPECT_EQ(d[1].minima, 1);
  EXPECT_EQ(d[4].dia, en("2024-01-18T23:00:00Z"));
}

TEST(LectorMET, ADaysSummary) {
  const Fecha dia = en("2024-01-14T23:00:00Z");  // 15 January in Madrid; midday is 11:00Z
  auto con = [](Paso p, std::optional<double> viento, std::optional<std::string> seis, std::optional<std::string> uno) {
    p.data.instant.windSpeed = viento;
    if (seis) p.data.next6Hours = proximasCon(*seis, std::nullopt);
    if (uno) p.data.next1Hours = proximasCon(*uno, std::nullopt);
    return p;
  };
  // Steps at 11:00 and 13:00 local, none at 12:00: the earlier of the two equally near.
  const Paso once = con(pasoEnMemoria(en("2024-01-15T10:00:00Z"), 8), 3.2, "fog", "rain");
  const Paso trece = con(pasoEnMemoria(en("2024-01-15T12:00:00Z"), 12), 4.9, "clearsky_day", std::nullopt);
  const Paso noche = con(pasoEnMemoria(en("2024-01-15T21:00:00Z"), -2), -1, std::nullopt, std::nullopt);
  // Each pair joins a step with its share of rain, and the day's total is their sum: 0.5 + 1.25 +
  // 0 = 1.75. The pointers refer to locals, which must outlive the call.
  auto r = resumen(dia, {{&noche, 0.5}, {&once, 1.25}, {&trece, 0}}).value();
  EXPECT_EQ(r.dia, dia);
  EXPECT_EQ(r.maxima, 12);
  EXPECT_EQ(r.minima, -2);
  EXPECT_EQ(r.simbolo, "fog") << "the 6-hour period before the 1-hour one";
  EXPECT_EQ(r.descripcion, "Niebla");
  EXPECT_EQ(r.lluviaMm, 1.75);
  EXPECT_EQ(r.vientoMaxKmh, 18) << "4.9 m/s is 17.64 km/h; the negative speed is left out";

  Paso solo = pasoEnMemoria(en("2024-01-15T20:00:00Z"), 4);
  solo.data.next6Hours = Proximas{};  // present without a summary: no symbol, even with a 1-hour one
  solo.data.next1Hours = proximasCon("rain", std::nullopt);
  r = resumen(dia, {{&solo, 0}}).value();
  EXPECT_EQ(r.maxima, 4);
  EXPECT_EQ(r.minima, 4);
  EXPECT_EQ(r.simbolo, std::nullopt);
  EXPECT_EQ(r.lluviaMm, 0);
  EXPECT_EQ(r.vientoMaxKmh, std::nullopt);

  solo.data.next6Hours.reset();
  solo.data.next1Hours.reset();
  // A day, unlike a single step, does fall back to the 12-hour period once the other two are
  // absent.
  solo.data.next12Hours = proximasCon("snow_night", std::nullopt);
  EXPECT_EQ(resumen(dia, {{&solo, 0}}).value().simbolo, "snow");

  // Without a temperature there is no summary, even with 3 mm of rain; the empty day in dias
  // follows the same rule.
  const Paso sinTemperatura = pasoEnMemoria(en("2024-01-15T11:00:00Z"), std::nullopt);
  EXPECT_EQ(resumen(dia, {{&sinTemperatura, 3}}), std::nullopt);
}

TEST(LectorMET, ALateSummerStepBelongsToTheNextLocalDay) {
  // Madrid is two hours ahead in July: 21:00Z is 23:00 on the 10th and 22:00Z is midnight on the
  // 11th. Grouped by UTC date, both would fall in one day with a maximum of 30.
  const Fecha ahora = en("2024-07-10T08:00:00Z");
  std::vector<Paso> serie = {pasoEnMemoria(en("2024-07-10T21:00:00Z"), 20), pasoEnMemoria(en("2024-07-10T22:00:00Z"), 30)};
  const auto d = dias(serie, ahora, zonaMadrid());
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].dia, en("2024-07-09T22:00:00Z"));
  EXPECT_EQ(d[0].maxima, 20);
  EXPECT_EQ(d[1].dia, en("2024-07-10T22:00:00Z"));
  EXPECT_EQ(d[1].maxima, 30);
}

// --- leer -------------------------------------------------------------------------------------

TEST(LectorMET, ReadsACompleteDocument) {
  // 60 hourly steps reach 20:00Z on the 17th and 20 six-hourly ones run on to the 22nd, so the 12
  // hours and the five days below are limits and not the end of the data.
  const Fecha desde = en("2024-01-15T09:00:00Z");
  const auto p = leerDoc(documento(serieTipica(desde, 60, 20)), en("2024-01-15T10:30:00Z"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->ahora.hora, en("2024-01-15T10:00:00Z"));
  EXPECT_EQ(p->ahora.temperatura, 11);
  EXPECT_EQ(p->ahora.simbolo, "cloudy");
  EXPECT_EQ(p->ahora.lluviaMm, 0.5);
  EXPECT_EQ(p->ahora.viento, Viento(18, std::nullopt, 90, "del este"));
  ASSERT_EQ(p->horas.size(), 12u);
  EXPECT_EQ(p->horas.front(), p->ahora);
  EXPECT_EQ(p->horas.back().hora, en("2024-01-15T21:00:00Z"));
  ASSERT_EQ(p->dias.size(), 5u);
  EXPECT_EQ(p->dias[0].dia, en("2024-01-14T23:00:00Z"));
  EXPECT_EQ(p->dias[0].minima, 10) << "today's steps before ahora count";
  EXPECT_EQ(p->dias[0].simbolo, "rain");
  EXPECT_EQ(p->dias[4].dia, en("2024-01-18T23:00:00Z"));
}

TEST(LectorMET, TheCurrentStepAndTheHours) {
  const Fecha desde = en("2024-01-15T09:00:00Z");
  struct Caso {
    const char* nombre;
    Fecha ahora;
    // The step that must be taken as current: the last one not after ahora, or the first when
    // ahora is earlier than the whole series.
    Fecha actual;
    // Steps from the current one on that have a 1-hour period. From 09:00 these are 09:00, 10:00
    // and 11:00; the six-hourly steps at 12:00 and 18:00 add none.
    std::size_t horas;
  };
  const Caso casos[] = {
      {"before every step: the first", desde.mas(-7200), desde, 3},
      {"exactly at a step", desde.mas(3600), desde.mas(3600), 2},
      {"between steps: the one before", desde.mas(3599), desde, 3},
      {"after every step: the last, which has no hour", desde.mas(86400 * 3), desde.mas(3 * 3600 + 21600), 0},
  };
  for (const Caso& c : casos) {
    const auto p = leerDoc(documento(serieTipica(desde, 3, 2)), c.ahora);
    ASSERT_TRUE(p) << c.nombre;
    EXPECT_EQ(p->ahora.hora, c.actual) << c.nombre;
    EXPECT_EQ(p->horas.size(), c.horas) << c.nombre;
    if (c.horas) {
      EXPECT_EQ(p->horas.front().hora, c.actual) << c.nombre;
    }
  }
  // Here the last step has a 1-hour period, so it counts as an hour although ahora is well past it
  // and nothing follows.
  Doc s = serieTipica(desde, 3, 0);
  s.push_back(paso(desde.mas(5 * 3600), 4, periodo("fog", 0)));
  const auto p = leerDoc(documento(s), desde.mas(86400));
  ASSERT_TRUE(p);
  ASSERT_EQ(p->horas.size(), 1u) << "the last step, with an hour";
  EXPECT_EQ(p->horas[0].simbolo, "fog");
}

TEST(LectorMET, AStepWithoutTemperatureDropsOutOfTheHoursAndIsNotReplaced) {
  const Fecha desde = en("2024-01-15T09:00:00Z");
  Doc s = serieTipica(desde, 20, 0);
  s[5]["data"]["instant"]["details"].erase("air_temperature");
  auto p = leerDoc(documento(s), desde);
  ASSERT_TRUE(p);
  // The 12 places are taken before steps without a temperature are removed: indexes 0 to 11 less
  // index 5 leave 11, and index 12 does not move up.
  EXPECT_EQ(p->horas.size(), 11u);
  EXPECT_EQ(p->horas.back().hora, desde.mas(11 * 3600));

  s[0]["data"]["instant"]["details"].erase("air_temperature");
  EXPECT_FALSE(leerDoc(documento(s), desde)) << "the current step must have one";
}

TEST(LectorMET, TheBodyIsReadStrictly) {
  const Fecha desde = en("2024-01-15T09:00:00Z");
  struct Caso {
    const char* nombre;
    std::function<void(Doc&)> cambio;
    // Whether the body is read at all. One malformed step refuses the whole document, unlike a
    // later step that only lacks its temperature, which is left out of the hours.
    bool vale;
  };
  // Null passes for a period but not for a detail. A time needs a zone and no fraction of a
  // second; index 3 is 12:00Z, so 13:00+01:00 names the same instant.
  const Caso casos[] = {
      {"as recorded", [](Doc&) {}, true},
      {"unknown keys at every level",
       [](Doc& d) {
         d["otra"] = 1;
         d["properties"]["timeseries"][3]["extra"] = {1, 2};
         d["properties"]["timeseries"][3]["data"]["next_1_hours"]["otra"] = "x";
       },
       true},
      {"an optional period that is null", [](Doc& d) { d["properties"]["timeseries"][3]["data"]["next_12_hours"] = nullptr; }, true},
      {"a time with an offset", [](Doc& d) { d["properties"]["timeseries"][3]["time"] = "2024-01-15T13:00:00+01:00"; }, true},
      {"a step without time", [](Doc& d) { d["properties"]["timeseries"][7].erase("time"); }, false},
      {"a step without instant", [](Doc& d) { d["properties"]["timeseries"][7]["data"].erase("instant"); }, false},
      {"instant without details", [](Doc& d) { d["properties"]["timeseries"][7]["data"]["instant"] = Doc::object(); }, false},
      {"a detail as text", [](Doc& d) { d["properties"]["timeseries"][7]["data"]["instant"]["details"]["wind_speed"] = "5"; }, false},
      {"a detail that is null", [](Doc& d) { d["properties"]["timeseries"][7]["data"]["instant"]["details"]["fog"] = nullptr; }, false},
      {"a period detail as text",
       [](Doc& d) { d["properties"]["timeseries"][7]["data"]["next_6_hours"]["details"]["precipitation_amount"] = "1"; },
       false},
      {"a summary without its code",
       [](Doc& d) { d["properties"]["timeseries"][7]["data"]["next_1_hours"]["summary"] = Doc::object(); },
       false},
      {"a period that is a list", [](Doc& d) { d["properties"]["timeseries"][7]["data"]["next_1_hours"] = Doc::array(); }, false},
      {"a time without zone", [](Doc& d) { d["properties"]["timeseries"][7]["time"] = "2024-01-15T16:00:00"; }, false},
      {"a time with a fraction", [](Doc& d) { d["properties"]["timeseries"][7]["time"] = "2024-01-15T16:00:00.000Z"; }, false},
      {"a step that is not an object", [](Doc& d) { d["properties"]["timeseries"][7] = 7; }, false},
      {"no properties", [](Doc& d) { d.erase("properties"); }, false},
      {"timeseries null", [](Doc& d) { d["properties"]["timeseries"] = nullptr; }, false},
      {"empty timeseries", [](Doc& d) { d["properties"]["timeseries"] = Doc::array(); }, false},
  };
  for (const Caso& c : casos) {
    // Built afresh for each case, so one change does not carry into the next. With 10 hourly
    // steps, indexes 3 and 7 both have the 1-hour, 6-hour and 12-hour periods that the cases
    // alter.
    Doc d = documento(serieTipica(desde, 10, 4));
    c.cambio(d);
    EXPECT_EQ(leerDoc(d, desde).has_value(), c.vale) << c.nombre;
  }
  // Passed as raw bytes, since documento could not produce them. null and [] are valid JSON of the
  // wrong shape; the others do not parse.
  for (const char* roto : {"", "null", "[]", "{\"properties\":", "<html/>"})
    EXPECT_FALSE(leer(plataforma::base::bytesDe(roto), desde, zonaMadrid())) << roto;
}

}  // namespace
