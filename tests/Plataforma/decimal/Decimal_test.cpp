/*
 * Checks an exact decimal number: its two text grammars, its limits, order and hash, writing,
 * rounding and conversion to double. Most tests run a table through d and compare texto(), so the
 * expected values can be read as written. The last test draws random operations, hands them to a
 * Python script one per line, and compares its answers with the results of Decimal in the same
 * order. It is skipped when conPython gives no output.
 */
#include "Plataforma/decimal/Decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "soporte/Soporte.h"

namespace {

using plataforma::decimal::Decimal;
using plataforma::decimal::ErrorDecimal;
using plataforma::decimal::Redondeo;

// Reads with the JSON grammar because table values often carry exponents, which desdeTexto
// refuses.
Decimal d(std::string_view t) { return Decimal::desdeJSON(t); }

TEST(Decimal, ReadsJsonNumbersAndPlainTexts) {
  struct Caso {
    const char* nombre;
    const char* texto;
    // Chooses the grammar: true reads with desdeJSON, false with desdeTexto. JSON refuses 01, 1.
    // and .5, while the plain grammar takes 007.50, 5. and .5 but no exponent.
    bool json;
    const char* valor;  // texto() of what is read, or nullptr when it is refused as malformed
  };
  const Caso casos[] = {
      {"integer", "42", true, "42"},
      {"negative fraction", "-12.50", true, "-12.5"},
      {"exponent moves the point", "1.0823e2", true, "108.23"},
      {"capital E and plus sign", "25E+1", true, "250"},
      {"negative exponent", "15e-3", true, "0.015"},
      {"leading zeros in the exponent", "1e-0007", true, "1e-7"},
      {"negative zero is zero", "-0.000", true, "0"},
      {"zero with any exponent is zero", "0e999999999999", true, "0"},
      {"trailing zeros are no digits", "1.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000", true, "1"},
      {"json: leading zero", "01", true, nullptr},
      {"json: no digit after the point", "1.", true, nullptr},
      {"json: no digit before the point", ".5", true, nullptr},
      {"json: plus sign", "+1", true, nullptr},
      {"json: empty exponent", "1e", true, nullptr},
      {"json: space", " 1", true, nullptr},
      {"json: comma", "1,5", true, nullptr},
      {"json: nothing", "", true, nullptr},
      {"json: a sign alone", "-", true, nullptr},
      {"json: infinity", "Infinity", true, nullptr},
      {"json: hexadecimal", "0x10", true, nullptr},
      {"plain: rate", "1.0823", false, "1.0823"},
      {"plain: leading zeros", "007.50", false, "7.5"},
      {"plain: no digit before the point", ".5", false, "0.5"},
      {"plain: no digit after the point", "5.", false, "5"},
      {"plain: negative", "-3.25", false, "-3.25"},
      {"plain: exponent", "1e5", false, nullptr},
      {"plain: two points", "1.2.3", false, nullptr},
      {"plain: point alone", ".", false, nullptr},
      {"plain: plus sign", "+1", false, nullptr},
      {"plain: comma", "1,0921", false, nullptr},
      {"plain: space around", "1.5 ", false, nullptr},
      {"plain: line break", "1.5\n", false, nullptr},
      {"plain: Arabic-Indic digit", "\xd9\xa1", false, nullptr},
      {"plain: nothing", "", false, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The reading waits inside a lambda so that a refusal is thrown within the macro that expects
    // it.
    const auto leer = [&] { return c.json ? Decimal::desdeJSON(c.texto) : Decimal::desdeTexto(c.texto); };
    if (c.valor) {
      EXPECT_EQ(leer().texto(), c.valor);
    } else {
      EXPECT_FALLO(leer(), ErrorDecimal::malFormado);
    }
  }
}

TEST(Decimal, RefusesWhatLeavesTheLimitsAtOnce) {
  // 100 significant digits are the most a text may carry. Zeros in front of them or at the end are
  // not counted, as the texts with a million zeros below show.
  const std::string cien(100, '7'), cientoUno(101, '7');
  EXPECT_EQ(d(cien).texto(), cien);
  EXPECT_EQ(d("-0." + cien).texto(), "-0." + cien);
  EXPECT_FALLO(d(cientoUno), ErrorDecimal::fueraDeLimites);
  EXPECT_FALLO(Decimal::desdeTexto("0.000" + cientoUno), ErrorDecimal::fueraDeLimites);
  EXPECT_EQ(d("1e1000").texto(), "1e1000");
  EXPECT_EQ(d("1e-1000").texto(), "1e-1000");
  EXPECT_EQ(d("123e998").texto(), "1.23e1000");  // the exponent is that of the last digit
  EXPECT_FALLO(d("1e1001"), ErrorDecimal::fueraDeLimites);
  EXPECT_FALLO(d("1e-1001"), ErrorDecimal::fueraDeLimites);
  // After 1000 zeros the 1 stands at decimal place 1001, one past the smallest exponent allowed.
  EXPECT_FALLO(Decimal::desdeTexto("0." + std::string(1000, '0') + "1"), ErrorDecimal::fueraDeLimites);

  // Huge exponents and long texts cost one pass: a million digits, and exponents far past any
  // integer type, answer at once. The bound is some 200 times what the sanitizer build takes
  // here, so that no busy machine reaches it, while building 10^999999999, or going over the
  // million digits again for each digit, would take hours.
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_FALLO(d("1e999999999"), ErrorDecimal::fueraDeLimites);
  EXPECT_FALLO(d("1e99999999999999999999999999999999999999"), ErrorDecimal::fueraDeLimites);
  EXPECT_FALLO(d("-1e-99999999999999999999999999999999999999"), ErrorDecimal::fueraDeLimites);
  // Dropping the trailing zeros leaves a single digit, so it is the exponent, 1000000, that is out
  // of range here, not the number of digits.
  EXPECT_FALLO(d("1" + std::string(1000000, '0')), ErrorDecimal::fueraDeLimites);
  EXPECT_FALLO(d(std::string(1000000, '9')), ErrorDecimal::fueraDeLimites);
  EXPECT_EQ(d("1." + std::string(1000000, '0')).texto(), "1");
  EXPECT_EQ(Decimal::desdeTexto(std::string(1000000, '0') + "3").texto(), "3");
  // The limits apply to the value once its zeros are dropped, not to the exponent as written:
  // 10^500000 times 10^-500000 is 1.
  EXPECT_EQ(d("1" + std::string(500000, '0') + "e-500000").texto(), "1");
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(30));

  // Results are exact beyond what a text may hold.
  const Decimal grande = d(std::string(60, '9'));
  // (10^60 - 1)^2 is 10^120 - 2·10^60 + 1, which is 59 nines, an 8, 59 zeros and a 1: 120 digits,
  // more than a text could bring in.
  EXPECT_EQ((grande * grande).texto(), std::string(59, '9') + "8" + std::string(59, '0') + "1");
  EXPECT_EQ((d("1e1000") * Decimal(10)).texto(), "1e1001");
  EXPECT_EQ((d("1e-1000") * d("0.1")).texto(), "1e-1001");
  // The sum has 1001 digits, because every place between the two ones must be kept.
  EXPECT_EQ((d("1e1000") + d("1")).texto(), "1" + std::string(999, '0') + "1");
  EXPECT_EQ(Decimal::dividir(Decimal(1), Decimal(3), 1000, Redondeo::mitadAPar).texto(), "0." + std::string(1000, '3'));
  EXPECT_EQ(Decimal::dividir(d("1e1000"), d("0.1"), 0, Redondeo::mitadAPar).texto(), "1e1001");
  // The quotient is the 100 digits times 10^2000, so neither a large dividend nor a tiny divisor
  // may cost digits.
  EXPECT_EQ(Decimal::dividir(d("1e1000") * d(cien), d("1e-1000"), 1000, Redondeo::mitadAPar), d(cien) * d("1e1000") * d("1e1000"));
  // But bounded: a value squared again and again, or its exponent grown, is refused within a
  // few steps, never cut.
  Decimal cuadrado = d(cien);
  int pasos = 0;
  try {
    // The counter grows only after a square has been stored, so when one throws, pasos holds the
    // number that succeeded. Each square roughly doubles the 100 digits. If nothing were refused
    // the loop would end at 20 and the check below would fail.
    for (; pasos < 20; ++pasos) cuadrado = cuadrado * cuadrado;
  } catch (const plataforma::decimal::FalloDecimal& f) {
    EXPECT_EQ(f.caso(), ErrorDecimal::fueraDeLimites);
  }
  EXPECT_EQ(pasos, 6);  // 6,400 digits; the next square would have 12,800
  Decimal potencia = d("1e1000");
  // Nine products on top of the first factor give 10^1000 ten times over, 10^10000, which is the
  // largest exponent a result may have.
  for (int i = 1; i < 10; ++i) potencia = potencia * d("1e1000");
  EXPECT_EQ(potencia.texto(), "1e10000");
  EXPECT_FALLO(potencia * Decimal(10), ErrorDecimal::fueraDeLimites);
  EXPECT_FALLO(potencia + Decimal(1), ErrorDecimal::fueraDeLimites);  // 10,001 digits
  Decimal diminuto = d("1e-1000");
  for (int i = 1; i < 10; ++i) diminuto = diminuto * d("1e-1000");
  EXPECT_EQ(diminuto.texto(), "1e-10000");
  EXPECT_FALLO(diminuto * d("0.1"), ErrorDecimal::fueraDeLimites);
  // The number of places is itself limited to 1000 either way, whatever the value needs: 1/2 takes
  // a single place and is refused all the same.
  EXPECT_FALLO(Decimal::dividir(Decimal(1), Decimal(2), 1001, Redondeo::mitadAPar), ErrorDecimal::fueraDeLimites);
  EXPECT_FALLO(Decimal(1).redondeado(-1001, Redondeo::mitadAPar), ErrorDecimal::fueraDeLimites);
  EXPECT_FALLO(Decimal::dividir(Decimal(1), Decimal(), 2, Redondeo::mitadAPar), ErrorDecimal::divisionPorCero);
  // Zero divided by zero is reported as a division by zero too, with no special case for the
  // dividend.
  EXPECT_FALLO(Decimal::dividir(Decimal(), Decimal(), 2, Redondeo::mitadAPar), ErrorDecimal::divisionPorCero);
  // What rounds to within the limits is fine.
  EXPECT_EQ(Decimal::dividir(Decimal(1), Decimal(4), 1000, Redondeo::mitadAPar).texto(), "0.25");
  // The exact quotient, 10^-1001, is a tenth of the last place kept. It rounds to zero instead of
  // being refused as out of limits.
  EXPECT_EQ(Decimal::dividir(d("1e-1000"), Decimal(10), 1000, Redondeo::mitadLejosDeCero).texto(), "0");
  // Evaluated from the left, the large values cancel to zero before the 1 is added.
  EXPECT_EQ((d("1e1000") - d("1e1000") + Decimal(1)).texto(), "1");
  // Rounding to more places than the value has leaves it as it is: 1e-999 needs 999 and 1000 are
  // allowed.
  EXPECT_EQ(d("1e-999").redondeado(1000, Redondeo::mitadAPar), d("1e-999"));
}

TEST(Decimal, IntegersOfEveryWidthAreExact) {
  EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).texto(), "-9223372036854775808");
  EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::max()).texto(), "9223372036854775807");
  EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).texto(), "18446744073709551615");
  EXPECT_EQ(Decimal(std::uint8_t{200}).texto(), "200");
  EXPECT_EQ(Decimal(-1500).texto(), "-1500");
  EXPECT_EQ(Decimal(0), Decimal());
  // This magnitude is one more than std::int64_t can hold, so the negation must not be done in
  // that type.
  EXPECT_EQ(-Decimal(std::numeric_limits<std::int64_t>::min()), d("9223372036854775808"));
}

TEST(Decimal, ComparesAndHashesByValue) {
  struct Par {
    const char* a;
    const char* b;
    // Only the sign counts: 1 when a is greater, -1 when it is less, 0 when both texts are the
    // same value.
    int orden;  // a <=> b
  };
  const Par pares[] = {
      {"1.50", "1.5", 0},
      {"100", "1e2", 0},
      {"-0", "0", 0},
      {"0.1e1", "1", 0},
      {"123456789012345678901234567890", "1.23456789012345678901234567890e29", 0},
      {"1.5", "1.05", 1},
      {"-1.5", "-1.05", -1},
      {"0.999", "1", -1},
      {"-0.001", "0", -1},
      {"99", "100", -1},
      {"1e-1000", "0", 1},
      {"1e1000", "9.99e999", 1},
      {"123456789012345678901", "123456789012345678900", 1},
      {"-123456789012345678901", "-123456789012345678900", -1},
      {"1234567890123456789.5", "1234567890123456789.49999999999", 1},
      {"5", "12e-1", 1},
  };
  std::unordered_set<Decimal> vistos;
  for (const Par& p : pares) {
    SCOPED_TRACE(std::string(p.a) + " vs " + p.b);
    const Decimal a = d(p.a), b = d(p.b);
    EXPECT_EQ((a <=> b) < 0, p.orden < 0);
    EXPECT_EQ((a <=> b) > 0, p.orden > 0);
    // Swapping the operands must reverse the order; comparing 0 with an ordering gives that
    // ordering reversed.
    EXPECT_EQ(b <=> a, 0 <=> (a <=> b));
    EXPECT_EQ(a == b, p.orden == 0);
    // Equal values must hash alike however they were written, such as 100 and 1e2. Unequal values
    // may collide, so nothing is asked of their hashes.
    if (p.orden == 0) {
      EXPECT_EQ(std::hash<Decimal>{}(a), std::hash<Decimal>{}(b));
    }
    vistos.insert(a);
  }
  // The set was given 1.50, and lookup goes by value, so another spelling of it is found.
  EXPECT_EQ(vistos.count(d("1.500")), 1u);
  EXPECT_EQ(vistos.count(d("1.0500000000000000000000000000001")), 0u);
}

TEST(Decimal, WritesTheShortestExactDigits) {
  // What is read, then what is written. Powers of ten stay plain from 1e-6 to 1e20 and take an
  // exponent outside that range. Length alone does not decide: 23 digits followed by five zeros
  // are still written out, while with six zeros they take an exponent.
  const std::pair<const char*, const char*> casos[] = {
      {"0.00", "0"},
      {"-7", "-7"},
      {"1234.5000", "1234.5"},
      {"120e1", "1200"},
      {"1e20", "100000000000000000000"},  // 21 digits still plain
      {"1e21", "1e21"},
      {"-1.5e21", "-1.5e21"},
      {"0.000001", "0.000001"},
      {"0.0000012", "0.0000012"},
      {"0.0000001", "1e-7"},
      {"-0.00000015", "-1.5e-7"},
      {"123456789012345678901234567890.123456789", "123456789012345678901234567890.123456789"},
      {"1.0823e-996", "1.0823e-996"},
      {"12345678901234567890123e5", "1234567890123456789012300000"},
      {"12345678901234567890123e6", "1.2345678901234567890123e28"},
  };
  for (const auto& [entrada, salida] : casos) {
    EXPECT_EQ(d(entrada).texto(), salida) << entrada;
    // The stream operator must write the same text as texto().
    std::ostringstream o;
    o << d(entrada);
    EXPECT_EQ(o.str(), salida);
  }
}

TEST(Decimal, RoundsOnceAsTheCallerSays) {
  struct Caso {
    const char* valor;
    // Decimal places to keep. A negative value rounds to the left of the point: -2 keeps hundreds.
    int escala;
    const char* lejos;  // halves away from zero
    // The two columns differ only on ties whose kept digit is even. 1250 in hundreds is 12.5,
    // giving 1300 or 1200, while 1350 is 13.5 and both give 1400.
    const char* par;    // halves to even
  };
  const Caso casos[] = {
      {"2.345", 2, "2.35", "2.34"},     {"-2.345", 2, "-2.35", "-2.34"}, {"2.355", 2, "2.36", "2.36"},
      {"0.625", 2, "0.63", "0.62"},     {"-0.625", 2, "-0.63", "-0.62"}, {"2.3449999", 2, "2.34", "2.34"},
      {"0.5", 0, "1", "0"},             {"1.5", 0, "2", "2"},            {"-0.5", 0, "-1", "0"},
      {"1250", -2, "1300", "1200"},     {"1350", -2, "1400", "1400"},    {"49.999", -2, "0", "0"},
      {"0.004", 2, "0", "0"},           {"0.005", 2, "0.01", "0"},       {"7.1", 3, "7.1", "7.1"},
      {"12345678901234567890.5", 0, "12345678901234567891", "12345678901234567890"},
      {"9999999999999999999999.95", 1, "1e22", "1e22"},
      // Every digit goes, from a value of at least half a unit: 18 digits, then longer ones.
      {"0.999999999999999999", 0, "1", "1"},
      {"-0.999999999999999999", 0, "-1", "-1"},
      {"0.5000000000000000000001", 0, "1", "1"},
      {"-0.5000000000000000000001", 0, "-1", "-1"},
      {"0.99999999999999999999999999999", 0, "1", "1"},
      {"-0.99999999999999999999999999999", 0, "-1", "-1"},
      {"0.04999999999999999999999", 0, "0", "0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    EXPECT_EQ(d(c.valor).redondeado(c.escala, Redondeo::mitadLejosDeCero).texto(), c.lejos);
    EXPECT_EQ(d(c.valor).redondeado(c.escala, Redondeo::mitadAPar).texto(), c.par);
    // Dividing by 1 must agree with plain rounding, so the same table checks both ways in.
    EXPECT_EQ(Decimal::dividir(d(c.valor), Decimal(1), c.escala, Redondeo::mitadLejosDeCero).texto(), c.lejos);
  }
  // Amount × rate, then one division rounded to the target's minor units.
  const auto convertir = [](const char* cantidad, const char* tasaA, const char* tasaDe, int decimales) {
    // The product is exact, so the division is the only step that rounds. Rounding the product
    // first could push a value onto or over a tie.
    return Decimal::dividir(d(cantidad) * d(tasaA), d(tasaDe), decimales, Redondeo::mitadLejosDeCero).texto();
  };
  EXPECT_EQ(convertir("100", "161.5", "1", 0), "16150");
  // The way back from the line above: 16150 / 161.5 is exactly 100.
  EXPECT_EQ(convertir("16150", "1", "161.5", 2), "100");
  EXPECT_EQ(convertir("1", "0.33871", "1", 3), "0.339");
  EXPECT_EQ(convertir("1", "0.41171", "1", 3), "0.412");
  EXPECT_EQ(convertir("10", "1.0921", "1.0921", 2), "10");
  // 0.01 / 0.8 = 0.0125: a tie that a double, holding 0.0125 as 0.01249999..., rounds down.
  EXPECT_EQ(convertir("0.01", "1", "0.8", 3), "0.013");
  // -1/8 is -0.125, a tie at two places, and the even neighbour is -0.12.
  EXPECT_EQ(Decimal::dividir(Decimal(-1), Decimal(8), 2, Redondeo::mitadAPar).texto(), "-0.12");
  // The signs cancel to 0.125, and away from zero the same tie gives 0.13.
  EXPECT_EQ(Decimal::dividir(Decimal(-1), Decimal(-8), 2, Redondeo::mitadLejosDeCero).texto(), "0.13");
  EXPECT_EQ(Decimal::dividir(Decimal(2), Decimal(3), 0, Redondeo::mitadAPar).texto(), "1");
}

TEST(Decimal, DoublesOnlyWhereAsked) {
  EXPECT_EQ(d("0.1").aDouble(), 0.1);
  EXPECT_EQ(d("-1.0823").aDouble(), -1.0823);
  EXPECT_EQ(d("123456789012345678901234567890").aDouble(), 1.2345678901234568e29);
  // A value beyond the range of double becomes infinity with its sign; this conversion does not
  // throw.
  EXPECT_EQ(d("1e400").aDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(d("-1e400").aDouble(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(d("1e-400").aDouble(), 0.0);
  // The result is zero, and -0.0 equals 0.0, so the sign has to be checked apart.
  EXPECT_TRUE(std::signbit(d("-1e-400").aDouble()));
  EXPECT_EQ(Decimal().aDouble(), 0.0);
}

// --- Against Python's fractions and decimal ----------------------------------------------------

// Random amounts and rates as a person or a bank writes them (0 to 6 places, now and then
// negative, zero or 20 to 35 digits long), and ties built on purpose.
class Generador {
 public:
  // One draw in twenty is zero and one in twenty has 20 to 35 digits. The rest are short, with up
  // to nine digits, and one in four of the values other than zero is negative.
  std::string cantidad() {
    const int tipo = entre(0, 19);
    if (tipo == 0) return "0";
    const bool negativo = entre(0, 3) == 0;
    if (tipo == 1) return (negativo ? "-" : "") + cifras(entre(20, 35), entre(0, 12));
    return (negativo ? "-" : "") + cifras(entre(1, 9), entre(0, 6));
  }
  // Always positive: a rate.
  std::string tasa() { return entre(0, 9) == 0 ? cifras(entre(20, 30), entre(0, 10)) : cifras(entre(1, 7), entre(0, 6)); }
  // A value with lugares + 1 places whose last digit is 5: halfway at `lugares` places.
  std::string empate(int lugares) {
    // The first digit is never 0, so the value is not zero even before the 5 is added.
    std::string t = (entre(0, 2) == 0 ? "-" : "") + cifras(entre(1, 8), 0);
    if (lugares >= 0) {
      t += '.';
      for (int i = 0; i < lugares; ++i) t += static_cast<char>('0' + entre(0, 9));
      t += '5';
    } else {
      // Left of the point the last digit becomes the 5 and zeros fill the places below it. For -2,
      // 1234 turns into 12350, halfway between 12300 and 12400; a single digit turns into 50,
      // halfway between 0 and 100.
      t = t.substr(0, t.size() - 1) + "5" + std::string(static_cast<std::size_t>(-lugares - 1), '0');
    }
    return t;
  }
  // Both ends are included. Each call advances the shared generator, so adding or moving a call
  // changes the cases drawn after it.
  int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar_); }

 private:
  // `n` digits, the last `lugares` of them after the point.
  std::string cifras(int n, int lugares) {
    std::string s;
    // A first digit other than 0 makes the number really have n digits.
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + entre(i == 0 ? 1 : 0, 9));
    if (lugares == 0) return s;
    // When the point would fall at or before the first digit, zeros are put in front so that one
    // stays before it: 47 with three places becomes 0047, then 0.047.
    if (lugares >= n) s.insert(0, static_cast<std::size_t>(lugares - n + 1), '0');
    s.insert(s.size() - static_cast<std::size_t>(lugares), ".");
    return s;
  }
  // The fixed seed makes each run of the same build draw the same cases, so a failing line can be
  // seen again.
  std::mt19937_64 azar_{20240105};
};

// Each line: an operation and its operands; each answer: one line, the value (as Python's
// decimal writes it, read back with desdeJSON), the order (-1, 0, 1) or the double (repr).
constexpr const char* kOraculo = R"(import sys
from fractions import Fraction
from decimal import Decimal, Context, Inexact, ROUND_HALF_UP, ROUND_HALF_EVEN
exacto = Context(prec=5000, traps=[Inexact])
ancho = Context(prec=5000)
modos = {'lejos': ROUND_HALF_UP, 'par': ROUND_HALF_EVEN}

def redondear(x, lugares, modo):
    # x × 10^lugares exactly, then its integer part and an exact stand-in for the rest that is
    # below, at or above one half as the rest is: decimal's rounding decides from there.
    escalado = x * Fraction(10) ** lugares
    q, r = divmod(abs(escalado.numerator), escalado.denominator)
    d = escalado.denominator
    resto = '0' if r == 0 else '0.25' if 2 * r < d else '0.5' if 2 * r == d else '0.75'
    t = exacto.add(Decimal(q), Decimal(resto)).quantize(Decimal(1), rounding=modos[modo], context=ancho)
    if escalado < 0:
        t = exacto.minus(t)
    return t.scaleb(-lugares, exacto)

for linea in open(sys.argv[1]):
    p = linea.split()
    op = p[0]
    if op == 'suma':
        v = exacto.add(Decimal(p[1]), Decimal(p[2]))
    elif op == 'resta':
        v = exacto.subtract(Decimal(p[1]), Decimal(p[2]))
    elif op == 'producto':
        v = exacto.multiply(Decimal(p[1]), Decimal(p[2]))
    elif op == 'divide':
        v = redondear(Fraction(p[1]) / Fraction(p[2]), int(p[3]), p[4])
    elif op == 'redondea':
        v = redondear(Fraction(p[1]), int(p[2]), p[3])
    elif op == 'compara':
        a, b = Fraction(p[1]), Fraction(p[2])
        print((a > b) - (a < b))
        continue
    elif op == 'double':
        print(repr(float(Fraction(p[1]))))
        continue
    print(v.normalize(exacto))
)";

TEST(Decimal, AgreesWithPythonFractionsAndDecimal) {
  Generador g;
  std::vector<std::string> lineas;
  const char* modos[] = {"lejos", "par"};
  // The names are those in the script's own table of modes; both sides must change together.
  const auto modo = [](std::string_view m) { return m == "lejos" ? Redondeo::mitadLejosDeCero : Redondeo::mitadAPar; };
  // Each round adds ten lines, 6000 in all, and the script is started once for the whole batch.
  for (int i = 0; i < 600; ++i) {
    const std::string a = g.cantidad(), b = g.cantidad(), r = g.tasa(), s = g.tasa();
    const std::string m = modos[i % 2];
    const std::string lugares = std::to_string(g.entre(0, 6));
    lineas.push_back("suma " + a + " " + b);
    lineas.push_back("resta " + a + " " + b);
    lineas.push_back("producto " + a + " " + r);
    lineas.push_back("compara " + a + " " + b);
    lineas.push_back("double " + a);
    // Amount × rate ÷ rate, rounded once.
    lineas.push_back("divide " + (d(a) * d(r)).texto() + " " + s + " " + lugares + " " + m);
    // Places from -3 to 12 take the division to both sides of the point. The divisor comes from
    // tasa, which is never zero.
    lineas.push_back("divide " + a + " " + s + " " + std::to_string(g.entre(-3, 12)) + " " + m);
    lineas.push_back("redondea " + a + " " + lugares + " " + m);
    // Ties on purpose: a halfway value rounded at its place, and as the quotient of itself
    // times a divisor that makes the division exact.
    const int enEmpate = g.entre(-2, 6);
    const std::string t = g.empate(enEmpate);
    lineas.push_back("redondea " + t + " " + std::to_string(enEmpate) + " " + m);
    // Multiplying by one of these and dividing by it again gives back the tie exactly: 2.5 and
    // 0.04 become the division 0.1 / 0.04, rounded at no places.
    static const char* exactos[] = {"2", "4", "0.5", "0.25", "8", "1.25", "20", "0.04", "0.8", "1"};
    const std::string divisor = exactos[g.entre(0, 9)];
    lineas.push_back("divide " + (d(t) * d(divisor)).texto() + " " + divisor + " " + std::to_string(enEmpate) + " " + m);
  }
  std::string entrada;
  for (const auto& l : lineas) entrada += l + "\n";
  const std::optional<std::string> salida = pruebas::conPython(kOraculo, entrada);
  // Without an interpreter there is nothing to compare with, so the test is skipped, not failed.
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  std::istringstream respuestas(*salida);
  std::size_t empates = 0;
  for (const std::string& linea : lineas) {
    std::string esperado;
    // Answers are matched to operations by position alone. This stops the test at once, because
    // with one missing the rest could not be paired.
    ASSERT_TRUE(std::getline(respuestas, esperado)) << "no answer for " << linea;
    std::istringstream partes(linea);
    std::string op, x, y, z, w;
    // Only divide fills all five fields. For redondea, y holds the places and z the mode; the
    // shorter operations leave the last fields empty.
    partes >> op >> x >> y >> z >> w;
    SCOPED_TRACE(linea + "  ->  " + esperado);
    if (op == "compara") {
      const auto orden = d(x) <=> d(y);
      EXPECT_EQ(std::to_string(orden < 0 ? -1 : orden > 0 ? 1 : 0), esperado);
      continue;
    }
    if (op == "double") {
      double v = 0;
      // Python's repr writes enough digits to give the same double when read back, so the
      // comparison can be exact. from_chars does not depend on the locale.
      std::from_chars(esperado.data(), esperado.data() + esperado.size(), v);
      EXPECT_EQ(d(x).aDouble(), v);
      continue;
    }
    Decimal obtenido;
    if (op == "suma") obtenido = d(x) + d(y);
    if (op == "resta") obtenido = d(x) - d(y);
    if (op == "producto") obtenido = d(x) * d(y);
    if (op == "divide") obtenido = Decimal::dividir(d(x), d(y), std::stoi(z), modo(w));
    if (op == "redondea") obtenido = d(x).redondeado(std::stoi(y), modo(z));
    // Compared as values, since Python may write 1E+2 where texto() gives 100.
    EXPECT_EQ(obtenido, d(esperado)) << obtenido.texto();
    // What is written must read back as the same value. Products here have at most 35 + 30 = 65
    // digits, within the 100 that d accepts.
    EXPECT_EQ(d(obtenido.texto()), obtenido);
    // Counts the rounded values that are ties and on which the modes disagree. A tie next to an
    // odd digit goes the same way in both, so only some of the 600 ties built for redondea are
    // counted.
    if (op == "redondea" && d(x) != obtenido && d(x).redondeado(std::stoi(y), Redondeo::mitadAPar) !=
                                                     d(x).redondeado(std::stoi(y), Redondeo::mitadLejosDeCero))
      ++empates;
  }
  // The two roundings part ways only on ties: make sure the cases held plenty.
  EXPECT_GT(empates, 100u);
}

}  // namespace
