/*
 * Checks a sign with text, an optional translation and logo, a motion, a size, a speed and a
 * colour pair. The tests cover the limits set on construction, the JSON form, the luminance and
 * contrast of the colours, the test for an empty sign and the position of scrolling content.
 * Limits belong to the constructor: assignment and JSON reading keep values outside them. Colours
 * go from channel values to luminance and from there to contrast, and both steps are checked
 * against known figures.
 */
#include "SirelNucleo/Viaje/Cartel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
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

// Gives a sign without translation or logo. The id is fixed so that the JSON text can be compared
// whole, and size and speed go in unchanged so that the constructor does the clamping.
Cartel cartel(double tamano, double velocidad) {
  return Cartel(uuid(1), "Hola", std::nullopt, Cartel::Movimiento::horizontal, tamano, velocidad,
                ColoresDeCartel::blancoSobreAzul, std::nullopt);
}

// Size is held to 40–260 and speed to 20–300, each on its own: 10 and 1000 become 40 and 300,
// while 261 and 19.5 become 260 and 20. Values on a limit and fractions inside the range stay as
// given.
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
  // Both ends belong to the ranges; 260.5 and 19.9 lie just outside.
  EXPECT_TRUE(Cartel::tamanos.contiene(40) && Cartel::tamanos.contiene(260) && !Cartel::tamanos.contiene(260.5));
  EXPECT_TRUE(Cartel::velocidades.contiene(20) && Cartel::velocidades.contiene(300) && !Cartel::velocidades.contiene(19.9));
}

// These strings are the ones stored in JSON, so changing one would make signs already saved
// unreadable. The order of both lists is fixed here too.
TEST(Cartel, RawValuesOfMotionsAndColours) {
  const std::pair<Cartel::Movimiento, const char*> movimientos[] = {{Cartel::Movimiento::fijo, "fijo"},
                                                                    {Cartel::Movimiento::horizontal, "horizontal"},
                                                                    {Cartel::Movimiento::vertical, "vertical"}};
  // The sizes are asserted before the loop because it indexes the tested list by the length of the
  // local one; a shorter list would be read past its end.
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
  // Comparing the whole text fixes the order of the keys, the form of whole doubles (80.0) and the
  // absence of keys for a missing translation or logo.
  EXPECT_EQ(texto,
            R"({"id":"00000000-0000-4000-8000-000000000001","texto":"Hola","movimiento":"horizontal","tamano":80.0,)"
            R"("velocidad":60.0,"colores":"blancoSobreAzul"})");
  EXPECT_EQ(plataforma::json::decodificar<Cartel>(texto), minimo);
  Cartel lleno = minimo;
  lleno.traduccion = "Hello";
  lleno.logo = uuid(2);
  EXPECT_EQ(plataforma::json::decodificar<Cartel>(plataforma::json::codificar(lleno)), lleno);

  // Raw values are matched with their case, so "Fijo" is refused although "fijo" is a motion. A
  // size of 500 and a speed of 1 are read as they stand, since reading does not apply the
  // constructor's limits.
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

TEST(Cartel, ColourPairsTheirNamesAndContrast) {
  struct Caso {
    ColoresDeCartel colores;
    ColorRGB letra, fondo;
    const char* nombre;
    double contraste;  // to two decimals
  };
  const Caso casos[] = {
      {ColoresDeCartel::negroSobreBlanco, {0, 0, 0}, {1, 1, 1}, "Negro sobre blanco", 21.00},
      {ColoresDeCartel::blancoSobreNegro, {1, 1, 1}, {0, 0, 0}, "Blanco sobre negro", 21.00},
      {ColoresDeCartel::negroSobreAmarillo, {0, 0, 0}, {1, 0.84, 0.04}, "Negro sobre amarillo", 14.90},
      {ColoresDeCartel::amarilloSobreNegro, {1, 0.84, 0.04}, {0, 0, 0}, "Amarillo sobre negro", 14.90},
      {ColoresDeCartel::blancoSobreAzul, {1, 1, 1}, {0, 0.23, 0.55}, "Blanco sobre azul", 10.51},
      {ColoresDeCartel::blancoSobreRojo, {1, 1, 1}, {0.64, 0, 0}, "Blanco sobre rojo", 8.20},
      {ColoresDeCartel::verdeSobreNegro, {0.19, 0.82, 0.35}, {0, 0, 0}, "Verde sobre negro", 10.40},
  };
  // A colour pair added to the list without a row here stops the test.
  ASSERT_EQ(std::size(casos), kColoresDeCartel.size());
  for (const Caso& c : casos) {
    SCOPED_TRACE(valorCrudo(c.colores));
    EXPECT_EQ(letra(c.colores), c.letra);
    EXPECT_EQ(fondo(c.colores), c.fondo);
    EXPECT_EQ(nombre(c.colores), c.nombre);
    EXPECT_NEAR(contraste(c.colores), c.contraste, 0.005);
  }
  EXPECT_EQ(contraste(ColoresDeCartel::negroSobreBlanco), 21.0);
}

TEST(Cartel, LuminanceLinearisesAtTheSRGBThreshold) {
  // 0.04 is below the sRGB knee (0.04045) but above the older 0.03928: divided by 12.92, not
  // raised to 2.4.
  struct Caso {
    const char* que;
    ColorRGB color;
    double luminancia;
  } casos[] = {
      {"black", {0, 0, 0}, 0},
      {"white", {1, 1, 1}, 1},
      {"below the knee", {0.04, 0.04, 0.04}, 0.04 / 12.92},
      {"at the knee", {0.04045, 0.04045, 0.04045}, 0.04045 / 12.92},
      {"mid grey", {0.5, 0.5, 0.5}, std::pow(0.555 / 1.055, 2.4)},
      {"pure red", {1, 0, 0}, 0.2126},
      {"pure green", {0, 1, 0}, 0.7152},
      {"pure blue", {0, 0, 1}, 0.0722},
  };
  // The channel weights add up to 1, so a grey has the luminance of its one linearised channel.
  // The tolerance must stay this tight: at 0.04 the two formulas differ by only about 5e-7, and a
  // looser one would not tell which branch was taken.
  for (const auto& c : casos) EXPECT_NEAR(luminancia(c.color), c.luminancia, 1e-12) << c.que;
}

TEST(Cartel, EmptyMeansNoVisibleTextAndNoLogo) {
  const auto con = [](const char* texto, bool logo) {
    Cartel c = cartel(40, 20);
    c.texto = texto;
    if (logo) c.logo = uuid(9);
    return c.vacio();
  };
  EXPECT_TRUE(con("", false));
  // U+00A0, the no-break space, lies outside ASCII, so a check for ASCII blanks alone would take
  // this text for visible.
  EXPECT_TRUE(con(" \n\t\u00A0", false));
  EXPECT_FALSE(con("", true));
  EXPECT_FALSE(con(" . ", false));
}

// The position starts at the window's length and falls by speed × time, wrapping after window plus
// content. With 100, 50 and 25 a cycle lasts 150 / 25 = 6 s: at t = 20 the remainder is 2 s, so
// 100 − 50 = 50. A negative time is not brought into the cycle: t = −2 gives 100 + 50 = 150.
// Without a positive speed and a positive cycle length the position stays at the window's length.
TEST(Cartel, ScrollingPosition) {
  struct Caso {
    const char* que;
    double ventana, contenido, velocidad, t, posicion;
  } casos[] = {
      {"at time 0, beyond the far edge", 100, 50, 25, 0, 100},
      {"halfway through the window", 100, 50, 25, 2, 50},
      {"about to leave the window", 100, 50, 25, 5.9, -47.5},
      {"one cycle later, back at the start", 100, 50, 25, 6, 100},
      {"several cycles later", 100, 50, 25, 20, 50},
      {"before time 0, beyond the window", 100, 50, 25, -2, 150},
      {"no speed", 100, 50, 0, 3, 100},
      {"a negative speed", 100, 50, -25, 3, 100},
      {"nothing to move through", 0, 0, 25, 3, 0},
      {"negative lengths", -100, 50, 25, 3, -100},
  };
  for (const auto& c : casos)
    EXPECT_NEAR(Desplazamiento(c.ventana, c.contenido, c.velocidad).posicion(c.t), c.posicion, 1e-9) << c.que;
}

}  // namespace
