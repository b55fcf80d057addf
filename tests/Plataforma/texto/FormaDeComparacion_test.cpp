/*
 * Pins down the form in which texts are compared: case folded, nonspacing marks dropped, words
 * parted by single spaces with none at the ends. A table fixes known forms and runs each through
 * both overloads. A random test then holds formaDeComparacion to formaDeComparacionPorICU, so that
 * its shorter routes can't drift from the general one.
 */
#include "Plataforma/texto/FormaDeComparacion.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Plataforma/texto/IcuInterno.h"

namespace {

using plataforma::texto::formaDeComparacion;

TEST(FormaDeComparacion, Table) {
  struct Caso {
    const char* que;
    std::string texto;
    std::string esperado;
  };
  // A run of breaks counts once: the comma and space in "Hola, Canción" leave one space, and
  // breaks at either end leave none, so "x\xFFy\xE2\x82" gives "x y" with nothing after the y.
  // Letters whose stroke is part of the letter keep it, since decomposition yields no mark to
  // drop.
  const std::vector<Caso> casos = {
      {"punctuation breaks words", "Nueva-York!", "nueva york"},
      {"already in form", "nueva york", "nueva york"},
      {"accents and case folded", "SAN SEBASTI\u00C1N", "san sebastian"},
      {"spaces at the ends and inverted marks", "  \u00A1Hola, Canci\u00F3n-Nueva!  ", "hola cancion nueva"},
      {"digits stay in words", "IB35", "ib35"},
      {"n with tilde loses it", "\u00D1and\u00FA", "nandu"},
      {"decomposed accents go too", "A\u0301rbol", "arbol"},
      {"sharp s folds to ss", "Stra\u00DFe", "strasse"},
      {"capital sharp s too", "STRA\u1E9EE", "strasse"},
      {"o with stroke has no decomposition", "\u00D8resund \u00F8", "\u00F8resund \u00F8"},
      {"l with stroke stays", "\u0141\u00F3d\u017A", "\u0142odz"},
      {"d with stroke stays", "\u0110akovo", "\u0111akovo"},
      {"apostrophes split", "l'Hospitalet d\u2019Aro", "l hospitalet d aro"},
      {"underscore is punctuation", "hola_mundo", "hola mundo"},
      {"tabs, line breaks and other spaces", "a\tb\r\nc\u00A0d\u3000e", "a b c d e"},
      {"symbols and emoji break", "caf\u00E9\u2615bar \U0001F600", "cafe bar"},
      {"only punctuation and emoji", " \u00BF? \U0001F389 ... ", ""},
      {"empty", "", ""},
      {"ill-formed bytes are a break", "x\xFFy\xE2\x82", "x y"},
      {"other scripts' letters and numbers stay", "\u4E2D\u6587 \u0661\u0662 \u00BD", "\u4E2D\u6587 \u0661\u0662 \u00BD"},
      {"Greek folds", "\u039F\u03A3\u039F\u03A3 \u03AC", "\u03BF\u03C3\u03BF\u03C3 \u03B1"},
      {"spacing marks stay, nonspacing go", "\u0915\u094D\u0937 \u0915\u093E", "\u0915\u0937 \u0915\u093E"},
      {"control characters break", "a\x01" "b\x7F" "c", "a b c"},
  };
  for (const Caso& c : casos) {
    const std::string forma = formaDeComparacion(c.texto);
    EXPECT_EQ(forma, c.esperado) << c.que;
    // Applying the function again must change nothing, so a text already in this form can be
    // passed in without harm.
    EXPECT_EQ(formaDeComparacion(forma), forma) << c.que << ": the form of a form";
    // The buffer starts with other text so that an overload that appended, or returned early on an
    // empty input, would be caught.
    std::string reusado = "lo que hubiera";
    formaDeComparacion(c.texto, reusado);
    EXPECT_EQ(reusado, c.esperado) << c.que;
  }
}

// The fast paths (ASCII, Latin letters by table, stretches between ASCII breaks folded one by
// one) give what ICU alone gives for the whole text.
TEST(FormaDeComparacion, FastPathsAgreeWithICU) {
  const std::vector<std::string> ascii = {"a", "Z", "m", "0", "9", " ", "  ", "-", "_", "'", "!", "\t", "\n",
                                          "\x01", "\x7F", "=", "<"};
  // Every code point below U+0300 that is not ASCII, and a few decomposed letters.
  std::vector<std::string> latinas = ascii;
  // Two-byte UTF-8 built by hand: for U+00F1 the lead is 0xC0 | 3 = 0xC3 and the second byte 0x80
  // | 0x31 = 0xB1. Two bytes reach up to U+07FF, so this range fits.
  for (char32_t c = 0x80; c < 0x300; ++c) {
    std::string uno;
    uno += static_cast<char>(0xC0 | (c >> 6));
    uno += static_cast<char>(0x80 | (c & 0x3F));
    latinas.push_back(uno);
  }
  std::vector<std::string> todas = latinas;
  for (const char* otra : {
           "e\u0301", "\u0301", "\u20AC", "\u2019", "\u03A3", "\u0416", "\u4E2D", "\U0001F600", "\u0663",
           "\u1E9E", "\uFB01", "\xFF", "\xC3", "\xE2\x82",
           // Marks and compositions next to ASCII breaks: what could make stretches fold differently.
           "\u0338", "\u093E", "\u0915", "\u094D", "\u1100", "\u1161", "\u11A8", "\u0B47", "\u0B3E", "\u2026",
           "\u0345", "I\u0307", "\u03C2", "\u1FED", "\u0327", "\u20DD", "\u200D", "\uFE0F", "\u00A0\u0301"}) {
    for (int peso = 0; peso < 8; ++peso) todas.push_back(otra);  // as likely as the Latin letters together
  }
  std::mt19937 azar(2025);
  for (int i = 0; i < 60000; ++i) {
    // The texts take turns: a third pure ASCII, a third with Latin letters, a third with
    // everything, so each kind gets 20000 rounds.
    const std::vector<std::string>& piezas = i % 3 == 0 ? ascii : i % 3 == 1 ? latinas : todas;
    std::string texto;
    // From 0 to 15 pieces, so empty texts are tried too.
    const int largo = static_cast<int>(azar() % 16);
    for (int j = 0; j < largo; ++j) {
      // Latin texts are mostly ASCII letters and breaks, as Spanish is.
      const bool comoAscii = &piezas != &ascii && azar() % 2 == 0;
      texto += comoAscii ? ascii[azar() % ascii.size()] : piezas[azar() % piezas.size()];
    }
    // Stops at the first mismatch and prints the text that caused it, instead of repeating one
    // fault over thousands of rounds.
    ASSERT_EQ(formaDeComparacion(texto), plataforma::texto::interno::formaDeComparacionPorICU(texto)) << texto;
  }
}

}  // namespace
