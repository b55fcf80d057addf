/*
 * Pins the text helpers in plataforma::locales: splitting into user-perceived characters, folding
 * and case changes, and language names, with their answers for empty, ill-formed or unknown input.
 */
#include "Plataforma/Locales.h"

#include <gtest/gtest.h>

namespace {

using namespace plataforma::locales;

TEST(Locales, CharactersAreUserPerceived) {
  const auto cs = caracteres("e\u0301a\r\nb🇪🇸");
  ASSERT_EQ(cs.size(), 5u);
  EXPECT_EQ(cs[0], "e\u0301");
  EXPECT_EQ(cs[1], "a");
  EXPECT_EQ(cs[2], "\r\n");
  EXPECT_EQ(cs[3], "b");
  EXPECT_EQ(cs[4], "🇪🇸");
  EXPECT_TRUE(caracteres("").empty());
  // Ill-formed bytes still cover the text whole.
  std::size_t total = 0;
  // The literal is split because "\xfeb" would be read as one hex escape. The four bytes must all
  // be covered.
  for (auto c : caracteres("a\xff\xfe" "b")) total += c.size();
  EXPECT_EQ(total, 4u);
  EXPECT_EQ(primerPunto("\xff"), U'\uFFFD');
  EXPECT_EQ(primerPunto(""), U'\uFFFD');
}

TEST(Locales, FoldingAndCase) {
  EXPECT_EQ(plegar("ÁRBOL Ñandú"), "arbol nandu");
  EXPECT_EQ(plegar("Straße"), "strasse");
  EXPECT_EQ(plegar("Pue\u0301s,"), "pues,");
  // Changing case can change the length: one "ß" becomes "SS". Only the first character changes,
  // so the second "Árabe" below keeps its capital.
  EXPECT_EQ(primeraEnMayuscula("ßa"), "SSa");
  EXPECT_EQ(primeraEnMayuscula("e\u0301l"), "E\u0301l");
  EXPECT_EQ(primeraEnMinuscula("Árabe (Árabe)"), "árabe (Árabe)");
  EXPECT_EQ(primeraEnMayuscula(""), "");
  EXPECT_EQ(nfc("Cafe\u0301"), "Café");
  EXPECT_EQ(minusculas("BR"), "br");
}

TEST(Locales, LanguageNames) {
  // The language is what stands before the first "_" or "-", so "_US" gives an empty text.
  EXPECT_EQ(idiomaDe("es_MX"), "es");
  EXPECT_EQ(idiomaDe("es-ES"), "es");
  EXPECT_EQ(idiomaDe("_US"), "");
  EXPECT_EQ(idiomaDe(""), "");
  EXPECT_EQ(nombreDeIdioma("de-DE", "en"), "German (Germany)");
  EXPECT_EQ(nombreDeIdioma("pt-BR", "fr_FR"), "portugais (Brésil)");
  // No names: an unknown language, or a locale with no data of its own.
  EXPECT_EQ(nombreDeIdioma("xx-YY", "en"), std::nullopt);
  EXPECT_EQ(nombreDeIdioma("de-DE", "zz_ZZ"), std::nullopt);
  EXPECT_EQ(nombreDeIdioma("de-DE", ""), std::nullopt);
}

}  // namespace
