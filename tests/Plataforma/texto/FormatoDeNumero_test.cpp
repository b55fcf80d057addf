/*
 * Checks the text that FormatoDeNumero writes for doubles and for Decimal values under es_ES and
 * en_US. An OpcionesDeNumero holds the minimum and maximum fraction digits, the rule for ties and
 * whether digits are grouped; a formatter is built from a locale plus those options, and escribir
 * returns the string compared here. The last test covers bad digit counts, which are refused when
 * the formatter is built, before a value is written.
 */
#include "Plataforma/texto/FormatoDeNumero.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "soporte/Soporte.h"

namespace {

using plataforma::decimal::Decimal;
using plataforma::decimal::Redondeo;
using plataforma::texto::ErrorFormatoDeNumero;
using plataforma::texto::FormatoDeNumero;
using plataforma::texto::OpcionesDeNumero;

struct Caso {
  const char* nombre;
  const char* locale;
  OpcionesDeNumero opciones;
  double valor;
  const char* escrito;
};

TEST(FormatoDeNumero, WritesDoublesAsTheLocaleDoes) {
  // Members left out take their defaults, which the cases show to be ties to even and grouping on:
  // 3.25 to one place gives "3,2", and 1234.5 in en_US gives "1,234.5".
  const OpcionesDeNumero unoPar{0, 1};
  const OpcionesDeNumero dosSinGrupos{0, 2, Redondeo::mitadAPar, false};
  const OpcionesDeNumero dos{0, 2};
  const OpcionesDeNumero dosLejos{0, 2, Redondeo::mitadLejosDeCero};
  const OpcionesDeNumero exactamenteUno{1, 1};
  const Caso casos[] = {
      {"es: a tie to even goes up", "es_ES", unoPar, 5.75, "5,8"},
      {"es: a tie to even goes down", "es_ES", unoPar, 3.25, "3,2"},
      {"es: no trailing zero", "es_ES", unoPar, 3, "3"},
      {"es: one place", "es_ES", unoPar, 5.5, "5,5"},
      {"es: below one", "es_ES", unoPar, 0.5, "0,5"},
      {"es: a tie by its shortest digits", "es_ES", dos, 1.005, "1"},
      {"es: amount", "es_ES", dosSinGrupos, 42.5, "42,5"},
      {"es: amount without grouping", "es_ES", dosSinGrupos, 1234.5, "1234,5"},
      {"es: large amount without grouping", "es_ES", dosSinGrupos, 1234567.891, "1234567,89"},
      {"es: four digits stay whole", "es_ES", dos, 1234.5, "1234,5"},
      {"es: five digits are grouped", "es_ES", dos, 12345.5, "12.345,5"},
      {"es: millions", "es_ES", dos, -1234567.891, "-1.234.567,89"},
      {"es: a fixed place", "es_ES", exactamenteUno, 12, "12,0"},
      {"es: a fixed place rounded", "es_ES", exactamenteUno, 1234.56, "1234,6"},
      {"en: grouping", "en_US", dos, 1234.5, "1,234.5"},
      {"en: without grouping", "en_US", dosSinGrupos, 1234.5, "1234.5"},
      {"en: negative tie to even", "en_US", dos, -0.125, "-0.12"},
      {"en: negative tie away from zero", "en_US", dosLejos, -0.125, "-0.13"},
      {"en: tie away from zero", "en_US", dosLejos, 2.345, "2.35"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(FormatoDeNumero(c.locale, c.opciones).escribir(c.valor), c.escrito) << c.nombre;
  }
}

TEST(FormatoDeNumero, WritesDecimalsFromTheirOwnDigits) {
  const FormatoDeNumero importe("es_ES", {0, 2, Redondeo::mitadAPar, false});
  EXPECT_EQ(importe.escribir(Decimal::desdeJSON("1234.50")), "1234,5");
  // A tie between 1234.56 and 1234.57: the even 6 wins here, while the formatter below, rounding
  // away from zero, gives 57.
  EXPECT_EQ(importe.escribir(Decimal::desdeJSON("1234.565")), "1234,56");
  EXPECT_EQ(FormatoDeNumero("es_ES", {0, 2, Redondeo::mitadLejosDeCero, false}).escribir(Decimal::desdeJSON("1234.565")),
            "1234,57");
  EXPECT_EQ(importe.escribir(Decimal::desdeJSON("-42")), "-42");
  EXPECT_EQ(importe.escribir(Decimal::desdeJSON("1e-7")), "0");
  EXPECT_EQ(importe.escribir(Decimal::desdeJSON("1.5e30")), "1500000000000000000000000000000");
  // Digits a double would lose.
  EXPECT_EQ(importe.escribir(Decimal::desdeJSON("123456789012345678901234567.125")), "123456789012345678901234567,12");
  // With no places the .5 is a tie, and the last digit 0 is even, so the integer stays as it is.
  // Its 20 digits are more than a double holds.
  EXPECT_EQ(FormatoDeNumero("en_US", {0, 0}).escribir(Decimal::desdeJSON("12345678901234567890.5")),
            "12,345,678,901,234,567,890");
  // The limits of a decimal are within the formatter's.
  const std::string cien(100, '9');
  EXPECT_EQ(FormatoDeNumero("en_US", {0, 0, Redondeo::mitadAPar, false}).escribir(Decimal::desdeJSON(cien)), cien);
  EXPECT_EQ(FormatoDeNumero("en_US", {0, 0, Redondeo::mitadAPar, false}).escribir(Decimal::desdeJSON("1e1000")),
            "1" + std::string(1000, '0'));
}

TEST(FormatoDeNumero, RefusesFractionDigitsOutOfRange) {
  EXPECT_FALLO(FormatoDeNumero("es_ES", {-1, 2}), ErrorFormatoDeNumero::decimalesNoValidos);
  // The minimum may not exceed the maximum, even when both are in range alone.
  EXPECT_FALLO(FormatoDeNumero("es_ES", {3, 2}), ErrorFormatoDeNumero::decimalesNoValidos);
  EXPECT_FALLO(FormatoDeNumero("es_ES", {0, 101}), ErrorFormatoDeNumero::decimalesNoValidos);
  // 100 is the highest maximum accepted. The double is written from its shortest digits: its
  // binary value, 0.1000000000000000055..., would show its tail with this many places.
  EXPECT_EQ(FormatoDeNumero("es_ES", {0, 100}).escribir(0.1), "0,1");
}

}  // namespace
