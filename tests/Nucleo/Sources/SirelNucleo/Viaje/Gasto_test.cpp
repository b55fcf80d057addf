#include "SirelNucleo/Viaje/Gasto.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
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

Gasto gasto(std::string_view cantidad, std::string_view moneda = "EUR") {
  return Gasto(uuid(1), "Cena", Decimal::desdeJSON(cantidad), moneda, Fecha{760'000'000.5}, std::nullopt);
}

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
  const char* cantidades[] = {"0.1", "12.345", "0.0000001", "999999999999.99", "7", "123456789012345678901234567.89"};
  for (const char* c : cantidades) {
    const Gasto g = gasto(c);
    const std::string texto = plataforma::json::codificar(g);
    EXPECT_EQ(plataforma::json::decodificar<Gasto>(texto), g) << c;
    // The number in the text reads back as exactly that decimal (never as a double's digits).
    const auto desde = texto.find("\"cantidad\":") + 11;
    const std::string numero = texto.substr(desde, texto.find(',', desde) - desde);
    EXPECT_EQ(Decimal::desdeJSON(numero), Decimal::desdeJSON(c)) << numero;
  }
  EXPECT_EQ(plataforma::json::codificar(gasto("12.345")),
            R"({"id":"00000000-0000-4000-8000-000000000001","concepto":"Cena","cantidad":12.345,"moneda":"EUR",)"
            R"("fecha":760000000.5})");
}

TEST(Gasto, StrictReading) {
  const Json base = plataforma::json::analizar(plataforma::json::codificar(gasto("12.345")));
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

}  // namespace
