/*
 * Checks how one written token becomes an amount: valor gives its value or nothing, and
 * conCentimos tells whether the last separator has two digits after it. Two tables fix the edge
 * cases, then 5000 random amounts are written in Spanish and English style and compared with a
 * value built from the bare digits.
 */
#include "SirelNucleo/Viaje/Tique/ImporteDeTique.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace sirel {
namespace {

using plataforma::decimal::Decimal;
constexpr auto nada = std::nullopt;

std::optional<Decimal> d(const char* texto) { return Decimal::desdeTexto(texto); }

// The digits after the last separator decide its role: one or two are decimals, three are a
// thousands group, none or four are refused. So "1.234,56" takes the comma as the decimal mark,
// drops the point and gives 1234.56, while "1.234" gives 1234. Up to nine integer digits are read,
// but only six when there is no separator.
TEST(ImporteDeTiqueValor, MarksSeparatorsAndSymbols) {
  const struct {
    const char* nombre;
    std::string texto;
    std::optional<Decimal> esperado;
  } casos[] = {
      {"decimal comma", "12,50", d("12.5")},
      {"decimal point", "12.50", d("12.5")},
      {"one decimal", "12,5", d("12.5")},
      {"Spanish thousands", "1.234,56", d("1234.56")},
      {"English thousands", "1,234.56", d("1234.56")},
      {"three digits after the only separator", "1.234", d("1234")},
      {"two thousands separators", "1.234.567,89", d("1234567.89")},
      {"thousands only", "1,234,567", d("1234567")},
      {"symbol before", "\u20AC12,50", d("12.5")},
      {"symbol after", "12,50\u20AC", d("12.5")},
      {"minus is dropped", "-12,50", d("12.5")},
      {"minus and symbol", "-\u00A312.50", d("12.5")},
      {"symbols at both ends", "$12.50\u20AA", d("12.5")},
      {"yen without decimals", "\u00A5980", d("980")},
      {"six digits", "123456", d("123456")},
      {"seven digits without a separator", "1234567", nada},
      {"nine integer digits", "123456789,99", d("123456789.99")},
      {"ten integer digits", "1234567890,99", nada},
      {"ten digits grouped", "1.234.567.890,99", nada},
      {"four decimals", "12,5000", nada},
      {"a separator at the end", "12,", nada},
      {"a separator first", ",50", nada},
      {"a symbol inside", "12\u20AC50", nada},
      {"a code is no symbol", "EUR12", nada},
      {"a letter after", "12,50x", nada},
      {"a space inside", "12 50", nada},
      {"only a symbol", "\u20AC", nada},
      {"empty", "", nada},
      {"Arabic-Indic digits", "\u0661\u0662", nada},
      {"a mark on a digit", "12,5\u0301", nada},
      {"a mark on the symbol", "\u20AC\u030112,50", nada},
      {"zero", "0,00", d("0")},
      {"leading zeros", "007", d("7")},
  };
  for (const auto& c : casos) EXPECT_EQ(ImporteDeTique::valor(c.texto), c.esperado) << c.nombre;
}

// The token need not read as an amount here: "EUR 3,99x" is true, though valor refuses letters at
// either end.
TEST(ImporteDeTiqueConCentimos, TwoDigitsAfterTheLastSeparator) {
  const struct {
    const char* texto;
    bool esperado;
  } casos[] = {
      {"12,50", true},    {"\u20AC3.99", true}, {"1.234,56", true}, {"12,5", false}, {"1.234", false},
      {"12", false},      {"EUR 3,99x", true},  {"12,", false},     {"", false},     {"3,99\u0301", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ImporteDeTique::conCentimos(c.texto), c.esperado) << c.texto;
}

// Amounts written as Spanish and English receipts write them read back their value.
TEST(ImporteDeTiqueValor, RandomAmountsInBothStyles) {
  std::mt19937_64 azar(20250312);
  const auto simbolos = ImporteDeTique::simbolos();
  for (int vez = 0; vez < 5000; ++vez) {
    const int cifras = std::uniform_int_distribution<int>(1, 9)(azar);
    // tope is ten to the power cifras, so three digits draw from 0 to 999 and long amounts do not
    // crowd out the short ones.
    std::uint64_t tope = 1;
    for (int i = 0; i < cifras; ++i) tope *= 10;
    const std::uint64_t entera = std::uniform_int_distribution<std::uint64_t>(0, tope - 1)(azar);
    // Three decimals are left out because they would read as a thousands group.
    const int decimales = std::uniform_int_distribution<int>(0, 2)(azar);
    std::string fraccion;
    for (int i = 0; i < decimales; ++i) fraccion += static_cast<char>('0' + azar() % 10);
    const bool espanol = azar() % 2 == 0;
    const bool agrupado = azar() % 2 == 0;
    const char miles = espanol ? '.' : ',';
    const char marca = espanol ? ',' : '.';

    const std::string digitos = std::to_string(entera);
    std::string escrito;
    for (std::size_t i = 0; i < digitos.size(); ++i) {
      // Counting from the right, 1234567 takes a separator before its 2 and its 5; the check on i
      // keeps 123456 from starting with one.
      if (agrupado && i > 0 && (digitos.size() - i) % 3 == 0) escrito += miles;
      escrito += digitos[i];
    }
    if (decimales > 0) escrito += marca + fraccion;
    const auto& simbolo = simbolos[azar() % simbolos.size()].first;
    switch (azar() % 4) {
      case 0: escrito = std::string(simbolo) + escrito; break;
      case 1: escrito += simbolo; break;
      case 2: escrito = "-" + escrito; break;
      default: break;
    }

    // Only an ungrouped whole number of more than six digits is refused.
    const bool sinSeparador = decimales == 0 && (!agrupado || entera < 1000);
    const std::optional<Decimal> esperado =
        sinSeparador && digitos.size() > 6 ? std::nullopt
                                           : std::optional(Decimal::desdeTexto(digitos + (decimales ? "." + fraccion : "")));
    ASSERT_EQ(ImporteDeTique::valor(escrito), esperado) << escrito;
    ASSERT_EQ(ImporteDeTique::conCentimos(escrito), decimales == 2) << escrito;
  }
}

}  // namespace
}  // namespace sirel
