/*
 * Checks how raw forecast values become what is shown: wind speeds in whole km/h, compass wording
 * for directions, and weather codes with their Spanish descriptions. Unusable input is expected to
 * give an empty optional, not a made-up value. The conversions for speed and direction are tested
 * alone first and then together, where a whole wind is built from them.
 */
#include "SirelNucleo/Viaje/Tiempo/PrevisionDelTiempo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace sirel;
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// The factor is 3.6, so 1.25 m/s is 4.5 km/h and gives 5. The row with 3e18 would be 1.08e19,
// beyond the largest 64-bit integer, and must be refused before the conversion. Negative zero is
// not below zero, so it passes.
TEST(Viento, MetresPerSecondBecomeWholeKmhRoundedHalfAwayFromZero) {
  struct Caso {
    const char* nombre;
    double ms;
    std::optional<std::int64_t> kmh;
  };
  const Caso casos[] = {
      {"one", 1, 4},
      {"4.5 rounds up", 1.25, 5},
      {"5.5", 5.5, 20},
      {"ten", 10, 36},
      {"0.5 km/h rounds up", 0.13888888888888890, 1},
      {"negative zero is zero", -0.0, 0},
      {"negative", -0.5, std::nullopt},
      {"not a number", kNaN, std::nullopt},
      {"infinite", kInf, std::nullopt},
      {"too large for 64 bits", 3e18, std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(Viento::kmhDe(c.ms), c.kmh) << c.nombre;
}

// A sector includes its lower edge: 22.5 is already northeast and 337.5 already north. North wraps
// around, so 360 is accepted like 0, but nothing above it is.
TEST(Viento, DirectionsFallInto45DegreeSectorsCentredOnEachPoint) {
  struct Caso {
    double grados;
    std::optional<std::string> rumbo;
  };
  const Caso casos[] = {
      {0, "del norte"},    {22.4, "del norte"},   {22.5, "del noreste"},  {67.5, "del este"},
      {90, "del este"},    {135, "del sureste"},  {180, "del sur"},       {225, "del suroeste"},
      {270, "del oeste"},  {315, "del noroeste"}, {337.5, "del norte"},   {359.9, "del norte"},
      {360, "del norte"},  {-1, std::nullopt},    {360.01, std::nullopt}, {kNaN, std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(Viento::rumboDe(c.grados), c.rumbo) << c.grados;
}

// A bad gust, such as -1 or not-a-number, is dropped and the wind survives; a bad or absent speed
// or direction discards the whole wind.
TEST(Viento, FromTheServicesValuesNeedsSpeedAndDirectionButNotGusts) {
  EXPECT_EQ(Viento::deMetrosPorSegundo(5, std::nullopt, 90), Viento(18, std::nullopt, 90, "del este"));
  EXPECT_EQ(Viento::deMetrosPorSegundo(5, 10, 90), Viento(18, 36, 90, "del este"));
  EXPECT_EQ(Viento::deMetrosPorSegundo(5, -1, 90), Viento(18, std::nullopt, 90, "del este"));
  EXPECT_EQ(Viento::deMetrosPorSegundo(5, kNaN, 90), Viento(18, std::nullopt, 90, "del este"));
  EXPECT_EQ(Viento::deMetrosPorSegundo(-1, 10, 90), std::nullopt);
  EXPECT_EQ(Viento::deMetrosPorSegundo(5, 10, 400), std::nullopt);
  EXPECT_EQ(Viento::deMetrosPorSegundo(std::nullopt, 10, 90), std::nullopt);
  EXPECT_EQ(Viento::deMetrosPorSegundo(5, 10, std::nullopt), std::nullopt);
}

TEST(SimbolosMET, BaseCodesAndTheirDescriptions) {
  struct Caso {
    const char* codigo;
    const char* base;
  };
  // The base is the first non-empty piece between underscores, which is why "_day" gives "day".
  // Text with nothing but underscores has no such piece and comes back whole.
  const Caso bases[] = {
      {"partlycloudy_night", "partlycloudy"},
      {"rain", "rain"},
      {"_day", "day"},
      {"", ""},
      {"___", "___"},
      {"lightrain", "lightrain"},
      {"rainshowersandthunder_polartwilight", "rainshowersandthunder"},
  };
  for (const Caso& c : bases) EXPECT_EQ(SimbolosMET::base(c.codigo), c.base) << c.codigo;

  // Descriptions are looked up by exact base code, so a suffix must be removed first and case
  // matters.
  EXPECT_EQ(SimbolosMET::descripcion("clearsky"), "Despejado");
  EXPECT_EQ(SimbolosMET::descripcion("rainshowersandthunder"), "Chubascos y tormenta");
  EXPECT_EQ(SimbolosMET::descripcion("heavysnow"), "Nieve fuerte");
  EXPECT_EQ(SimbolosMET::descripcion("clearsky_day"), std::nullopt);
  EXPECT_EQ(SimbolosMET::descripcion("Clearsky"), std::nullopt);
  EXPECT_EQ(SimbolosMET::descripcion("heavysleet"), std::nullopt);
}

// The flag has three states, and a stays unset while b is set to false.
TEST(MomentoDelTiempo, AnAbsentDayFlagDiffersFromFalse) {
  MomentoDelTiempo a, b;
  b.deDia = false;
  EXPECT_NE(a, b);
}

}  // namespace
