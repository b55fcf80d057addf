#include "SirelNucleo/Lanzamiento/ColorHex.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using sirel::ColorHex;

TEST(ColorHex, ReadsHashAndSixHexDigitsInAnyCase) {
  struct Caso {
    const char* texto;
    std::optional<std::string> leido;  // the colour's text, when it reads
  };
  const std::vector<Caso> casos = {
      {"#1a2B3c", "#1A2B3C"},
      {"#FFFFFF", "#FFFFFF"},
      {"#000000", "#000000"},
      {"#\xEF\xAC\x80\xEF\xAC\x80\xEF\xAC\x80", "#FFFFFF"},  // "ﬀ" is "FF" in capitals
      {"FFFFFF", std::nullopt},
      {"#FFF", std::nullopt},
      {"#FFFFFFF", std::nullopt},
      {"#GGGGGG", std::nullopt},
      {"#FFFFF ", std::nullopt},
      {" #FFFFFF", std::nullopt},
      {"#-FFFFF", std::nullopt},
      {"##FFFFF", std::nullopt},
      {"#\xEF\xBC\xA6\xEF\xBC\xA6\xEF\xBC\xA6\xEF\xBC\xA6\xEF\xBC\xA6\xEF\xBC\xA6", std::nullopt},  // full-width "Ｆ"
      {"#FFFFF\xFF", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto color = ColorHex::desdeTexto(c.texto);
    EXPECT_EQ(color ? std::optional(color->texto) : std::nullopt, c.leido);
  }
  const auto color = ColorHex::desdeTexto("#FF8000");
  ASSERT_TRUE(color);
  EXPECT_EQ(color->r, 1.0);
  EXPECT_DOUBLE_EQ(color->g, 128.0 / 255.0);
  EXPECT_EQ(color->b, 0.0);
}

// Published figures of the WCAG 2.0 formula (black on white 21:1, #767676 the darkest grey
// that reaches 4.5:1 on white), then the figures against the banners' dark background.
TEST(ColorHex, ContrastRatiosOfTheWcagFormula) {
  struct Caso {
    const char* a;
    const char* b;
    double razon;
  };
  const std::vector<Caso> casos = {
      {"#000000", "#FFFFFF", 21.0},      {"#FFFFFF", "#000000", 21.0},      {"#777777", "#777777", 1.0},
      {"#767676", "#FFFFFF", 4.5422},    {"#777777", "#FFFFFF", 4.4781},    {"#FFFFFF", "#111111", 18.8831},
      {"#000000", "#111111", 1.1121},    {"#0000FF", "#111111", 2.1976},    {"#FF0000", "#111111", 4.7226},
      {"#606060", "#111111", 3.0028},    {"#5F5F5F", "#111111", 2.9572},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_NEAR(ColorHex::contraste(*ColorHex::desdeTexto(c.a), *ColorHex::desdeTexto(c.b)), c.razon, 5e-5);
  }
}

TEST(ColorHex, LuminanceOfTheDarkBackground) {
  EXPECT_EQ(ColorHex::rejilla().texto, "#111111");
  EXPECT_NEAR(ColorHex::rejilla().luz(), 0.005605, 5e-7);
  EXPECT_EQ(ColorHex::desdeTexto("#FFFFFF")->luz(), 1.0);
  EXPECT_EQ(ColorHex::desdeTexto("#000000")->luz(), 0.0);
  // Channel weights: pure green counts for most, pure blue for least.
  EXPECT_NEAR(ColorHex::desdeTexto("#00FF00")->luz(), 0.7152, 1e-12);
  EXPECT_NEAR(ColorHex::desdeTexto("#0000FF")->luz(), 0.0722, 1e-12);
  // The linear part below 0.03928: 10/255 is 0.0392.
  EXPECT_NEAR(ColorHex::desdeTexto("#0A0A0A")->luz(), 10.0 / 255.0 / 12.92, 1e-12);
}

}  // namespace
