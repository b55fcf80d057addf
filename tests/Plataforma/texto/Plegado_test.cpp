#include "Plataforma/texto/Plegado.h"
#include "Plataforma/texto/Unicode.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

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
      {"\u1FB3 \u1FBC \u1FF3", "\u03B1 \u03B1 \u03C9"},  // the iota subscript is a mark, not a letter
      {"ﬁn", "fin"},                       // ligature folded in full
      {"日本語 😀", "日本語 😀"},
      {"a\xff" "b", "a\xEF\xBF\xBD" "b"},  // ill-formed byte
  };
  for (const auto& c : casos) EXPECT_EQ(plegarSinLocale(c.texto), c.plegado) << c.texto;
}

TEST(Plegado, AgreesWithTheGeneralFoldingAtEveryAlignment) {
  // Runs of ASCII are folded eight bytes at a time: shift a mixed text across every offset.
  const std::string muestra = "ABCDEFGHIJKLMNOPQRSTUVWXYZ @[`{ Ñandú ÁÉÍÓÚ ü Ǆ ΣΑΣ Ꭰ ﬀ 𐐀 Ω ẞ x\u0301 z \u1FB3\u1F80 ";
  for (int desfase = 0; desfase < 16; ++desfase) {
    const std::string texto = std::string(static_cast<std::size_t>(desfase), 'Q') + muestra + muestra;
    EXPECT_EQ(plegarSinLocale(texto), plataforma::texto::plegar(texto)) << desfase;
  }
}

// Against the former order, computed here with ICU: case folding, decomposition, nonspacing and
// enclosing marks removed. Every scalar of the first plane folds as it did, but for those whose
// decomposition holds the iota subscript U+0345, which fold as they did without it.
TEST(Plegado, EveryScalarButTheIotaSubscriptFoldsAsBefore) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(error);
  ASSERT_TRUE(U_SUCCESS(error));
  const auto antes = [&](icu::UnicodeString s) {
    s.foldCase(U_FOLD_CASE_DEFAULT);
    s = nfd->normalize(s, error);
    std::string utf8;
    for (int32_t i = 0; i < s.length();) {
      const UChar32 c = s.char32At(i);
      i += U16_LENGTH(c);
      const auto tipo = u_charType(c);
      if (tipo != U_NON_SPACING_MARK && tipo != U_ENCLOSING_MARK) icu::UnicodeString(c).toUTF8String(utf8);
    }
    return utf8;
  };
  for (UChar32 c = 0; c < 0x10000; ++c) {
    if (U_IS_SURROGATE(c)) continue;
    const icu::UnicodeString uno(c);
    icu::UnicodeString descompuesto = nfd->normalize(uno, error);
    const bool conIota = descompuesto.indexOf(static_cast<UChar32>(0x345)) >= 0;
    descompuesto.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x345)), icu::UnicodeString());
    std::string texto;
    uno.toUTF8String(texto);
    ASSERT_EQ(plegarSinLocale(texto), antes(conIota ? descompuesto : uno)) << "U+" << std::hex << c;
  }
  ASSERT_TRUE(U_SUCCESS(error));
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
