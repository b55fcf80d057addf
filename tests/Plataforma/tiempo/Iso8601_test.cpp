/*
 * Checks the reading and writing of ISO 8601 text against known Unix seconds, in both directions.
 * Readers are tested for the exact form they accept, and writers for cutting fractions downwards,
 * for offsets and for the errors they return. The range test ties cabeEnISO8601 to fechaISO8601:
 * whatever the first refuses, the second must refuse too, with an error that tells non-finite
 * dates from those too far away.
 */
#include "Plataforma/tiempo/Iso8601.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "soporte/Soporte.h"

namespace {

using namespace plataforma::tiempo;

TEST(Iso8601, ReadsInternetDateTimesAndWritesWholeSecondsInUtc) {
  struct Caso {
    const char* texto;
    std::optional<double> unix;
  };
  // The offset is taken off to reach UTC: 01:00 at +01:00 is midnight UTC, one second after the
  // leap-day case. A fraction, a space for the T, hour 24 and a missing zone are each refused.
  const Caso casos[] = {
      {"2001-01-01T00:00:00Z", 978307200},     {"1970-01-01T00:00:00Z", 0},
      {"2024-02-29T23:59:59Z", 1709251199},    {"2024-03-01T01:00:00+01:00", 1709251200},
      {"1969-12-31T23:59:59Z", -1},            {"2023-02-29T00:00:00Z", std::nullopt},
      {"2024-01-01T00:00:00.5Z", std::nullopt}, {"2024-01-01 00:00:00Z", std::nullopt},
      {"2024-01-01T24:00:00Z", std::nullopt},  {"2024-01-01T00:00:00", std::nullopt},
  };
  for (const auto& c : casos) {
    auto f = fechaDesdeISO8601(c.texto);
    // This must stop the test on a mismatch, since c.unix is dereferenced below whenever f has a
    // value.
    ASSERT_EQ(f.has_value(), c.unix.has_value()) << c.texto;
    if (f) {
      EXPECT_EQ(f->unix(), *c.unix) << c.texto;
    }
  }
  EXPECT_EQ(fechaISO8601(Fecha::desdeUnix(1709251199.999)), "2024-02-29T23:59:59Z");
  // Whole seconds are cut towards the past, not towards zero: -0.5 belongs to second -1, which is
  // 23:59:59 of the day before.
  EXPECT_EQ(fechaISO8601(Fecha::desdeUnix(-0.5)), "1969-12-31T23:59:59Z");
  EXPECT_FALLO(fechaISO8601(Fecha{std::nan("")}), ErrorISO8601::noFinita);
  EXPECT_FALLO(fechaISO8601(Fecha::desdeUnix(-62167219201.0)), ErrorISO8601::fueraDeRango);  // 0000-01-01 less 1 s
  EXPECT_EQ(fechaISO8601(Fecha::desdeUnix(-62167219200.0)), "0000-01-01T00:00:00Z");
}

TEST(Iso8601, WritesFractionsAndOffsetsAndReadsThemBack) {
  // The form is the number of decimals followed by the offset in minutes. With -90, 23:59:59.5 UTC
  // is written as 22:29:59.5-01:30.
  const struct {
    double unix;
    FormaISO8601 forma;
    const char* texto;
  } casos[] = {
      {1709251199.25, {3, 0}, "2024-02-29T23:59:59.250Z"},
      {1709251199.999, {2, 0}, "2024-02-29T23:59:59.99Z"},  // cut, not rounded up
      {1709251199.25, {0, 60}, "2024-03-01T00:59:59+01:00"},
      {1709251199.5, {1, -90}, "2024-02-29T22:29:59.5-01:30"},
      {-0.5, {3, 0}, "1969-12-31T23:59:59.500Z"},
      {0, {6, 0}, "1970-01-01T00:00:00.000000Z"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(fechaISO8601(Fecha::desdeUnix(c.unix), c.forma), c.texto);
    const auto leida = fechaDesdeISO8601ConFraccion(c.texto);
    ASSERT_TRUE(leida);
    // Cutting to two decimals turns .999 into .99, a loss of 0.009, hence the tolerance of 0.01;
    // with no decimals almost a whole second can go.
    EXPECT_NEAR(leida->unix(), c.unix, c.forma.decimales ? 0.01 : 1.0);
  }
  // Six decimals are accepted in the table above and seven are refused; an offset of a full day,
  // 1440 minutes, is refused as well.
  EXPECT_FALLO(fechaISO8601(Fecha::desdeUnix(0), {7, 0}), ErrorISO8601::fueraDeRango);
  EXPECT_FALLO(fechaISO8601(Fecha::desdeUnix(0), {0, 24 * 60}), ErrorISO8601::fueraDeRango);
  // The reader of whole seconds still refuses a fraction; the other takes any number of digits.
  EXPECT_FALSE(fechaDesdeISO8601("2024-01-01T00:00:00.5Z"));
  // Doubles of this size lie about 0.24 microseconds apart, so the nine digits do not all survive;
  // the result must be the same double as the literal.
  EXPECT_EQ(fechaDesdeISO8601ConFraccion("2024-01-01T00:00:00.123456789Z")->unix(), 1704067200.123456789);
  for (const char* malo : {"2024-01-01T00:00:00.Z", "2024-01-01T00:00:00,5Z", "2024-01-01T00:00:00.5"})
    EXPECT_FALSE(fechaDesdeISO8601ConFraccion(malo)) << malo;
}

// Instants beyond the years of the text, however far (past any 64-bit count of seconds), are
// refused before any conversion, and cabeEnISO8601 says so beforehand.
TEST(Iso8601, InstantsOutsideTheYearsAreRefusedAndSaidSo) {
  struct Caso {
    Fecha fecha;
    bool cabe;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Fecha{x} counts seconds from 2001, whereas desdeUnix counts from 1970. The first two rows of
  // pairs hold both edges of years 0000 to 9999: half a second before the first or one millisecond
  // after the last is already outside. 9223372036854775808 is 2^63, the first value that a signed
  // 64-bit integer cannot hold.
  const std::vector<Caso> casos{
      {Fecha::desdeUnix(-62167219200.0), true},       {Fecha::desdeUnix(253402300799.999), true},
      {Fecha::desdeUnix(-62167219200.5), false},      {Fecha::desdeUnix(253402300800.0), false},
      {Fecha{1e17}, false},                           {Fecha{-1e11}, false},
      {Fecha{1e300}, false},                          {Fecha{-1e300}, false},
      {Fecha{9223372036854775808.0}, false},          {Fecha{inf}, false},
      {Fecha{-inf}, false},                           {Fecha{std::nan("")}, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fecha.desde2001);
    EXPECT_EQ(cabeEnISO8601(c.fecha), c.cabe);
    if (c.cabe) {
      // Four digits of year, the other fields, their separators and the Z make exactly 20
      // characters.
      EXPECT_EQ(fechaISO8601(c.fecha).size(), 20u);
    } else if (std::isfinite(c.fecha.desde2001)) {
      EXPECT_FALLO(fechaISO8601(c.fecha), ErrorISO8601::fueraDeRango);
    } else {
      EXPECT_FALLO(fechaISO8601(c.fecha), ErrorISO8601::noFinita);
    }
  }
}

TEST(Iso8601, ReadsOnlyRealDaysWrittenInFull) {
  struct Caso {
    const char* que;
    const char* texto;
    std::optional<double> unix;  // midnight UTC
  };
  // "2024-1-105" and "+024-01-05" are ten characters long like a proper date, so a check of the
  // length alone would let them through.
  const Caso casos[] = {
      {"a day", "2024-01-05", 1704412800},
      {"the leap day", "2024-02-29", 1709164800},
      {"the leap day of a century divisible by 400", "2000-02-29", 951782400},
      {"before 1970", "1969-12-31", -86400},
      {"no leap day in a common year", "2023-02-29", std::nullopt},
      {"no leap day in 1900", "1900-02-29", std::nullopt},
      {"31 April", "2024-04-31", std::nullopt},
      {"month 13", "2024-13-01", std::nullopt},
      {"day 0", "2024-01-00", std::nullopt},
      {"one-digit month", "2024-1-05", std::nullopt},
      {"one-digit month, ten characters", "2024-1-105", std::nullopt},
      {"a trailing space", "2024-01-05 ", std::nullopt},
      {"a time after it", "2024-01-05T00:00:00Z", std::nullopt},
      {"slashes", "2024/01/05", std::nullopt},
      {"a sign in the year", "+024-01-05", std::nullopt},
      {"a word", "x", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const auto f = diaDesdeISO8601(c.texto);
    ASSERT_EQ(f.has_value(), c.unix.has_value());
    if (f) {
      EXPECT_EQ(f->unix(), *c.unix);
    }
  }
}

}  // namespace
