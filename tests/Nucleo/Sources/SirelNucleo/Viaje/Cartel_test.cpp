#include "SirelNucleo/Viaje/Cartel.h"

#include <gtest/gtest.h>

#include <optional>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;
using pruebas::viaje::CasoDeLectura;
using pruebas::viaje::comprobarLecturas;
using pruebas::viaje::uuid;

Cartel cartel(double tamano, double velocidad) {
  return Cartel(uuid(1), "Hola", std::nullopt, Cartel::Movimiento::horizontal, tamano, velocidad,
                ColoresDeCartel::blancoSobreAzul, std::nullopt);
}

TEST(Cartel, OnlyTheConstructorClampsSizeAndSpeed) {
  struct Caso {
    double tamano, velocidad;
    double tamanoGuardado, velocidadGuardada;
  } casos[] = {
      {10, 1000, 40, 300}, {260, 20, 260, 20}, {40, 300, 40, 300}, {261, 19.5, 260, 20}, {-5, -5, 40, 20}, {150.5, 99.25, 150.5, 99.25},
  };
  for (const Caso& c : casos) {
    const Cartel x = cartel(c.tamano, c.velocidad);
    EXPECT_EQ(x.tamano, c.tamanoGuardado) << c.tamano;
    EXPECT_EQ(x.velocidad, c.velocidadGuardada) << c.velocidad;
  }
  Cartel x = cartel(100, 100);
  x.tamano = 500;  // assigning keeps the value
  EXPECT_EQ(x.tamano, 500);
  EXPECT_TRUE(Cartel::tamanos.contiene(40) && Cartel::tamanos.contiene(260) && !Cartel::tamanos.contiene(260.5));
  EXPECT_TRUE(Cartel::velocidades.contiene(20) && Cartel::velocidades.contiene(300) && !Cartel::velocidades.contiene(19.9));
}

TEST(Cartel, RawValuesOfMotionsAndColours) {
  const std::pair<Cartel::Movimiento, const char*> movimientos[] = {{Cartel::Movimiento::fijo, "fijo"},
                                                                    {Cartel::Movimiento::horizontal, "horizontal"},
                                                                    {Cartel::Movimiento::vertical, "vertical"}};
  ASSERT_EQ(kMovimientosDeCartel.size(), std::size(movimientos));
  for (std::size_t i = 0; i < std::size(movimientos); ++i) {
    EXPECT_EQ(kMovimientosDeCartel[i], movimientos[i].first);
    EXPECT_EQ(valorCrudo(movimientos[i].first), movimientos[i].second);
  }
  const char* colores[] = {"negroSobreBlanco", "blancoSobreNegro", "negroSobreAmarillo", "amarilloSobreNegro",
                           "blancoSobreAzul",  "blancoSobreRojo",  "verdeSobreNegro"};
  ASSERT_EQ(kColoresDeCartel.size(), std::size(colores));
  for (std::size_t i = 0; i < std::size(colores); ++i) EXPECT_EQ(valorCrudo(kColoresDeCartel[i]), colores[i]);
}

TEST(Cartel, JsonWithOptionalTranslationAndLogo) {
  const Cartel minimo = cartel(80, 60);
  const std::string texto = plataforma::json::codificar(minimo);
  EXPECT_EQ(texto,
            R"({"id":"00000000-0000-4000-8000-000000000001","texto":"Hola","movimiento":"horizontal","tamano":80.0,)"
            R"("velocidad":60.0,"colores":"blancoSobreAzul"})");
  EXPECT_EQ(plataforma::json::decodificar<Cartel>(texto), minimo);
  Cartel lleno = minimo;
  lleno.traduccion = "Hello";
  lleno.logo = uuid(2);
  EXPECT_EQ(plataforma::json::decodificar<Cartel>(plataforma::json::codificar(lleno)), lleno);

  const CasoDeLectura<Cartel> casos[] = {
      {"colours that name no pair", [](Json& j) { j["colores"] = "rojoSobreVerde"; }, ErrorJSON::valorNoValido},
      {"a motion that names no case", [](Json& j) { j["movimiento"] = "Fijo"; }, ErrorJSON::valorNoValido},
      {"no velocidad", [](Json& j) { j.erase("velocidad"); }, ErrorJSON::faltaClave},
      {"no colores", [](Json& j) { j.erase("colores"); }, ErrorJSON::faltaClave},
      {"size as text", [](Json& j) { j["tamano"] = "80"; }, ErrorJSON::tipoEquivocado},
      {"a malformed logo id", [](Json& j) { j["logo"] = "logo"; }, ErrorJSON::valorNoValido},
      {"an out-of-range size read as stored", [](Json& j) { j["tamano"] = 500; j["velocidad"] = 1; }, std::nullopt,
       [](const Cartel& c) { return c.tamano == 500 && c.velocidad == 1; }},
      {"null translation and logo", [](Json& j) { j["traduccion"] = nullptr; j["logo"] = nullptr; }, std::nullopt,
       [](const Cartel& c) { return !c.traduccion && !c.logo; }},
  };
  comprobarLecturas(plataforma::json::analizar(texto), casos);
}

}  // namespace
