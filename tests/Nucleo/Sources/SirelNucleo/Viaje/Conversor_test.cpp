/*
 * Checks currency conversion through the euro with exact decimals. The first tests use small
 * tables with results worked out by hand. The later ones write their conversions as lines of text,
 * have a Python script compute them with exact fractions, and read one answer back per line, so
 * the order of the lines must match the order of the stored cases. If Python is missing, those
 * comparisons are skipped.
 */
#include "SirelNucleo/Viaje/Conversor.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/LectorBCE.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::decimal::Decimal;

Decimal d(const char* t) { return Decimal::desdeJSON(t); }

CambiosDelDia con(std::map<std::string, Decimal> porEuro) { return CambiosDelDia{"2024-01-05", std::move(porEuro), {}}; }

// The result is amount × rate(target) ÷ rate(source), with 1 as the euro's rate, rounded once at
// the end. 100 USD to GBP is 100 × 0.86 / 1.0921 = 78.747…, so 78.75. With USD at 3 and JPY at 1,
// one dollar gives 0.33…, which is 0 yen.
TEST(Conversor, ConvertsThroughTheEuroAndRoundsToTheTargetsMinorUnits) {
  struct Caso {
    const char* que;
    const char* cantidad;
    const char* de;
    const char* a;
    std::map<std::string, Decimal> porEuro;
    std::optional<const char*> esperado;
  };
  // Converting a currency to itself still needs its rate, so USD to USD with an empty table gives
  // nothing, while the euro needs no entry. The result is rounded even then: 10.005 becomes 10.01.
  // A missing, zero or negative rate gives no result rather than an error.
  const Caso casos[] = {
      {"euros to yen, code in lower case", "100", "eur", "JPY", {{"JPY", d("161.5")}}, "16150"},
      {"yen back to euros", "16150", "JPY", "EUR", {{"JPY", d("161.5")}}, "100"},
      {"one currency to itself is still rounded", "10", "USD", "USD", {{"USD", d("1.0921")}}, "10"},
      {"to itself, more places than cents", "10.005", "usd", "USD", {{"USD", d("1.0921")}}, "10.01"},
      {"euro to euro needs no rate", "10", "EUR", "eur", {}, "10"},
      {"no rates at all", "10", "USD", "USD", {}, std::nullopt},
      {"to dinars: 3 places", "1", "EUR", "KWD", {{"KWD", d("0.33871")}}, "0.339"},
      {"to Bahraini dinars", "1", "EUR", "BHD", {{"BHD", d("0.41171")}}, "0.412"},
      {"a half goes away from zero", "2.345", "EUR", "USD", {{"USD", d("1")}}, "2.35"},
      {"a negative half too", "-2.345", "EUR", "USD", {{"USD", d("1")}}, "-2.35"},
      {"multiplied before divided", "1", "USD", "JPY", {{"USD", d("3")}, {"JPY", d("1")}}, "0"},
      {"between two rates", "100", "USD", "GBP", {{"USD", d("1.0921")}, {"GBP", d("0.86")}}, "78.75"},
      {"a source code without a rate", "10", "CHF", "EUR", {{"USD", d("1.0921")}}, std::nullopt},
      {"a target code without a rate", "10", "EUR", "CHF", {{"USD", d("1.0921")}}, std::nullopt},
      {"a zero rate gives nothing", "10", "USD", "EUR", {{"USD", d("0")}}, std::nullopt},
      {"a negative rate gives nothing", "10", "EUR", "USD", {{"USD", d("-1.09")}}, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const auto r = Conversor::convertir(d(c.cantidad), c.de, c.a, con(c.porEuro));
    // Asserted, so that past this point the result and the expected text are either both there or
    // both absent.
    ASSERT_EQ(r.has_value(), c.esperado.has_value()) << (r ? r->texto() : "nothing");
    if (r) {
      EXPECT_EQ(*r, d(*c.esperado)) << r->texto();
    }
  }
}

TEST(Conversor, MinorUnitsAndRounding) {
  EXPECT_EQ(Conversor::decimalesRaros().size(), 24u);
  std::size_t tres = 0;
  for (const auto& [codigo, n] : Conversor::decimalesRaros()) tres += n == 3;
  EXPECT_EQ(tres, 7u);
  // An unknown code falls back to 2 places. "JPYX" shows that the code is matched whole and not by
  // its first letters.
  const std::pair<const char*, int> casos[] = {{"jpy", 0}, {"TND", 3}, {"XYZ", 2}, {"uyi", 0},
                                               {"EUR", 2}, {"", 2},    {"JPYX", 2}};
  for (const auto& [codigo, n] : casos) EXPECT_EQ(Conversor::decimales(codigo), n) << codigo;

  EXPECT_EQ(Conversor::redondear(d("2.345"), 2), d("2.35"));
  EXPECT_EQ(Conversor::redondear(d("-2.345"), 2), d("-2.35"));
  // Rounding looks at the full value once. Going through 2.345 first would give 2.35.
  EXPECT_EQ(Conversor::redondear(d("2.3449999"), 2), d("2.34"));
  // Negative places count to the left of the point: to the nearest hundred 1250 is a tie, and it
  // goes away from zero.
  EXPECT_EQ(Conversor::redondear(d("1250"), -2), d("1300"));
}

// The exact quotient from fractions, rounded by decimal's ROUND_HALF_UP (which takes halves
// away from zero) from its integer part and a stand-in for the rest below, at or above a half.
// Given a fifth column, ours, it prints "=" when ours is that value.
constexpr const char* kOraculo = R"(
import sys
from decimal import Decimal, Context, ROUND_HALF_UP
from fractions import Fraction
exacto = Context(prec=400)
for linea in open(sys.argv[1]):
    cantidad, de, a, lugares, *nuestro = linea.split()
    q = Fraction(cantidad) * Fraction(a) / Fraction(de) * Fraction(10) ** int(lugares)
    entero, resto = divmod(abs(q.numerator), q.denominator)
    mitad = '0' if resto == 0 else '0.25' if 2 * resto < q.denominator else '0.5' if 2 * resto == q.denominator else '0.75'
    r = exacto.add(Decimal(entero), Decimal(mitad)).quantize(Decimal(1), rounding=ROUND_HALF_UP, context=exacto)
    if q < 0:
        r = exacto.minus(r)
    r = r.scaleb(-int(lugares), exacto).normalize(exacto)
    print('=' if nuestro and Decimal(nuestro[0]) == r else r)
)";

// Draws test numbers from a seeded generator, so a failing case can be run again. The standard
// fixes the sequence of mt19937 but not how the distribution maps it, so another standard library
// may draw other numbers.
class Azar {
 public:
  explicit Azar(unsigned semilla) : g_(semilla) {}
  // Both ends can be drawn.
  int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g_); }
  // Up to `cifras` digits with `lugares` of them after the point.
  std::string numero(int cifras, int lugares) {
    // The draw lies between 0 and 10^cifras − 1, so it may have fewer digits than asked for. The
    // zeros put in front leave at least one digit before the point: 7 with 3 places becomes "0007"
    // and then "0.007".
    std::string s = std::to_string(std::uniform_int_distribution<long long>(0, potencia(cifras) - 1)(g_));
    while (static_cast<int>(s.size()) <= lugares) s.insert(s.begin(), '0');
    if (lugares > 0) s.insert(s.end() - lugares, '.');
    return s;
  }

 private:
  // A long long holds powers of ten up to n = 18; the largest asked for here is 12.
  static long long potencia(int n) {
    long long p = 1;
    while (n-- > 0) p *= 10;
    return p;
  }
  std::mt19937 g_;
};

TEST(Conversor, AgreesWithPythonOnRandomAmountsAndRates) {
  // Targets with 0, 2 and 3 places; "EUR" has no entry.
  const char* codigos[] = {"EUR", "JPY", "USD", "KWD", "CLP", "GBP", "TND"};
  Azar azar(20240105);
  struct Conversion {
    Decimal cantidad;
    std::string de, a;
    CambiosDelDia cambios;
  };
  std::vector<Conversion> conversiones;
  std::string entrada;
  std::size_t empates = 0;
  for (int i = 0; i < 1500; ++i) {
    CambiosDelDia cambios{"2024-01-05", {}, {}};
    for (const char* c : codigos)
      if (std::string(c) != "EUR") cambios.porEuro[c] = d(azar.numero(azar.entre(1, 9), azar.entre(0, 6)).c_str());
    // The generator can draw zero. Such a rate is replaced, because convertir gives no result for
    // it and the script would divide by zero.
    for (auto& [c, r] : cambios.porEuro)
      if (r.signo() == 0) r = Decimal(7);
    const std::string de = codigos[azar.entre(0, 6)], a = codigos[azar.entre(0, 6)];
    // The table is captured by reference, so the rates replaced further down for a tie are the
    // ones seen afterwards.
    const auto cambio = [&](const std::string& c) { return c == "EUR" ? Decimal(1) : cambios.porEuro.at(c); };
    Decimal cantidad;
    if (i % 3 == 0) {
      // A tie on purpose: cantidad × rate(a) ÷ rate(de) lands exactly halfway between two
      // values of the target's last place (an odd number of halves of it).
      const int lugares = Conversor::decimales(a);
      // Ending the digits in 5, one place beyond the target's last, makes the tie. A draw of 123
      // gives 1235, which is 123.5 for yen and 1.235 for dinars' two-place neighbours such as USD.
      std::string mitad = std::to_string(azar.entre(0, 99999) * 10 + 5);
      while (static_cast<int>(mitad.size()) <= lugares + 1) mitad.insert(mitad.begin(), '0');
      mitad.insert(mitad.end() - (lugares + 1), '.');
      // Rates that divide exactly, so that the amount is a finite decimal.
      const char* divisores[] = {"1", "2", "4", "5", "8", "0.5", "0.25", "20"};
      for (const std::string& c : {de, a})
        if (c != "EUR") cambios.porEuro[c] = d(divisores[azar.entre(0, 7)]);
      // This is the conversion turned round, so converting the amount gives back mitad exactly.
      // The divisors have no prime factors but 2 and 5, and the quotient ends well before 40
      // places, so the rounding mode named here has no effect.
      cantidad = Decimal::dividir(d(mitad.c_str()) * cambio(de), cambio(a), 40, plataforma::decimal::Redondeo::mitadAPar);
      ++empates;
    } else {
      cantidad = d(azar.numero(azar.entre(1, 12), azar.entre(0, 3) == 1 ? 0 : azar.entre(2, 3)).c_str());
    }
    // About half the amounts become negative, so that ties are tried on both sides of zero.
    if (azar.entre(0, 1) == 1) cantidad = -cantidad;
    entrada += cantidad.texto() + " " + cambio(de).texto() + " " + cambio(a).texto() + " " +
               std::to_string(Conversor::decimales(a)) + "\n";
    conversiones.push_back({cantidad, de, a, cambios});
  }
  const auto salida = pruebas::conPython(kOraculo, entrada);
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  std::istringstream respuestas(*salida);
  for (const Conversion& c : conversiones) {
    std::string esperado;
    // Answers are matched to conversions by position alone. A script that stopped early runs out
    // of lines here.
    ASSERT_TRUE(std::getline(respuestas, esperado));
    SCOPED_TRACE(c.cantidad.texto() + " " + c.de + " -> " + c.a + ": " + esperado);
    const auto r = Conversor::convertir(c.cantidad, c.de, c.a, c.cambios);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, d(esperado.c_str())) << r->texto();
  }
  // Guards the test itself: every third round makes a tie, 500 in all, and without them the
  // comparison would say little about halves.
  EXPECT_GT(empates, 400u);
}

// Whatever the readers take converts: rates and amounts of 100 digits give a result, the exact
// quotient rounded once, though it has more digits than a text may.
TEST(Conversor, WhatWasReadAlwaysConverts) {
  const std::string cien = "1234567890123456789012345678901234567890123456789.012345678901234567890123456789012345678901234567891";
  // The point is at index 49, so joining the pieces around it drops it. chico thus has the same
  // 100 digits behind "0.000", about 1.2e-4, against about 1.2e48 for grande.
  const std::optional<Decimal> grande = LectorBCE::cambio(cien), chico = LectorBCE::cambio("0.000" + cien.substr(0, 49) + cien.substr(50));
  ASSERT_TRUE(grande && chico);
  const CambiosDelDia cambios = con({{"USD", *grande}, {"JPY", *chico}, {"KWD", Decimal(3)}});
  const Decimal cantidad = Decimal::desdeTexto(cien), poco = Decimal::desdeTexto("1.5"),
                mucho = Decimal::desdeTexto(std::string(100, '9'));
  struct Caso {
    Decimal cantidad;
    const char* de;
    const char* a;
  };
  const Caso casos[] = {
      {poco, "EUR", "USD"},     {poco, "USD", "EUR"},     {poco, "JPY", "USD"},    {cantidad, "EUR", "EUR"},
      {cantidad, "EUR", "USD"}, {cantidad, "USD", "JPY"}, {cantidad, "JPY", "USD"}, {cantidad, "KWD", "JPY"},
      {-cantidad, "JPY", "KWD"}, {mucho, "EUR", "USD"},
  };
  std::string entrada;
  std::vector<Decimal> nuestros;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.de) + " -> " + c.a);
    std::optional<Decimal> r;
    // Multiplying two numbers of 100 digits gives about 200, more than a text may have. The limit
    // on reading must not stop such a value inside the calculation.
    ASSERT_NO_THROW(r = Conversor::convertir(c.cantidad, c.de, c.a, cambios));
    ASSERT_TRUE(r.has_value());
    const auto cambio = [&](const char* codigo) { return std::string(codigo) == "EUR" ? Decimal(1) : cambios.porEuro.at(codigo); };
    // Our result goes along as the fifth column. The script has to do the comparing, because an
    // answer this long could be refused when read back as a decimal.
    entrada += c.cantidad.texto() + " " + cambio(c.de).texto() + " " + cambio(c.a).texto() + " " +
               std::to_string(Conversor::decimales(c.a)) + " " + r->texto() + "\n";
    // The check after the loop takes the last result, so the row with 100 nines must stay last:
    // times grande it comes to about 1.2e148, well past the limit for a text.
    nuestros.push_back(*r);
  }
  // More digits than a text may hold.
  EXPECT_FALLO(Decimal::desdeJSON(nuestros.back().texto()), plataforma::decimal::ErrorDecimal::fueraDeLimites);
  const auto salida = pruebas::conPython(kOraculo, entrada);
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  std::istringstream respuestas(*salida);
  for (const Decimal& r : nuestros) {
    std::string esperado;
    ASSERT_TRUE(std::getline(respuestas, esperado));
    // On a mismatch the script prints the right value in place of "=", so the failure message
    // shows both.
    EXPECT_EQ(esperado, "=") << r.texto();
  }
}

}  // namespace
