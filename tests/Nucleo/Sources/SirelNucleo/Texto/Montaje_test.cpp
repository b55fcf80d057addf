/*
 * Checks how a list of word and sign pieces becomes a text with Spanish spacing, capitals and
 * opening marks. The join is tested first as a whole, and then the steps on their own: supplying
 * the opening marks, deciding on a capital from the text that comes before, and trimming spaces at
 * the end.
 */
#include "SirelNucleo/Texto/Montaje.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace sirel;

// Punctuation inside a word piece is part of the word: the comma of "iPhone," stays where it is.
Pieza p(std::string t) { return Pieza::palabra(std::move(t)); }
// Signs carry the spacing rules: a comma hangs on the word before, an opening mark on the word
// after, and a dash has a space on each side.
Pieza s(std::string t) { return Pieza::signo(std::move(t)); }

TEST(Montaje, JoinsPiecesWithSpanishSpacingAndCapitals) {
  struct Caso {
    const char* nombre;
    std::vector<Pieza> piezas;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"nothing", {}, ""},
      {"opening question mark supplied", {p("hola"), p("qu\u00E9"), p("tal"), s("?")}, "\u00BFHola qu\u00E9 tal?"},
      {"spoken opening mark kept, not doubled",
       {p("hola"), s("\u00BF"), p("qu\u00E9"), p("tal"), s("?")},
       "Hola \u00BFqu\u00E9 tal?"},
      {"line breaks without spaces, capital after", {p("hola"), s(".\n\n"), p("adi\u00F3s")}, "Hola.\n\nAdi\u00F3s"},
      {"dash spaced on both sides", {p("uno"), s("-"), p("dos")}, "Uno - dos"},
      {"quotes hang on the words inside", {p("dice"), s("\u00AB"), p("hola"), s("\u00BB")}, "Dice \u00ABhola\u00BB"},
      {"trailing paragraph trimmed", {p("fin"), s("\n\n")}, "Fin"},
      {"comma and full stop hang left, capital after the stop",
       {p("hola"), s(","), p("qu\u00E9"), p("tal"), s("."), p("bien")},
       "Hola, qu\u00E9 tal. Bien"},
      {"exclamation supplied from the sentence start, not the text start",
       {p("uno"), s("."), p("qu\u00E9"), p("bien"), s("!")},
       "Uno. \u00A1Qu\u00E9 bien!"},
      {"ellipsis keeps the question open but asks for a capital",
       {p("pues"), s("\u2026"), p("nada"), s("?")},
       "\u00BFPues\u2026 Nada?"},
      {"parenthesis", {p("uno"), s("("), p("dos"), s(")"), p("tres")}, "Uno (dos) tres"},
      {"a word keeps its own case and attached punctuation", {p("iPhone,"), p("vale")}, "IPhone, vale"},
      {"capital may lengthen the word", {p("\u00DFtra\u00DFe")}, "SStra\u00DFe"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Montaje::unir(c.piezas), c.esperado) << c.nombre;
}

// The supplied mark goes right after the last sentence end, not at the start of the text: in "a .
// b c ?" it lands before "b".
TEST(Montaje, OpeningMarksGoAtTheStartOfTheirSentence) {
  EXPECT_EQ(Montaje::conAperturas({p("a"), s("."), p("b"), p("c"), s("?")}),
            (std::vector<Pieza>{p("a"), s("."), s("\u00BF"), p("b"), p("c"), s("?")}));
  // An opening mark spoken earlier in the sentence counts once: the next question opens anew.
  EXPECT_EQ(Montaje::conAperturas({s("\u00BF"), p("a"), s("?"), p("b"), s("?")}),
            (std::vector<Pieza>{s("\u00BF"), p("a"), s("?"), s("\u00BF"), p("b"), s("?")}));
  // A line break starts a sentence too.
  EXPECT_EQ(Montaje::conAperturas({p("a"), s("\n"), p("b"), s("!")}),
            (std::vector<Pieza>{p("a"), s("\n"), s("\u00A1"), p("b"), s("!")}));
}

// The second argument is the text already written, and only its end decides. An opening mark is
// looked through to what precedes it, so "Fin. ¿" asks for a capital and "Dime ¿" does not.
TEST(Montaje, CapitalOnlyWhereASentenceBegins) {
  struct Caso {
    std::string tras;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"", "Hola"},
      {" \t ", "Hola"},
      {"Fin. \u00BF", "Hola"},            // looks through the opening mark
      {"Dime \u00BF", "hola"},
      {"\u00BF", "Hola"},
      {"Fin. \u00BF ", "Hola"},           // also when a space follows the mark
      {"Fin\u2026 ", "Hola"},
      {"Fin\n  ", "Hola"},                // a line feed is significant, the spaces after it are not
      {"Fin;", "hola"},
      {"Uno - ", "hola"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Montaje::mayusculaSiToca("hola", c.tras), c.esperado) << c.tras;
}

// Only the space character is dropped. A tab or a line feed stops the trimming, which keeps
// dictated line breaks: "hola\n " loses its space but not its break.
TEST(Montaje, DropsOnlyTrailingSpaces) {
  EXPECT_EQ(Montaje::quitarEspacioFinal("hola   "), "hola");
  EXPECT_EQ(Montaje::quitarEspacioFinal("hola\t"), "hola\t");
  EXPECT_EQ(Montaje::quitarEspacioFinal("hola\n "), "hola\n");
  EXPECT_EQ(Montaje::quitarEspacioFinal("   "), "");
}

}  // namespace
