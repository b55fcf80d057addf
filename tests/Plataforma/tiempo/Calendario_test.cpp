/*
 * Checks the conversion between instants and local dates and times, the calendar arithmetic built
 * on it, and the zone offsets underneath. Expected instants come mostly from the utc helper, which
 * uses std::chrono alone, so the calendar is not measured against itself. Tables of cases are run
 * through a Calendario made for each case's zone, with clock changes, range limits and instants
 * that have no date as the recurring edges. Two tests take their reference from outside, one from
 * Python and one from the C library, and the latter changes the process's TZ and must put it back.
 */
#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/ZonaIcu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "soporte/Soporte.h"

namespace {

using plataforma::tiempo::Calendario;
using plataforma::tiempo::ComponentesDeFecha;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;

// An instant from UTC components, worked out without the calendar under test.
Fecha utc(int anio, unsigned mes, unsigned dia, int hora = 0, int minuto = 0, int segundo = 0) {
  using namespace std::chrono;
  // The chrono calendar is Gregorian for all dates, including those before 1582, so for early
  // dates these arguments differ from the fields the calendar under test reports.
  const sys_seconds s = sys_days{year{anio} / month{mes} / day{dia}} + hours{hora} + minutes{minuto} + seconds{segundo};
  return Fecha::desdeUnix(static_cast<double>(s.time_since_epoch().count()));
}

// An unknown identifier records a failure and falls back to UTC, so the calling test goes on
// without dereferencing an empty optional.
Zona zona(const char* id) {
  std::optional<Zona> z = Zona::conId(id);
  if (!z) ADD_FAILURE() << "unknown zone " << id;
  return z.value_or(Zona::utc());
}

TEST(Calendario, ZonesByIdentifier) {
  ASSERT_TRUE(Zona::conId("Europe/Madrid"));
  EXPECT_EQ(Zona::conId("Europe/Madrid")->id(), "Europe/Madrid");
  EXPECT_EQ(*Zona::conId("Europe/Madrid"), *Zona::conId("Europe/Madrid"));
  EXPECT_FALSE(*Zona::conId("Europe/Madrid") == Zona::utc());
  EXPECT_EQ(Zona::utc().id(), "UTC");
  // Etc/Unknown is the identifier ICU gives the placeholder zone it returns for a name it does not
  // recognise, so it has to be refused like the misspelt names.
  for (const char* malo : {"", "Europa/Madrid", "Nowhere", "Etc/Unknown", "Europe/Madrid\xFF"}) {
    EXPECT_FALSE(Zona::conId(malo)) << malo;
  }
}

TEST(Calendario, ComponentsInTheZoneAcrossClockChanges) {
  struct Caso {
    const char* zona;
    Fecha fecha;
    ComponentesDeFecha esperado;
  };
  // In Madrid 00:59:59 UTC on 30 March reads 01:59:59 and the next second reads 03:00:00. On 26
  // October 00:59:59 UTC reads 02:59:59 and the next second reads 02:00:00, so two instants an
  // hour apart share the same fields.
  const std::vector<Caso> casos = {
      {"UTC", utc(2025, 3, 5, 23, 30), {2025, 3, 5, 23, 30, 0}},
      {"Europe/Madrid", utc(2025, 3, 5, 23, 30), {2025, 3, 6, 0, 30, 0}},   // winter: an hour ahead
      {"Europe/Madrid", utc(2025, 7, 1, 22, 30), {2025, 7, 2, 0, 30, 0}},   // summer: two
      {"Europe/Madrid", utc(2025, 3, 30, 0, 59, 59), {2025, 3, 30, 1, 59, 59}},  // just before spring forward
      {"Europe/Madrid", utc(2025, 3, 30, 1, 0, 0), {2025, 3, 30, 3, 0, 0}},
      {"Europe/Madrid", utc(2025, 10, 26, 0, 59, 59), {2025, 10, 26, 2, 59, 59}},  // just before falling back
      {"Europe/Madrid", utc(2025, 10, 26, 1, 0, 0), {2025, 10, 26, 2, 0, 0}},
      {"America/New_York", utc(2025, 1, 1, 4, 59, 59), {2024, 12, 31, 23, 59, 59}},
      {"Asia/Kolkata", utc(2025, 1, 1, 18, 29), {2025, 1, 1, 23, 59, 0}},
      {"UTC", Fecha{0}, {2001, 1, 1, 0, 0, 0}},
      {"UTC", utc(2001, 1, 1).mas(-0.25), {2000, 12, 31, 23, 59, 59}},  // fractions round down
      {"UTC", Fecha::desdeUnix(-0.5), {1969, 12, 31, 23, 59, 59}},
      {"UTC", Fecha::desdeUnix(59.999), {1970, 1, 1, 0, 0, 59}},
      {"UTC", utc(2024, 2, 29, 12), {2024, 2, 29, 12, 0, 0}},
      {"UTC", utc(1600, 3, 1), {1600, 3, 1, 0, 0, 0}},
      // Before 15 October 1582 days count in the Julian calendar, as the platform's do.
      {"UTC", utc(1582, 10, 15), {1582, 10, 15, 0, 0, 0}},
      {"UTC", utc(1582, 10, 14), {1582, 10, 4, 0, 0, 0}},
  };
  // The result is an optional compared with a plain value, so an empty result fails the case
  // instead of being dereferenced.
  for (const Caso& c : casos) {
    EXPECT_EQ(Calendario(zona(c.zona)).componentes(c.fecha), c.esperado) << c.zona << " " << c.fecha.desde2001;
  }
}

TEST(Calendario, InstantsTheCalendarCannotPlace) {
  const Calendario calendario(Zona::utc());
  EXPECT_FALSE(calendario.componentes(Fecha{std::numeric_limits<double>::quiet_NaN()}));
  EXPECT_FALSE(calendario.componentes(Fecha{std::numeric_limits<double>::infinity()}));
  EXPECT_FALSE(calendario.componentes(Fecha{-std::numeric_limits<double>::infinity()}));
  // A finite value can also be out of reach, so testing for NaN and infinity alone would not be
  // enough.
  EXPECT_FALSE(calendario.componentes(Fecha{1e300}));
  EXPECT_TRUE(calendario.componentes(utc(9999, 12, 31)));
}

TEST(Calendario, InstantFromWallClockTime) {
  // Madrid is at +01:00 in winter and +02:00 in summer. A skipped time is read with the offset in
  // force before the jump: 02:30 less one hour is 01:30 UTC, which the clocks then show as 03:30.
  // The repeated 02:30 exists at 00:30 and at 01:30 UTC, and the earlier one is returned.
  const Calendario madrid(zona("Europe/Madrid"));
  EXPECT_EQ(madrid.fecha({2025, 3, 6, 0, 30, 0}), utc(2025, 3, 5, 23, 30));
  EXPECT_EQ(madrid.fecha({2025, 7, 2, 0, 30, 0}), utc(2025, 7, 1, 22, 30));
  EXPECT_EQ(madrid.fecha({2025, 3, 30, 2, 30, 0}), utc(2025, 3, 30, 1, 30));    // skipped: 03:30 CEST
  EXPECT_EQ(madrid.fecha({2025, 10, 26, 2, 30, 0}), utc(2025, 10, 26, 0, 30));  // twice: the first
  // A month past 12 carries into the next year instead of being refused.
  EXPECT_EQ(madrid.fecha({2024, 13, 1, 0, 0, 0}), madrid.fecha({2025, 1, 1, 0, 0, 0}));
  // Beyond the calendar's 32-bit day arithmetic: nothing, not a day it wrapped into.
  constexpr int kMaximo = std::numeric_limits<int>::max();
  constexpr int kMinimo = std::numeric_limits<int>::min();
  // The year 2,000,000,000 fits in an int, but its count of days, over 700,000,000,000, does not
  // fit in 32 bits. A range check on the fields alone would let it through.
  for (const ComponentesDeFecha& lejos : {ComponentesDeFecha{kMaximo, 1, 1}, ComponentesDeFecha{kMinimo, 1, 1},
                                          ComponentesDeFecha{2025, kMinimo, 1}, ComponentesDeFecha{2025, kMaximo, 1},
                                          ComponentesDeFecha{2025, 1, kMaximo}, ComponentesDeFecha{2'000'000'000, 1, 1}}) {
    EXPECT_FALSE(madrid.fecha(lejos)) << lejos.anio << " " << lejos.mes << " " << lejos.dia;
  }
  EXPECT_EQ(Calendario(Zona::utc()).fecha({2001, 1, 1, 0, 0, 0}), Fecha{0});
  // There and back for a spread of instants.
  for (double s = -2e9; s < 2e9; s += 123'456'789.5) {
    // The step ends in .5 and componentes drops fractions, so the instant is floored first or it
    // could not come back equal. An instant in the second pass of a repeated hour would not come
    // back either, because fecha picks the first; keep that in mind when changing the range or the
    // step.
    const Fecha f{std::floor(s)};
    EXPECT_EQ(madrid.fecha(*madrid.componentes(f)), f) << s;
  }
}

TEST(Calendario, ThreadsWithDifferentZonesDoNotMix) {
  const Fecha f = utc(2025, 3, 5, 23, 30);
  // The same instant falls on day 6 in Madrid (00:30) and Kiritimati (13:30 at +14:00), but on day
  // 5 in UTC and Pago Pago (12:30 at -11:00). Neighbouring entries do not all share a day, so a
  // zone leaking from one thread to another can show up as a wrong day.
  const std::vector<std::pair<Zona, int>> zonas = {
      {zona("Europe/Madrid"), 6}, {Zona::utc(), 5}, {zona("Pacific/Kiritimati"), 6}, {zona("Pacific/Pago_Pago"), 5}};
  std::vector<std::thread> hilos;
  // Each thread counts in its own slot, so no lock is needed. The vector has its full size before
  // the first thread starts, because growing it later would move the slots under them.
  std::vector<int> malos(8, 0);
  for (std::size_t h = 0; h < malos.size(); ++h) {
    // h is captured by copy because the loop goes on changing it while the thread runs; the rest
    // is captured by reference and outlives the threads thanks to the joins below.
    hilos.emplace_back([&, h] {
      for (std::size_t i = 0; i < 400; ++i) {
        // Starting at h gives consecutive threads different zones, and each thread changes zone on
        // every pass, so state kept per thread is also exercised.
        const auto& [z, dia] = zonas[(h + i) % zonas.size()];
        if (Calendario(z).componentes(f)->dia != dia) ++malos[h];
      }
    });
  }
  for (std::thread& h : hilos) h.join();
  EXPECT_EQ(malos, std::vector<int>(malos.size(), 0));
}

// --- Calendar arithmetic ----------------------------------------------------------------------

using Unidad = Calendario::Unidad;

TEST(CalendarioAritmetica, StartOfDay) {
  struct Caso {
    const char* nombre;
    const char* zona;
    Fecha fecha;
    Fecha esperado;
  };
  // A day's start cannot be found by taking the local time of day off the instant. At 22:30 UTC on
  // 26 October Madrid reads 23:30, but the day began 24 and a half hours earlier, at 22:00 UTC on
  // the 25th; subtracting 23:30 would land an hour late.
  const std::vector<Caso> casos = {
      {"summer day", "Europe/Madrid", utc(2025, 6, 4, 14), utc(2025, 6, 3, 22)},
      {"just after local midnight", "Europe/Madrid", utc(2025, 6, 3, 22, 0, 1), utc(2025, 6, 3, 22)},
      {"just before local midnight", "Europe/Madrid", utc(2025, 6, 3, 21, 59, 59), utc(2025, 6, 2, 22)},
      {"spring-forward day is 23 hours", "Europe/Madrid", utc(2025, 3, 30, 20), utc(2025, 3, 29, 23)},
      {"fall-back day is 25 hours", "Europe/Madrid", utc(2025, 10, 26, 22, 30), utc(2025, 10, 25, 22)},
      {"new year's eve", "Europe/Madrid", utc(2025, 12, 31, 22, 59), utc(2025, 12, 30, 23)},
      {"New York", "America/New_York", utc(2025, 1, 1, 3), utc(2024, 12, 31, 5)},
      // Cuba moves its clocks at midnight: that day begins at 01:00.
      {"midnight skipped", "America/Havana", utc(2025, 3, 9, 12), utc(2025, 3, 9, 5)},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Calendario(zona(c.zona)).inicioDelDia(c.fecha), c.esperado) << c.nombre;
  }
  EXPECT_FALSE(Calendario(Zona::utc()).inicioDelDia(Fecha{1e300}));
}

TEST(CalendarioAritmetica, StartOfDayFromItsNumbers) {
  // This overload takes year, month and day and must agree with the one taking an instant: 4 June
  // and 30 March give the same starts as in the test above. Numbers out of range carry over, and
  // only results the calendar cannot reach come back empty.
  const Calendario madrid(zona("Europe/Madrid"));
  EXPECT_EQ(madrid.inicioDelDia(2025, 6, 4), utc(2025, 6, 3, 22));
  EXPECT_EQ(madrid.inicioDelDia(2025, 3, 30), utc(2025, 3, 29, 23));
  EXPECT_EQ(madrid.inicioDelDia(2025, 4, 31), utc(2025, 4, 30, 22));   // carries into 1 May
  EXPECT_EQ(madrid.inicioDelDia(2025, 13, 1), utc(2025, 12, 31, 23));  // January of the next year
  EXPECT_EQ(Calendario(zona("America/Havana")).inicioDelDia(2025, 3, 9), utc(2025, 3, 9, 5));
  for (const auto& [anio, mes, dia] : std::vector<std::tuple<int, int, int>>{
           {2'000'000'000, 1, 1}, {-2'000'000'000, 1, 1}, {2025, 2'000'000'000, 1}, {2025, 1, 2'000'000'000},
           {2025, 1, -2'000'000'000}}) {
    EXPECT_FALSE(madrid.inicioDelDia(anio, mes, dia)) << anio << " " << mes << " " << dia;
  }
}

TEST(CalendarioAritmetica, AddingKeepsTheWallClockTime) {
  struct Caso {
    const char* nombre;
    const char* zona;
    Fecha desde;
    std::int64_t cuantas;
    Unidad unidad;
    std::optional<Fecha> esperado;
  };
  // Days, weeks, months and years move the local date and keep the local time, so the elapsed
  // seconds vary. From 09:00 UTC on 29 March, 10:00 in Madrid, one day later is 10:00 again, now
  // at +02:00, which is 08:00 UTC. Where the target month is too short the day drops to its last
  // one. On the limits, 400,000,000 weeks fit in 32 bits but become 2,800,000,000 days, which do
  // not, so the check has to cover the product as well as the argument.
  const std::vector<Caso> casos = {
      {"a day over spring forward is 23 hours", "Europe/Madrid", utc(2025, 3, 29, 9), 1, Unidad::dias, utc(2025, 3, 30, 8)},
      {"a day over fall back is 25 hours", "Europe/Madrid", utc(2025, 10, 25, 8), 1, Unidad::dias, utc(2025, 10, 26, 9)},
      {"skipped time moves forward by the gap", "Europe/Madrid", utc(2025, 3, 29, 1, 30), 1, Unidad::dias,
       utc(2025, 3, 30, 1, 30)},
      {"repeated time takes the first", "Europe/Madrid", utc(2025, 10, 25, 0, 30), 1, Unidad::dias,
       utc(2025, 10, 26, 0, 30)},
      {"back over a clock change", "Europe/Madrid", utc(2025, 3, 31, 8), -2, Unidad::dias, utc(2025, 3, 29, 9)},
      {"into the next year", "Europe/Madrid", utc(2025, 12, 31, 22, 30), 1, Unidad::dias, utc(2026, 1, 1, 22, 30)},
      {"zero days", "Europe/Madrid", utc(2025, 6, 4, 14), 0, Unidad::dias, utc(2025, 6, 4, 14)},
      {"a week over new year", "UTC", utc(2025, 12, 29, 10), 1, Unidad::semanas, utc(2026, 1, 5, 10)},
      {"month end clamps", "UTC", utc(2025, 1, 31, 10), 1, Unidad::meses, utc(2025, 2, 28, 10)},
      {"month end clamps in a leap year", "UTC", utc(2024, 1, 31, 10), 1, Unidad::meses, utc(2024, 2, 29, 10)},
      {"back a month clamps", "UTC", utc(2025, 3, 31), -1, Unidad::meses, utc(2025, 2, 28)},
      {"months over the year end", "UTC", utc(2025, 11, 30), 3, Unidad::meses, utc(2026, 2, 28)},
      {"a year from 29 February", "UTC", utc(2024, 2, 29, 6), 1, Unidad::anios, utc(2025, 2, 28, 6)},
      {"a month in Madrid's wall time", "Europe/Madrid", utc(2025, 3, 15, 9), 1, Unidad::meses, utc(2025, 4, 15, 8)},
      {"a day in New York", "America/New_York", utc(2025, 3, 8, 15), 1, Unidad::dias, utc(2025, 3, 9, 14)},
      {"beyond 32 bits", "UTC", utc(2025, 1, 1), std::numeric_limits<std::int64_t>::max(), Unidad::dias, std::nullopt},
      {"weeks beyond 32 bits once counted as days", "UTC", utc(2025, 1, 1), 400'000'000, Unidad::semanas, std::nullopt},
      {"beyond the calendar", "UTC", utc(2025, 1, 1), 2'147'483'647, Unidad::dias, std::nullopt},
      {"months beyond the calendar", "UTC", utc(2025, 1, 1), 2'147'483'647, Unidad::meses, std::nullopt},
      {"years beyond the calendar", "UTC", utc(2025, 1, 1), -2'147'483'647, Unidad::anios, std::nullopt},
      {"years from far away", "UTC", *Calendario(Zona::utc()).inicioDelDia(5'000'000, 1, 1), 3'000'000,
       Unidad::anios, std::nullopt},
  };
  // Both sides are optionals, so a case expecting nothing passes only if sumar returns nothing.
  for (const Caso& c : casos) {
    EXPECT_EQ(Calendario(zona(c.zona)).sumar(c.desde, c.cuantas, c.unidad), c.esperado) << c.nombre;
  }
  // The fraction of a second stays.
  EXPECT_EQ(Calendario(Zona::utc()).sumar(utc(2025, 1, 1).mas(0.25), 1, Unidad::dias), utc(2025, 1, 2).mas(0.25));
  EXPECT_FALSE(Calendario(Zona::utc()).sumar(Fecha{std::numeric_limits<double>::quiet_NaN()}, 1, Unidad::dias));
}

TEST(CalendarioAritmetica, SettingATimeOfDay) {
  struct Caso {
    const char* nombre;
    const char* zona;
    Fecha dia;
    int hora, minuto, segundo;
    std::optional<Fecha> esperado;
  };
  // The instant in dia only supplies its local date: 21:59 UTC on 4 June is 23:59 in Madrid, so
  // hour 0 goes back to 22:00 UTC on the 3rd. A skipped time gives the moment of the jump, 01:00
  // UTC, where fecha and sumar give 01:30 for the same 02:30. Hours, minutes and seconds out of
  // range are refused and do not carry.
  const std::vector<Caso> casos = {
      {"summer", "Europe/Madrid", utc(2025, 6, 4, 14), 8, 15, 30, utc(2025, 6, 4, 6, 15, 30)},
      {"from any instant of the day", "Europe/Madrid", utc(2025, 6, 4, 21, 59), 0, 0, 0, utc(2025, 6, 3, 22)},
      {"skipped gives the instant the clocks jump", "Europe/Madrid", utc(2025, 3, 30, 12), 2, 30, 0, utc(2025, 3, 30, 1)},
      {"after the jump", "Europe/Madrid", utc(2025, 3, 30, 12), 3, 0, 0, utc(2025, 3, 30, 1)},
      {"repeated gives the first", "Europe/Madrid", utc(2025, 10, 26, 12), 2, 30, 0, utc(2025, 10, 26, 0, 30)},
      {"after the repeated hour", "Europe/Madrid", utc(2025, 10, 26, 12), 3, 0, 0, utc(2025, 10, 26, 2)},
      {"Kolkata", "Asia/Kolkata", utc(2025, 1, 1, 12), 23, 59, 59, utc(2025, 1, 1, 18, 29, 59)},
      {"hour 24", "UTC", utc(2025, 1, 1), 24, 0, 0, std::nullopt},
      {"minute 60", "UTC", utc(2025, 1, 1), 10, 60, 0, std::nullopt},
      {"second 60", "UTC", utc(2025, 1, 1), 10, 0, 60, std::nullopt},
      {"negative", "UTC", utc(2025, 1, 1), -1, 0, 0, std::nullopt},
      {"no day", "UTC", Fecha{std::numeric_limits<double>::infinity()}, 10, 0, 0, std::nullopt},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Calendario(zona(c.zona)).aLaHora(c.dia, c.hora, c.minuto, c.segundo), c.esperado) << c.nombre;
  }
  // The usual rule for skipped times is back afterwards on this thread.
  EXPECT_EQ(Calendario(zona("Europe/Madrid")).fecha({2025, 3, 30, 2, 30, 0}), utc(2025, 3, 30, 1, 30));
}

TEST(CalendarioAritmetica, Weekdays) {
  // Days are numbered from Sunday as 1 to Saturday as 7, and are those of the calendar's zone: the
  // same instant on 7 June is Sunday in Madrid and Saturday in UTC.
  const Calendario madrid(zona("Europe/Madrid"));
  EXPECT_EQ(madrid.diaDeLaSemana(utc(2025, 6, 4, 14)), 4);     // Wednesday
  EXPECT_EQ(madrid.diaDeLaSemana(utc(2025, 6, 7, 23, 30)), 1);  // already Sunday in Madrid
  EXPECT_EQ(Calendario(Zona::utc()).diaDeLaSemana(utc(2025, 6, 7, 23, 30)), 7);  // still Saturday
  // 2 June 2025 is a Monday, so this holds the constant to Monday's number, 2, although the
  // numbering itself starts on Sunday.
  EXPECT_EQ(madrid.diaDeLaSemana(utc(2025, 6, 2, 10)), Calendario::kPrimerDiaDeLaSemana);
  EXPECT_FALSE(madrid.diaDeLaSemana(Fecha{std::numeric_limits<double>::quiet_NaN()}));
}

// --- Offsets from GMT, held to Python's zoneinfo over the system's time-zone data -------------

TEST(Zonas, OffsetsAgreeWithZoneinfoAroundEveryChange) {
  // Python finds each change of offset between 2022 and 2026 (and Kathmandu's move from +05:30
  // to +05:45 in 1986) to the second, and gives the offsets one second and one hour either side,
  // and at noon UTC on the 1st of every month.
  const std::string programa = R"(import sys, json, datetime, zoneinfo
def desfase(z, t):
    return int(datetime.datetime.fromtimestamp(t, z).utcoffset().total_seconds())
salida = []
for nombre, desde, hasta in json.load(open(sys.argv[1])):
    z = zoneinfo.ZoneInfo(nombre)
    t = desde
    while t < hasta:
        if desfase(z, t) != desfase(z, t + 3600):
            a, b = t, t + 3600
            while b - a > 1:
                m = (a + b) // 2
                if desfase(z, m) == desfase(z, a): a = m
                else: b = m
            for d in (-3600, -1, 0, 1, 3600):
                salida.append([nombre, b + d, desfase(z, b + d)])
        t += 3600
    for anio in range(datetime.datetime.fromtimestamp(desde, datetime.timezone.utc).year,
                      datetime.datetime.fromtimestamp(hasta, datetime.timezone.utc).year):
        for mes in range(1, 13):
            t = int(datetime.datetime(anio, mes, 1, 12, tzinfo=datetime.timezone.utc).timestamp())
            salida.append([nombre, t, desfase(z, t)])
print(json.dumps(salida))
)";
  // The program walks each span in steps of an hour and, when the offset differs across a step,
  // halves it. Its end a keeps the old offset and b has another, so when they are one second apart
  // b is the first second of the new offset. The end of the span is exclusive, so monthly samples
  // run from 2022 to 2026.
  const double desde = utc(2022, 1, 1).unix(), hasta = utc(2027, 1, 1).unix();
  nlohmann::json tramos = nlohmann::json::array();
  for (const char* nombre : {"Europe/London", "Europe/Madrid", "America/New_York", "Australia/Lord_Howe"})
    tramos.push_back({nombre, desde, hasta});
  tramos.push_back({"Asia/Kathmandu", utc(1985, 1, 1).unix(), utc(1987, 1, 1).unix()});
  const std::optional<std::string> salida = pruebas::conPython(programa, tramos.dump());
  // Without a result from Python there is nothing to compare with, so the test is skipped, not
  // failed.
  if (!salida) GTEST_SKIP() << "python3 is not installed";
  const nlohmann::json esperados = nlohmann::json::parse(*salida);
  // Counts the rows received for each zone, monthly samples included, not the clock changes
  // themselves. A zone with two changes a year gives 5 * 12 = 60 monthly rows plus 5 * 2 * 5 = 50
  // around its changes, 110 in all. Without these totals, an empty answer would pass the loop
  // below unchecked.
  std::map<std::string, int> cambios;
  for (const auto& fila : esperados) {
    const std::string nombre = fila[0];
    const double t = fila[1];
    const int desfase = fila[2];
    EXPECT_EQ(zona(nombre.c_str()).desfaseEn(Fecha::desdeUnix(t)), desfase) << nombre << " at Unix " << t;
    ++cambios[nombre];
  }
  // Two changes a year in four zones, one in Kathmandu: the oracle did find them.
  for (const char* nombre : {"Europe/London", "Europe/Madrid", "America/New_York", "Australia/Lord_Howe"})
    EXPECT_EQ(cambios[nombre], 5 * 12 + 5 * 2 * 5) << nombre;
  // Two years of monthly samples and five rows around a single change make 29.
  EXPECT_EQ(cambios["Asia/Kathmandu"], 2 * 12 + 5);
}

TEST(Zonas, OffsetsAtChosenInstants) {
  struct Caso {
    const char* zona;
    Fecha fecha;
    std::optional<int> esperado;
  };
  // Offsets are in seconds east of UTC, so Kathmandu's +05:45 is 20700. Instants that cannot be
  // placed give nothing, so an offset of 0 still means UTC time.
  const std::vector<Caso> casos = {
      {"Europe/Madrid", utc(2024, 1, 15), 3600},
      {"Europe/Madrid", utc(2024, 3, 31, 0, 59, 59), 3600},  // the second before the change
      {"Europe/Madrid", utc(2024, 3, 31, 1), 7200},
      {"Asia/Kathmandu", utc(2024, 6, 1), 5 * 3600 + 45 * 60},
      {"Australia/Lord_Howe", utc(2024, 1, 1), 11 * 3600},  // half an hour of summer time
      {"Australia/Lord_Howe", utc(2024, 7, 1), 10 * 3600 + 30 * 60},
      {"UTC", utc(2024, 7, 1), 0},
      {"Europe/Madrid", Fecha{std::numeric_limits<double>::infinity()}, std::nullopt},
      {"Europe/Madrid", Fecha{std::numeric_limits<double>::quiet_NaN()}, std::nullopt},
      {"Europe/Madrid", Fecha{1e18}, std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(zona(c.zona).desfaseEn(c.fecha), c.esperado) << c.zona << " " << c.fecha.desde2001;
}

// The system's zone, from TZ or the system setting, held to the C library's own reading of it.
TEST(Zonas, TheSystemsCurrentZone) {
  const char* antes = std::getenv("TZ");
  // The text is copied because the pointer from getenv may stop being valid once the variable is
  // changed below.
  const std::optional<std::string> guardado = antes ? std::optional<std::string>(antes) : std::nullopt;
  // localtime_r is not required to read TZ again, so tzset has to run first for each case's value
  // to take effect. The lambda must therefore be called while that case's TZ is still set.
  const auto desfaseDeLaLibreriaC = [](std::time_t t) {
    ::tzset();
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return static_cast<int>(tm.tm_gmtoff);
  };
  ::unsetenv("TZ");
  // Read with TZ unset, before the cases run, as the answer expected when TZ names no zone.
  const std::string delSistema = Zona::actual().id();
  struct Caso {
    const char* tz;  // null: unset
    std::optional<std::string> id;  // nothing: checked by the C library's offsets alone
    bool comoLaLibreriaC = true;    // the C library reads an unknown name as UTC
  };
  // A leading colon and a full path into the zoneinfo directory both reduce to the plain
  // identifier.
  const std::vector<Caso> casos = {
      {"Asia/Kathmandu", "Asia/Kathmandu"},
      {":America/New_York", "America/New_York"},
      {"/usr/share/zoneinfo/Australia/Lord_Howe", "Australia/Lord_Howe"},
      {"UTC", "UTC"},
      {"EST5EDT", "EST5EDT"},
      {"", "UTC"},
      {"Nowhere/Atlantis", delSistema, false},  // names no zone: the system setting
      {nullptr, std::nullopt},          // the system setting
  };
  for (const Caso& c : casos) {
    if (c.tz) {
      ::setenv("TZ", c.tz, 1);
    } else {
      ::unsetenv("TZ");
    }
    // Must come after the environment change, since the answer depends on TZ at the time of the
    // call.
    const Zona actual = Zona::actual();
    if (c.id) {
      EXPECT_EQ(actual.id(), *c.id) << (c.tz ? c.tz : "unset");
    }
    // For a name it does not know the C library falls back to UTC and Zona::actual to the system's
    // zone, so their offsets need not match.
    if (!c.comoLaLibreriaC) continue;
    // One instant in January and one in July, so zones with summer time are compared at both of
    // their offsets, in either hemisphere.
    for (const Fecha f : {utc(2024, 1, 15, 12), utc(2024, 7, 15, 12)}) {
      EXPECT_EQ(actual.desfaseEn(f), desfaseDeLaLibreriaC(static_cast<std::time_t>(f.unix())))
          << (c.tz ? c.tz : "unset") << " gives " << actual.id();
    }
  }
  // TZ belongs to the whole process, so later tests would inherit the last case. The checks above
  // are not fatal, so a failure still reaches this point; an ASSERT among them would return early
  // and leave TZ changed.
  if (guardado) {
    ::setenv("TZ", guardado->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

TEST(Zonas, OneZonePerIdentifierShared) {
  // Asking again for an identifier is cheap: it gives the zone already built, not a new one.
  using plataforma::tiempo::interno::ZonaIcu;
  const std::optional<Zona> primera = Zona::conId("Pacific/Chatham");
  const std::optional<Zona> otraVez = Zona::conId("Pacific/Chatham");
  const std::optional<Zona> otra = Zona::conId("Asia/Kathmandu");
  // Fatal, because the lines below dereference all three.
  ASSERT_TRUE(primera && otraVez && otra);
  // Comparing zones with == would not show sharing, since equal zones could be separate objects;
  // comparing addresses does.
  EXPECT_EQ(ZonaIcu::retenida(*primera), ZonaIcu::retenida(*otraVez));
  EXPECT_EQ(&ZonaIcu::de(*primera), &ZonaIcu::de(*otraVez));
  EXPECT_NE(ZonaIcu::retenida(*primera), ZonaIcu::retenida(*otra));
  EXPECT_NE(&ZonaIcu::de(*primera), &ZonaIcu::de(*otra));
  // The offsets show that each identifier still leads to its own zone: 13:45 ahead for Chatham in
  // its January summer time, and 20700 seconds, 5:45, for Kathmandu.
  EXPECT_EQ(otraVez->desfaseEn(utc(2024, 1, 1)), 13 * 3600 + 45 * 60);
  EXPECT_EQ(otra->desfaseEn(utc(2024, 1, 1)), 20700);
}

// --- Whole days between the days of two instants ----------------------------------------------

TEST(CalendarioAritmetica, DaysBetweenTheDaysOfTwoInstants) {
  struct Caso {
    const char* que;
    const char* zona;
    Fecha desde, hasta;
    std::optional<std::int64_t> esperado;
  };
  // The count is of local midnights crossed, not of 24-hour periods. In Madrid 22:00 UTC on 26
  // October and 22:59 UTC on the 27th are almost 25 hours apart but share a day, giving 0, while a
  // single second across midnight gives 1. In Etc/GMT+12 the sign is reversed, so local time is 12
  // hours behind UTC: 11:00 and 13:00 UTC read 23:00 and 01:00, one day apart.
  const std::vector<Caso> casos = {
      {"the same day", "Europe/Madrid", utc(2024, 5, 1, 6), utc(2024, 5, 1, 20), 0},
      {"a second across midnight", "Europe/Madrid", utc(2024, 4, 30, 21, 59, 59), utc(2024, 4, 30, 22), 1},
      {"backwards is negative", "Europe/Madrid", utc(2024, 5, 3, 10), utc(2024, 5, 1, 10), -2},
      {"the 23-hour day is one day", "Europe/Madrid", utc(2024, 3, 30, 11), utc(2024, 3, 31, 10), 1},
      {"both ends of the 23-hour day", "Europe/Madrid", utc(2024, 3, 30, 23), utc(2024, 3, 31, 21, 59), 0},
      {"the 25-hour day is one day", "Europe/Madrid", utc(2024, 10, 26, 10), utc(2024, 10, 27, 11), 1},
      {"both ends of the 25-hour day", "Europe/Madrid", utc(2024, 10, 26, 22), utc(2024, 10, 27, 22, 59), 0},
      {"a week across the spring change", "Europe/Madrid", utc(2024, 3, 28, 23, 30), utc(2024, 4, 5, 21, 30), 7},
      {"in UTC, one day", "UTC", utc(2024, 6, 1, 9), utc(2024, 6, 1, 11), 0},
      {"at +14 the same instants straddle midnight", "Pacific/Kiritimati", utc(2024, 6, 1, 9), utc(2024, 6, 1, 11), 1},
      {"14 hours behind, another midnight", "Etc/GMT+12", utc(2024, 6, 1, 11), utc(2024, 6, 1, 13), 1},
      {"a leap year", "UTC", utc(2024, 1, 1), utc(2025, 1, 1), 366},
      {"the day the Gregorian calendar began follows 4 October 1582", "UTC", utc(1582, 10, 14, 12),
       utc(1582, 10, 15, 12), 1},
      {"an instant the calendar cannot place", "UTC", utc(2024, 1, 1), Fecha{std::numeric_limits<double>::infinity()},
       std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(Calendario(zona(c.zona)).diasEntre(c.desde, c.hasta), c.esperado) << c.que;
}

}  // namespace
