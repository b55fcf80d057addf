#include "Plataforma/texto/Plegado.h"
#include "Plataforma/texto/Unicode.h"

#include <gtest/gtest.h>

#include "Plataforma/texto/Locales.h"

namespace {

using plataforma::texto::plegarSinLocale;
using plataforma::texto::recortarBlancos;

TEST(Plegado, FoldsCaseAndDropsDiacritics) {
  const struct {
    const char* texto;
    const char* plegado;
  } casos[] = {
      {"", ""},
      {"Hola, MUNDO 42", "hola, mundo 42"},
      {"Él comió PIÑA en Cádiz", "el comio pina en cadiz"},
      {"e\u0301 y \u00e9", "e y e"},       // decomposed and precomposed alike
      {"Straße", "strasse"},               // full folding
      {"\u0130stanbul", "istanbul"},       // dotted capital I without a Turkish locale
      {"ΣΟΦΊΑ σοφία ς", "σοφια σοφια σ"},  // Greek, final sigma
      {"ЙОД", "иод"},                      // Cyrillic short i loses its breve
      {"ﬁn", "fin"},                       // ligature folded in full
      {"日本語 😀", "日本語 😀"},
      {"a\xff" "b", "a\xEF\xBF\xBD" "b"},  // ill-formed byte
  };
  for (const auto& c : casos) EXPECT_EQ(plegarSinLocale(c.texto), c.plegado) << c.texto;
}

TEST(Plegado, AgreesWithTheGeneralFoldingAtEveryAlignment) {
  // Runs of ASCII are folded eight bytes at a time: shift a mixed text across every offset.
  const std::string muestra = "ABCDEFGHIJKLMNOPQRSTUVWXYZ @[`{ Ñandú ÁÉÍÓÚ ü Ǆ ΣΑΣ Ꭰ ﬀ 𐐀 Ω ẞ x\u0301 z ";
  for (int desfase = 0; desfase < 16; ++desfase) {
    const std::string texto = std::string(static_cast<std::size_t>(desfase), 'Q') + muestra + muestra;
    EXPECT_EQ(plegarSinLocale(texto), plataforma::texto::plegar(texto)) << desfase;
  }
}

TEST(Plegado, ReusesTheBufferAndReplacesItsContents) {
  std::string destino = "lo que hubiera";
  plegarSinLocale("ÁRBOL", destino);
  EXPECT_EQ(destino, "arbol");
  plegarSinLocale("", destino);
  EXPECT_EQ(destino, "");
}

TEST(Plegado, TrimsSpacesAndTabsButNotLineBreaks) {
  EXPECT_EQ(recortarBlancos(" \t\u00a0\u3000 hola mundo \t "), "hola mundo");
  EXPECT_EQ(recortarBlancos("\nhola\n"), "\nhola\n");
  EXPECT_EQ(recortarBlancos(" \t "), "");
  EXPECT_EQ(recortarBlancos(""), "");
}

}  // namespace
