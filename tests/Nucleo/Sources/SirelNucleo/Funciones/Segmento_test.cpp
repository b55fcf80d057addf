/*
 * Checks the JSON form of a Segmento, with its required keys and kinds, and that equality and hash
 * agree with each other, including for NaN and minus zero.
 */
#include "SirelNucleo/Funciones/Segmento.h"

#include <gtest/gtest.h>

#include <cmath>

#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::json::ErrorJSON;

TEST(Segmento, RoundTripsAndNeedsAllThreeKeys) {
  const Segmento s{1.25, 2.5, "hola"};
  EXPECT_EQ(plataforma::json::codificar(s), R"({"inicio":1.25,"fin":2.5,"texto":"hola"})");
  EXPECT_EQ(plataforma::json::decodificar<Segmento>(R"({"texto":"hola","fin":2.5,"inicio":1.25,"x":0})"), s);
  // Whole numbers are read as times, and an empty text is a value, not a missing key.
  EXPECT_EQ(plataforma::json::decodificar<Segmento>(R"({"inicio":1,"fin":2,"texto":""})"), (Segmento{1, 2, ""}));
  EXPECT_FALLO(plataforma::json::decodificar<Segmento>(R"({"inicio":1,"fin":2})"), ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<Segmento>(R"({"inicio":1,"texto":"a"})"), ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<Segmento>(R"({"fin":1,"texto":"a"})"), ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<Segmento>(R"({"inicio":"1","fin":2,"texto":"a"})"),
               ErrorJSON::tipoEquivocado);
}

TEST(Segmento, EqualWhenAllFieldsAreAndNaNNever) {
  const Segmento a{0, 1, "a"}, b{0, 1, "a"};
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<Segmento>{}(a), std::hash<Segmento>{}(b));
  EXPECT_NE(a, (Segmento{0, 1, "b"}));
  EXPECT_NE(a, (Segmento{0, 2, "a"}));
  const Segmento nan{std::nan(""), 1, "a"};
  // The object is compared with itself, so an equality that returned true early for equal
  // addresses would fail here.
  EXPECT_NE(nan, nan);
  // Zero and minus zero are one time, so they must hash alike.
  EXPECT_EQ(std::hash<Segmento>{}(Segmento{-0.0, 1, "a"}), std::hash<Segmento>{}(a));
}

}  // namespace
