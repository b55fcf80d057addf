/*
 * Covers traducir, which hands back the Spanish source text when it has no translation, and
 * rellenar, which puts a list of strings and integers into the placeholders of a format.
 */
#include "Plataforma/texto/Textos.h"

#include <gtest/gtest.h>

namespace {

using plataforma::texto::rellenar;
using plataforma::texto::traducir;

TEST(Textos, SpanishServesWithoutTranslation) {
  EXPECT_EQ(traducir(plataforma::texto::kDominioNucleo, "Texto sin traducción"), "Texto sin traducción");
  EXPECT_EQ(traducir(plataforma::texto::kDominioNucleo, ""), "");
}

TEST(Textos, FillsPlaceholdersInOrder) {
  struct Caso {
    const char* formato;
    std::string esperado;
  };
  EXPECT_EQ(rellenar("«%@» y (%@)", {std::string("a"), std::string("b")}), "«a» y (b)");
  EXPECT_EQ(rellenar("código %d", {-50LL}), "código -50");
  EXPECT_EQ(rellenar("%lld notas, 100%%", {3LL}), "3 notas, 100%");
  EXPECT_EQ(rellenar("«%@»", {std::string()}), "«»");
  EXPECT_EQ(rellenar("%@ y %@", {std::string("solo")}), "solo y %@");
  // Text between and after placeholders, a lone or unknown "%", values of the other kind.
  EXPECT_EQ(rellenar("sin nada", {std::string("x")}), "sin nada");
  EXPECT_EQ(rellenar("", {}), "");
  EXPECT_EQ(rellenar("al 50 %", {}), "al 50 %");
  // An unknown "%x" is copied as it stands and uses up no value, so "á" is left for "%@".
  EXPECT_EQ(rellenar("%x%@ ñ %", {std::string("á")}), "%xá ñ %");
  // "%@" meets the integer 7, stays as written and does not consume it; "%lld" then takes the 7.
  EXPECT_EQ(rellenar("%@ y %lld", {7LL, std::string("b")}), "%@ y 7");
  EXPECT_EQ(rellenar("%lld%@%lld", {1LL, std::string("-"), 2LL}), "1-2");
}

}  // namespace
