/*
 * Checks an expense from three sides: its JSON text, the range of amounts accepted, and its
 * conversion to euros. Two small builders feed the tests, one making an expense from an amount and
 * a currency, the other a day's set of rates. Fixed tables pin down the edges, such as half cents,
 * rates of zero and results close to 10^38. The last test writes 2000 generated amounts and rates
 * for a Python script and compares its answers, line by line and in the same order, with the C++
 * results and their total.
 */
#include "SirelNucleo/Viaje/Gasto.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "SirelNucleo/Viaje/CuadernoDeViaje.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::decimal::Decimal;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;
using plataforma::tiempo::Fecha;
using pruebas::viaje::CasoDeLectura;
using pruebas::viaje::comprobarLecturas;
using pruebas::viaje::uuid;

// The amount comes in as text, so no double stands between the digits of a case and the Decimal.
// The id, the date and the absent photo are fixed, and the exact JSON expected further down
// depends on them.
Gasto gasto(std::string_view cantidad, std::string_view moneda = "EUR") {
  return Gasto(uuid(1), "Cena", Decimal::desdeJSON(cantidad), moneda, Fecha{760'000'000.5}, std::nullopt);
}

// Three ways of setting the currency are told apart: the constructor turns "usd" into "USD", while
// assigning the field and reading JSON both leave "jpy" as it is.
TEST(Gasto, OnlyTheConstructorUpperCasesTheCurrency) {
  const Gasto g(uuid(1), "  cena en Roma ", Decimal::desdeTexto("12.5"), "usd", Fecha{1}, uuid(2));
  EXPECT_EQ(g.moneda, "USD");
  EXPECT_EQ(g.concepto, "  cena en Roma ");
  EXPECT_EQ(gasto("1", "Eur").moneda, "EUR");
  Gasto cambiado = g;
  cambiado.moneda = "jpy";
  EXPECT_EQ(cambiado.moneda, "jpy");
  EXPECT_EQ(plataforma::json::decodificar<Gasto>(plataforma::json::codificar(cambiado)).moneda, "jpy");
}

TEST(Gasto, AmountsAreWrittenAndReadAsTheirExactDigits) {
  // A detour through double would spoil some of these: 0.1 has no exact binary form, and the last
  // one has 29 digits where a double carries about 17.
  const char* cantidades[] = {"0.1", "12.345", "0.0000001", "999999999999.99", "7", "123456789012345678901234567.89"};
  for (const char* c : cantidades) {
    const Gasto g = gasto(c);
    const std::string texto = plataforma::json::codificar(g);
    EXPECT_EQ(plataforma::json::decodificar<Gasto>(texto), g) << c;
    // The number in the text reads back as exactly that decimal (never as a double's digits).
    const auto desde = texto.find("\"cantidad\":") + 11;
    // The key with its quotes and colon takes 11 characters, so the number starts right after
    // them. It ends at the next comma, which is there because the currency follows the amount.
    const std::string numero = texto.substr(desde, texto.find(',', desde) - desde);
    EXPECT_EQ(Decimal::desdeJSON(numero), Decimal::desdeJSON(c)) << numero;
  }
  // Pins the whole text: the order of the keys, the amount as a bare number, and no "foto" key
  // when there is no photo.
  EXPECT_EQ(plataforma::json::codificar(gasto("12.345")),
            R"({"id":"00000000-0000-4000-8000-000000000001","concepto":"Cena","cantidad":12.345,"moneda":"EUR",)"
            R"("fecha":760000000.5})");
}

TEST(Gasto, StrictReading) {
  const Json base = plataforma::json::analizar(plataforma::json::codificar(gasto("12.345")));
  // Each case changes one thing in a valid text. A missing key gives faltaClave, a value of the
  // wrong JSON type tipoEquivocado, and one of the right type that cannot be accepted
  // valorNoValido; that is why the id 1 and the photo "foto.jpg" fail differently. Where no error
  // is expected, the last function checks what was read.
  const CasoDeLectura<Gasto> casos[] = {
      {"an amount as text", [](Json& j) { j["cantidad"] = "12.345"; }, ErrorJSON::tipoEquivocado},
      {"no amount", [](Json& j) { j.erase("cantidad"); }, ErrorJSON::faltaClave},
      {"no currency", [](Json& j) { j.erase("moneda"); }, ErrorJSON::faltaClave},
      {"no concepto", [](Json& j) { j.erase("concepto"); }, ErrorJSON::faltaClave},
      {"an id that is not a UUID", [](Json& j) { j["id"] = 1; }, ErrorJSON::tipoEquivocado},
      {"a malformed photo id", [](Json& j) { j["foto"] = "foto.jpg"; }, ErrorJSON::valorNoValido},
      {"an amount of 1e300", [](Json& j) { j["cantidad"] = 1e300; }, ErrorJSON::valorNoValido},
      {"an amount of 10^38", [](Json& j) { j["cantidad"] = 1e38; }, ErrorJSON::valorNoValido},
      {"an amount of -10^38", [](Json& j) { j["cantidad"] = -1e38; }, ErrorJSON::valorNoValido},
      {"an amount finer than 10^-38", [](Json& j) { j["cantidad"] = 1.5e-38; }, ErrorJSON::valorNoValido},
      {"an amount just under 10^38", [](Json& j) { j["cantidad"] = 9.9e37; }, std::nullopt,
       [](const Gasto& g) { return g.cantidad == Decimal::desdeJSON("9.9e37"); }},
      {"an amount of 10^-38", [](Json& j) { j["cantidad"] = 1e-38; }, std::nullopt,
       [](const Gasto& g) { return g.cantidad == Decimal::desdeJSON("1e-38"); }},
      {"a negative amount is read", [](Json& j) { j["cantidad"] = -5; }, std::nullopt,
       [](const Gasto& g) { return g.cantidad == Decimal(-5); }},
      {"a currency in small letters stays so", [](Json& j) { j["moneda"] = "usd"; }, std::nullopt,
       [](const Gasto& g) { return g.moneda == "usd"; }},
      {"a null photo", [](Json& j) { j["foto"] = nullptr; }, std::nullopt, [](const Gasto& g) { return !g.foto; }},
  };
  comprobarLecturas(base, casos);
}

// Two limits meet here: the magnitude must stay below 10^38, and no digit may lie beyond the 38th
// decimal place. So 1e-38 passes, but 1.1e-38 would need a 39th place. The sign makes no
// difference.
TEST(Gasto, TheAmountsANotebookTakes) {
  struct Caso {
    const char* cantidad;
    bool admitida;
  } casos[] = {
      {"0", true}, {"0.01", true}, {"-12.5", true}, {"99999999999999999999999999999999999999", true},
      {"1e38", false}, {"-1e38", false}, {"1e-38", true}, {"1.1e-38", false}, {"1e300", false}, {"1e-300", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(cantidadAdmitida(Decimal::desdeJSON(c.cantidad)), c.admitida) << c.cantidad;
}

// Returns an optional because enEuros takes its rates that way, with nullopt for no rates at all.
// A rate says how much of the currency one euro is worth, so amounts are divided by it: 1 GBP at
// 0.8 is 1.25 euros.
std::optional<CambiosDelDia> cambios(std::map<std::string, Decimal> porEuro) {
  return CambiosDelDia{"2024-01-05", std::move(porEuro), std::nullopt};
}

TEST(Gasto, InEurosWithTheDaysRates) {
  const auto delDia = cambios({{"USD", Decimal::desdeJSON("1.08")},
                               {"JPY", Decimal::desdeJSON("160.5")},
                               {"GBP", Decimal::desdeJSON("0.8")}});
  const auto conDolar = [](const char* r) { return cambios({{"USD", Decimal::desdeJSON(r)}}); };
  // Built field by field, so that the currency stays as written.
  const auto leido = [](const char* cantidad, const char* moneda) {
    Gasto g = gasto(cantidad);
    g.moneda = moneda;
    return g;
  };
  struct Caso {
    const char* que;
    Gasto gasto;
    std::optional<CambiosDelDia> con;
    // Without a value, enEuros must give nothing, which is not the same as giving zero.
    std::optional<const char*> euros;
  };
  // Worked through: 12.345 / 1.08 = 11.4305... gives 11.43, and 1 / 1.6 = 0.625 is a tie that
  // moves away from zero. Only the exact code "EUR" skips rates and rounding; "eur" needs rates,
  // and then 9.999 comes out in cents as 10. At the top end, 1 / 1e-38 is 10^38, just out of
  // range, while the slightly larger rate gives 10^38 - 1.
  const Caso casos[] = {
      {"dollars, rounded to cents", gasto("12.345", "USD"), delDia, "11.43"},
      {"yen", gasto("1000", "JPY"), delDia, "6.23"},
      {"pounds, exactly", gasto("1", "GBP"), delDia, "1.25"},
      {"euros unrounded", gasto("9.999"), delDia, "9.999"},
      {"euros unrounded without rates", gasto("9.999"), std::nullopt, "9.999"},
      {"a half cent goes up", gasto("1", "USD"), conDolar("1.6"), "0.63"},
      {"a negative half cent goes down", gasto("-1", "USD"), conDolar("1.6"), "-0.63"},
      {"just under a half cent goes down", gasto("0.9999999", "USD"), conDolar("1.6"), "0.62"},
      {"a code built in small letters", gasto("10.8", "usd"), delDia, "10"},
      {"a code read in small letters", leido("10.8", "usd"), delDia, "10"},
      {"eur read in small letters, no rates", leido("9.999", "eur"), std::nullopt, std::nullopt},
      {"eur read in small letters, rates: cents", leido("9.999", "eur"), delDia, "10"},
      {"a currency without a rate", gasto("50", "CHF"), delDia, std::nullopt},
      {"no rates", gasto("10", "USD"), std::nullopt, std::nullopt},
      {"a rate of zero is no rate", gasto("10", "USD"), conDolar("0"), std::nullopt},
      {"a negative rate is no rate", gasto("10", "USD"), conDolar("-1.08"), std::nullopt},
      {"a quotient beyond the decimal", gasto("1", "USD"), conDolar("1e-999"), std::nullopt},
      {"a result the notebook could not sum", gasto("1", "USD"), conDolar("1e-38"), std::nullopt},
      {"a result just inside", gasto("1", "USD"), conDolar("1.00000000000000000000000000000000000001e-38"),
       "99999999999999999999999999999999999999"},
      {"an amount the notebook does not take", leido("1e38", "EUR"), std::nullopt, std::nullopt},
      {"nor in another currency", leido("1e38", "GBP"), delDia, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const auto r = c.gasto.enEuros(c.con);
    // Both must agree on whether there is a result before either optional is read below.
    ASSERT_EQ(r.has_value(), c.euros.has_value()) << (r ? r->texto() : "nothing");
    if (r) {
      EXPECT_EQ(*r, Decimal::desdeJSON(*c.euros)) << r->texto();
    }
  }
}

// Each amount ÷ its rate to cents with ROUND_HALF_UP (ties away from zero); the exact quotient
// of numbers of at most 15 digits is far from a tie within 100 digits unless it is one. Then
// the sum of the rounded amounts.
constexpr const char* kOraculoDeGastos = R"(
import sys
from decimal import Decimal, Context, ROUND_HALF_UP
c = Context(prec=100, rounding=ROUND_HALF_UP)
total = Decimal(0)
for linea in open(sys.argv[1]):
    cantidad, cambio = linea.split()
    r = c.divide(Decimal(cantidad), Decimal(cambio)).quantize(Decimal('0.01'), rounding=ROUND_HALF_UP, context=c)
    total = c.add(total, r)
    print(r)
print(total)
)";

TEST(Gasto, AgreesWithPythonOnRandomAmountsAndRates) {
  std::mt19937_64 azar(20240105);
  const auto entre = [&](long long a, long long b) { return std::uniform_int_distribution<long long>(a, b)(azar); };
  // Up to 15 digits, `lugares` of them after the point.
  const auto numero = [&](int lugares) {
    // tope becomes 10 to the number of digits drawn, so the number lies between 1 and tope - 1. It
    // is never zero, which matters because a rate of zero would give no result to compare.
    long long tope = 1;
    for (long long i = entre(1, 15); i > 0; --i) tope *= 10;
    std::string s = std::to_string(entre(1, tope - 1));
    while (static_cast<int>(s.size()) <= lugares) s.insert(s.begin(), '0');
    // The zeros put in front leave a digit before the point: 7 with three places becomes 0007 and
    // then 0.007.
    if (lugares > 0) s.insert(s.end() - lugares, '.');
    return Decimal::desdeTexto(s);
  };
  CuadernoDeViaje cuaderno;
  CambiosDelDia delDia{"2024-01-05", {}, std::nullopt};
  std::string entrada;
  std::size_t empates = 0;
  for (int i = 0; i < 2000; ++i) {
    // A code of its own gives each expense its own rate. It is already in capitals, so the
    // constructor leaves it equal to the key in porEuro.
    const std::string codigo = "C" + std::to_string(i);
    Decimal cambio = numero(static_cast<int>(entre(0, 8)));
    Decimal cantidad = numero(static_cast<int>(entre(0, 3)));
    if (i % 4 == 0) {
      // An odd number of half cents times a rate that divides it exactly: a tie.
      const char* divisores[] = {"1", "2", "4", "5", "8", "0.5", "0.25", "20", "1.6", "0.8"};
      cambio = Decimal::desdeTexto(divisores[entre(0, 9)]);
      // A draw of 3 gives 35 * 0.001 = 0.035. With a rate of 1.6 the amount is 0.056, and dividing
      // it back gives 0.035, exactly halfway between 0.03 and 0.04.
      cantidad = Decimal::desdeTexto(std::to_string(entre(0, 999'999) * 10 + 5)) * Decimal::desdeJSON("0.001") * cambio;
      ++empates;
    }
    delDia.porEuro[codigo] = cambio;
    cuaderno.gastos.push_back(Gasto(uuid(i), "Gasto", cantidad, codigo, Fecha{0}, std::nullopt));
    entrada += cantidad.texto() + " " + cambio.texto() + "\n";
  }
  const auto salida = pruebas::conPython(kOraculoDeGastos, entrada);
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  std::istringstream respuestas(*salida);
  // Copied only now, when the loop has filled in all the rates.
  const std::optional<CambiosDelDia> con = delDia;
  for (const Gasto& g : cuaderno.gastos) {
    std::string esperado;
    ASSERT_TRUE(std::getline(respuestas, esperado));
    SCOPED_TRACE(g.cantidad.texto() + " ÷ " + delDia.porEuro.at(g.moneda).texto() + ": " + esperado);
    const auto r = g.enEuros(con);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, Decimal::desdeJSON(esperado)) << r->texto();
  }
  std::string total;
  ASSERT_TRUE(std::getline(respuestas, total));
  // The total adds amounts already rounded: two of 0.005 would make 0.02, not 0.01. A sum rounded
  // only at the end would not match the script's last line.
  const TotalEnEuros t = cuaderno.totalEnEuros(con);
  EXPECT_EQ(t.euros, Decimal::desdeJSON(total)) << t.euros.texto();
  EXPECT_TRUE(t.sinCambio.empty());
  // One in four of the 2000 rounds makes a tie, so changing either number changes this count.
  EXPECT_EQ(empates, 500u);
}

}  // namespace
