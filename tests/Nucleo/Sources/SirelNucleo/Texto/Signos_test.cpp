/*
 * Checks how spoken punctuation turns into signs, first on whole phrases and then on the parts
 * behind it. Words are split into pieces, each position is looked up in a table of spoken phrases,
 * and the words around "punto" and "coma" can refuse a match. The pieces are then joined with
 * spacing and capitals. With the switch off, only white space is normalised.
 */
#include "SirelNucleo/Texto/Signos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace sirel;

// Longer phrases win, so "uno punto y coma dos" gives one semicolon, not a full stop, a "y" and a
// comma. Neighbours can refuse a sign: "en" before "coma", or "de" after "punto", keeps the word.
TEST(Signos, SpokenPunctuationBecomesSigns) {
  struct Caso {
    std::string dicho;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"hola coma qu\u00E9 tal punto", "Hola, qu\u00E9 tal."},
      {"son las diez en punto", "Son las diez en punto"},
      {"desde mi punto de vista", "Desde mi punto de vista"},
      {"el punto de encuentro", "El punto de encuentro"},      // refused by the word after
      {"est\u00E1 en coma", "Est\u00E1 en coma"},
      {"uno punto y coma dos", "Uno; dos"},                     // three words win over one
      {"fin punto final", "Fin."},
      {"Punto. hola COMA adi\u00F3s", ". Hola, adi\u00F3s"},   // case and attached punctuation do not matter
      {"punto hola", ". Hola"},                                 // at the start, nothing before it
      {"punto punto", ". Punto"},                               // the second follows "punto"
      {"abre interrogacion qu\u00E9 tal cierra interrogacion", "\u00BFQu\u00E9 tal?"},
      {"qu\u00E9 tal cierra interrogaci\u00F3n", "\u00BFQu\u00E9 tal?"},
      {"tengo dos puntos", "Tengo:"},
      {"hola punto y aparte adi\u00F3s", "Hola.\n\nAdi\u00F3s"},
      {"uno nueva l\u00EDnea dos salto de linea tres nuevo p\u00E1rrafo cuatro", "Uno\nDos\nTres\n\nCuatro"},
      {"dice abre comillas hola cierra comillas", "Dice \u00ABhola\u00BB"},
      {"abre exclamacion bien cierra exclamaci\u00F3n", "\u00A1Bien!"},
      {"uno abre par\u00E9ntesis dos cierra parentesis", "Uno (dos)"},
      {"pues puntos suspensivos nada", "Pues\u2026 Nada"},
      {"uno gui\u00F3n dos", "Uno - dos"},
      {"coma", ","},
      {"hola - \u2026 adi\u00F3s", "Hola - \u2026 Adi\u00F3s"},  // a lone sign from the recogniser stays a word
      {"", ""},
      {" \n\t ", ""},
  };
  const Signos signos{true};
  for (const Caso& c : casos) EXPECT_EQ(signos.aplicar(c.dicho), c.esperado) << c.dicho;
}

// Runs of white space and line feeds become one space, the ends are trimmed, and no capital is
// added.
TEST(Signos, SwitchedOffOnlyNormalisesWhiteSpace) {
  const Signos apagados{false};
  EXPECT_EQ(apagados.aplicar("hola   coma\nadi\u00F3s"), "hola coma adi\u00F3s");
  EXPECT_EQ(apagados.aplicar("  \n "), "");
}

TEST(Signos, WordsThatStayKeepTheirDictatedForm) {
  // Matching ignores case and attached punctuation, so "coma?" becomes a plain comma and its
  // question mark is lost. A word that matches nothing keeps every character it came with.
  EXPECT_EQ(Signos::trocear({"\u00BFQu\u00E9,", "coma?", "COMA"}),
            (std::vector<Pieza>{Pieza::palabra("\u00BFQu\u00E9,"), Pieza::signo(","), Pieza::signo(",")}));
  EXPECT_EQ(Signos::trocear({"en", "coma"}), (std::vector<Pieza>{Pieza::palabra("en"), Pieza::palabra("coma")}));
}

// The order is part of the behaviour: were "punto" to come before "punto y aparte", the shorter
// phrase would match first.
TEST(Signos, TableHasLongerPhrasesFirstInAStableOrder) {
  const std::vector<Orden>& todas = Ordenes::todas();
  ASSERT_EQ(todas.size(), 20u);
  EXPECT_EQ(todas.front().dicho, (std::vector<std::string>{"punto", "y", "aparte"}));
  EXPECT_EQ(todas[3].dicho, (std::vector<std::string>{"salto", "de", "linea"}));
  EXPECT_EQ(todas.back().dicho, (std::vector<std::string>{"coma"}));
  EXPECT_EQ(todas[17].dicho, (std::vector<std::string>{"guion"}));
  EXPECT_EQ(Ordenes::antesDePuntoPalabra().size(), 23u);
  EXPECT_EQ(Ordenes::despuesDePuntoPalabra().size(), 8u);
  EXPECT_EQ(Ordenes::antesDeComaPalabra().size(), 5u);

  // The second argument is the position to start from: at 1 the words "punto final" match as a
  // full stop and take up two words.
  const auto hallada = Ordenes::buscar({"x", "punto", "final"}, 1);
  ASSERT_TRUE(hallada);
  EXPECT_EQ(hallada->orden->signo, ".");
  EXPECT_EQ(hallada->palabras, 2u);
  EXPECT_FALSE(Ordenes::buscar({"dos"}, 0));  // "dos puntos" does not fit
  // A position just past the last word finds nothing instead of reading beyond the list.
  EXPECT_FALSE(Ordenes::buscar({"coma"}, 1));
}

}  // namespace
