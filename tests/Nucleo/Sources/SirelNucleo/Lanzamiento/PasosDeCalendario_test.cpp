/*
 * Adds a count of minutes, hours, days or months to an instant and compares the result with one
 * worked out apart from the calendar. Minutes and hours are elapsed time, whereas days and months
 * keep the local wall clock, so their real length depends on the zone. Both ends are written in
 * UTC, which makes a clock change show up as a shifted hour. The last test covers instants and
 * counts for which there must be no result.
 */
#include "SirelNucleo/Lanzamiento/PasosDeCalendario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Lanzamiento/FechasDePrueba.h"

namespace {

using plataforma::tiempo::Fecha;
using pruebas::utc;
using sirel::PasoDeCalendario;
using sirel::sumarAlCalendario;

// In 2026 Madrid moves from CET (+1) to CEST (+2) on 29 March at 02:00, and back on 25 October
// at 03:00.
TEST(PasosDeCalendario, StepsInMadridAcrossMonthEndsAndClockChanges) {
  struct Caso {
    const char* nombre;
    // A UTC instant, as is `esperado`. Madrid's clock reads one hour more in winter and two in
    // summer: 09:00 here is 10:00 on 28 March 2026, and 10:00 the next day is already 08:00 UTC,
    // 23 hours later.
    Fecha desde;
    PasoDeCalendario paso;
    // Signed: a negative count steps back.
    std::int64_t cuantos;
    Fecha esperado;
  };
  // Some rows traced in local time. 02:30 on 28 March plus a day would be 02:30 on the 29th, which
  // does not exist, so it becomes 03:30 summer time, 01:30 UTC. In October 02:30 happens twice and
  // the first one, 00:30 UTC, is taken. For months the day is cut to the length of the target
  // month: 999 months are 83 years and 3 months, so 31 January 2026 gives April 2109, on the 30th.
  const std::vector<Caso> casos = {
      {"minutes are fixed time across spring forward", utc(2026, 3, 29, 0, 30), PasoDeCalendario::minuto, 60,
       utc(2026, 3, 29, 1, 30)},
      {"an hour is fixed time across fall back", utc(2026, 10, 25, 0, 30), PasoDeCalendario::hora, 1,
       utc(2026, 10, 25, 1, 30)},
      {"24 hours are not a day across spring forward", utc(2026, 3, 28, 9), PasoDeCalendario::hora, 24,
       utc(2026, 3, 29, 9)},
      {"the day of spring forward lasts 23 hours", utc(2026, 3, 28, 9), PasoDeCalendario::dia, 1,
       utc(2026, 3, 29, 8)},
      {"the day of fall back lasts 25 hours", utc(2026, 10, 24, 8), PasoDeCalendario::dia, 1, utc(2026, 10, 25, 9)},
      {"a day into the skipped hour lands after it", utc(2026, 3, 28, 1, 30), PasoDeCalendario::dia, 1,
       utc(2026, 3, 29, 1, 30)},
      {"a day into the repeated hour takes its first occurrence", utc(2026, 10, 24, 0, 30), PasoDeCalendario::dia,
       1, utc(2026, 10, 25, 0, 30)},
      {"from the second occurrence of the repeated hour", utc(2026, 10, 25, 1, 30), PasoDeCalendario::dia, 1,
       utc(2026, 10, 26, 1, 30)},
      {"a day over a month end", utc(2026, 1, 31, 9), PasoDeCalendario::dia, 1, utc(2026, 2, 1, 9)},
      {"a day over a year end", utc(2026, 12, 31, 22, 30), PasoDeCalendario::dia, 1, utc(2027, 1, 1, 22, 30)},
      {"days back", utc(2026, 3, 1, 9), PasoDeCalendario::dia, -1, utc(2026, 2, 28, 9)},
      {"31 January and a month is 28 February", utc(2026, 1, 31, 9), PasoDeCalendario::mes, 1, utc(2026, 2, 28, 9)},
      {"or 29 February in a leap year", utc(2028, 1, 31, 9), PasoDeCalendario::mes, 1, utc(2028, 2, 29, 9)},
      {"31 March and a month is 30 April", utc(2026, 3, 31, 8), PasoDeCalendario::mes, 1, utc(2026, 4, 30, 8)},
      {"a month keeps the wall clock across spring forward", utc(2026, 3, 10, 9), PasoDeCalendario::mes, 1,
       utc(2026, 4, 10, 8)},
      {"a month keeps the wall clock across fall back", utc(2026, 10, 10, 8), PasoDeCalendario::mes, 1,
       utc(2026, 11, 10, 9)},
      {"months over a year end, clamped", utc(2026, 12, 31, 9), PasoDeCalendario::mes, 2, utc(2027, 2, 28, 9)},
      {"twelve months from 29 February", utc(2028, 2, 29, 9), PasoDeCalendario::mes, 12, utc(2029, 2, 28, 9)},
      {"months back, clamped", utc(2026, 3, 31, 8), PasoDeCalendario::mes, -1, utc(2026, 2, 28, 9)},
      {"months back over a year start", utc(2026, 1, 15, 9), PasoDeCalendario::mes, -13, utc(2024, 12, 15, 9)},
      {"999 months", utc(2026, 1, 31, 9), PasoDeCalendario::mes, 999, utc(2109, 4, 30, 8)},
  };
  const auto calendario = pruebas::madrid();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto r = sumarAlCalendario(calendario, c.desde, c.paso, c.cuantos);
    // Has to stop the test on failure, because the next line reads the value inside the optional.
    ASSERT_TRUE(r.has_value());
    // Subtracting makes a failure print the size of the gap, which tells an hour's slip from a
    // day's at once. No tolerance is given: the instants must match exactly.
    EXPECT_EQ(r->desde2001 - c.esperado.desde2001, 0.0);
  }
}

TEST(PasosDeCalendario, InUtcADayIs24HoursAndTheFractionOfASecondIsKept) {
  const plataforma::tiempo::Calendario calendario(plataforma::tiempo::Zona::utc());
  // A quarter of a second has an exact binary form, so the equalities below need no margin.
  const Fecha desde = utc(2026, 3, 28, 9).mas(0.25);
  EXPECT_EQ(sumarAlCalendario(calendario, desde, PasoDeCalendario::dia, 1), utc(2026, 3, 29, 9).mas(0.25));
  // 10:00 in Madrid on both dates, but in winter time on 28 March and in summer time on 28 April,
  // hence 08:00 UTC. The fraction has to survive the trip through calendar fields.
  EXPECT_EQ(sumarAlCalendario(pruebas::madrid(), desde, PasoDeCalendario::mes, 1), utc(2026, 4, 28, 8).mas(0.25));
  EXPECT_EQ(sumarAlCalendario(pruebas::madrid(), desde, PasoDeCalendario::minuto, 1), desde.mas(60));
}

TEST(PasosDeCalendario, NothingWhereTheCalendarCannotPlaceTheInstant) {
  const auto calendario = pruebas::madrid();
  // Finite, but some three thousand million years away, so it tests the calendar's range and not
  // the handling of special values.
  const Fecha lejos{1e17};
  // These counts overflow once turned into seconds or added to a month number, and the lowest one
  // cannot even be negated in 64 bits.
  const std::int64_t mas = std::numeric_limits<std::int64_t>::max(), menos = std::numeric_limits<std::int64_t>::min();
  for (const auto paso : {PasoDeCalendario::minuto, PasoDeCalendario::hora, PasoDeCalendario::dia, PasoDeCalendario::mes}) {
    SCOPED_TRACE(static_cast<int>(paso));
    // Comparisons with NaN are false, so a range check that only asks whether a value is too low
    // or too high would let it through.
    EXPECT_FALSE(sumarAlCalendario(calendario, Fecha{std::numeric_limits<double>::quiet_NaN()}, paso, 1));
    EXPECT_FALSE(sumarAlCalendario(calendario, Fecha{std::numeric_limits<double>::infinity()}, paso, 1));
    EXPECT_FALSE(sumarAlCalendario(calendario, lejos, paso, 1));
    // Here the instant is an ordinary one and the count alone makes the step impossible.
    EXPECT_FALSE(sumarAlCalendario(calendario, utc(2026, 1, 1), paso, mas));
    EXPECT_FALSE(sumarAlCalendario(calendario, utc(2026, 1, 1), paso, menos));
  }
}

}  // namespace
