/*
 * Checks a reader of doubles that takes the whole text or nothing, whatever the process locale. An
 * empty optional is a refusal; a number too large or too small for a double is still read, as
 * infinity or zero.
 */
#include "Plataforma/base/Numero.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using plataforma::base::numeroDecimal;

TEST(NumeroDecimal, ReadsTheCLocaleFormsWhole) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Caso {
    const char* texto;
    double valor;
  } leidos[] = {
      {"0", 0},          {"42", 42},          {"-3.7038", -3.7038}, {"+1.5", 1.5},     {"1.", 1},
      {".5", 0.5},       {"1e3", 1000},       {"2.5E-2", 0.025},    {"1e+2", 100},     {"inf", inf},
      {"-Infinity", -inf}, {"INF", inf},      {"1e400", inf},       {"-1e400", -inf},  {"1e-400", 0},
      {"00012.50", 12.5}, {"180.00000000", 180},
  };
  for (const Caso& c : leidos) {
    const auto v = numeroDecimal(c.texto);
    ASSERT_TRUE(v) << c.texto;
    EXPECT_EQ(*v, c.valor) << c.texto;
  }
  for (const char* t : {"nan", "NaN", "-nan"}) {
    const auto v = numeroDecimal(t);
    ASSERT_TRUE(v) << t;
    EXPECT_TRUE(std::isnan(*v)) << t;
  }
  // -0 compares equal to 0, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(*numeroDecimal("-0")));
}

TEST(NumeroDecimal, RefusesWhatIsNotOneWholeNumber) {
  for (const char* t : {"", " 1", "1 ", "\t2", "1,5", "0x1p3", "0x10", "1e", "e5", ".", "-", "+-1", "--1", "1.2.3",
                        "12abc", "infinit", "nan(1)", "in", "1e+", "١٢"}) {
    EXPECT_FALSE(numeroDecimal(t)) << "'" << t << "'";
  }
}

TEST(NumeroDecimal, IgnoresTheProcessLocale) {
  const char* antes = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string because a later setlocale call may overwrite what the pointer refers to.
  const std::string guardado = antes ? antes : "C";
  // Spanish uses a decimal comma, so a reader that followed the locale would stop at the point of
  // 1.25 and accept 1,25.
  if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8")) GTEST_SKIP() << "no es_ES locale";
  EXPECT_EQ(numeroDecimal("1.25"), std::optional<double>(1.25));
  EXPECT_FALSE(numeroDecimal("1,25"));
  std::setlocale(LC_NUMERIC, guardado.c_str());
}

}  // namespace
