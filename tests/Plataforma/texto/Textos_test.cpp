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
}

}  // namespace
