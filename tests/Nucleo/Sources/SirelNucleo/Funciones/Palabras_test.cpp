#include "SirelNucleo/Funciones/Palabras.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using sirel::PalabraEnTexto;
namespace Palabras = sirel::Palabras;

// Each word as the text it covers and its normal form.
std::vector<std::pair<std::string, std::string>> palabras(std::string_view texto) {
  std::vector<std::pair<std::string, std::string>> salida;
  for (const PalabraEnTexto& p : Palabras::trocear(texto)) salida.emplace_back(p.rango.en(texto), p.normal);
  return salida;
}

std::vector<std::string> frases(std::string_view texto) {
  std::vector<std::string> salida;
  for (const sirel::RangoDeTexto& r : Palabras::frases(texto)) salida.emplace_back(r.en(texto));
  return salida;
}

TEST(Palabras, WordsAreRunsOfLettersAndNumbers) {
  using Lista = std::vector<std::pair<std::string, std::string>>;
  struct Caso {
    std::string texto;
    Lista esperado;
  };
  const std::vector<Caso> casos = {
      {"", {}},
      {" \n\t ", {}},
      {"\u00BFQu\u00E9 tal?", {{"Qu\u00E9", "que"}, {"tal", "tal"}}},
      {"l'agua bien-estar", {{"l", "l"}, {"agua", "agua"}, {"bien", "bien"}, {"estar", "estar"}}},
      {"l\u2019agua", {{"l", "l"}, {"agua", "agua"}}},  // typographic apostrophe
      {"Son 3,5 kilos.", {{"Son", "son"}, {"3", "3"}, {"5", "5"}, {"kilos", "kilos"}}},
      {"2025", {{"2025", "2025"}}},
      {"A\u00D1O Canci\u00F3n ping\u00FCino", {{"A\u00D1O", "ano"}, {"Canci\u00F3n", "cancion"}, {"ping\u00FCino", "pinguino"}}},
      // A combining accent stays inside its word, and folds like the precomposed letter.
      {"Cancio\u0301n", {{"Cancio\u0301n", "cancion"}}},
      {"n\u0303u", {{"n\u0303u", "nu"}}},
      {"hola\r\nmundo", {{"hola", "hola"}, {"mundo", "mundo"}}},
      {"hola\U0001F600mundo", {{"hola", "hola"}, {"mundo", "mundo"}}},
      {"s\U0001F468\u200D\U0001F469\u200Dt", {{"s", "s"}, {"t", "t"}}},
      {"esto\u2026 aquello", {{"esto", "esto"}, {"aquello", "aquello"}}},
      {"\u0663\u0664 \uFF15\uFF16", {{"\u0663\u0664", "\u0663\u0664"}, {"\uFF15\uFF16", "\uFF15\uFF16"}}},
      {"\u00BD taza, x\u00B2, siglo \u216B", {{"\u00BD", "\u00BD"}, {"taza", "taza"}, {"x\u00B2", "x\u00B2"},
                                              {"siglo", "siglo"}, {"\u216B", "\u217B"}}},  // Roman numerals have case
      {"\u4E2D\u6587 \u05E9\u05DC\u05D5\u05DD", {{"\u4E2D\u6587", "\u4E2D\u6587"}, {"\u05E9\u05DC\u05D5\u05DD", "\u05E9\u05DC\u05D5\u05DD"}}},
      // A mark with no letter under it is not a word character.
      {"a \u0301b", {{"a", "a"}, {"b", "b"}}},
      {"\u0301b", {{"b", "b"}}},
      {"a\xFF" "b", {{"a", "a"}, {"b", "b"}}},
  };
  for (const Caso& c : casos) EXPECT_EQ(palabras(c.texto), c.esperado) << c.texto;
}

TEST(Palabras, RangesAreByteOffsetsIntoTheText) {
  const std::string texto = "\u00BFQu\u00E9 tal?";
  const std::vector<PalabraEnTexto> p = Palabras::trocear(texto);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].rango, (sirel::RangoDeTexto{2, 6}));  // after "¿", up to the space
  EXPECT_EQ(p[1].rango, (sirel::RangoDeTexto{7, 10}));
  // A word at the very end runs to the end of the text.
  const std::string final = "fin de texto";
  EXPECT_EQ(Palabras::trocear(final).back().rango.fin, final.size());
}

TEST(Palabras, SentencesEndAfterTheirClosingRun) {
  struct Caso {
    std::string texto;
    std::vector<std::string> esperado;
  };
  const std::vector<Caso> casos = {
      {"", {}},
      {"   \n \n  ", {}},
      {"\r\n", {}},
      {"Hola. \u00BFQu\u00E9 tal?", {"Hola.", " \u00BFQu\u00E9 tal?"}},
      {"Cuesta 3.5 euros. Vale", {"Cuesta 3.5 euros.", " Vale"}},
      {"Bueno... vale!!", {"Bueno...", " vale!!"}},
      {"Uno.\nDos", {"Uno.\n", "Dos"}},
      {"Uno\nDos", {"Uno\n", "Dos"}},
      {"Uno\r\nDos", {"Uno\r\nDos"}},  // CRLF is not a line feed
      {"Uno.\r\nDos", {"Uno.", "\r\nDos"}},
      {"Uno\u2028Dos\rTres", {"Uno\u2028Dos\rTres"}},
      {"Hola.   ", {"Hola."}},
      {"Hola.\n\n  \n", {"Hola.\n\n"}},
      {"\u2026y luego", {"\u2026", "y luego"}},
      {"Fin \u20265", {"Fin \u2026", "5"}},  // only a full stop stays inside a number
      {"Vale?.5 m\u00E1s", {"Vale?.5 m\u00E1s"}},
      {"Versi\u00F3n v2.0 lista", {"Versi\u00F3n v2.0 lista"}},
      {"Son las 3.\u0663\u0660", {"Son las 3.\u0663\u0660"}},  // a number of any script
      {"Cap\u00EDtulo 3. 5 p\u00E1ginas", {"Cap\u00EDtulo 3.", " 5 p\u00E1ginas"}},
      {"Acaba en 3.", {"Acaba en 3."}},
      {"\u00A1Hola! \u00BFS\u00ED?", {"\u00A1Hola!", " \u00BFS\u00ED?"}},
      {"Ojo: esto; \"aquello\"", {"Ojo: esto; \"aquello\""}},
      {"Uno.\u0301 Dos", {"Uno.\u0301 Dos"}},  // a full stop with a mark on it is another character
      {"Ya?!\n\nVale", {"Ya?!\n\n", "Vale"}},
      {". . .", {".", " .", " ."}},
      {"Hola \U0001F600. Adi\u00F3s", {"Hola \U0001F600.", " Adi\u00F3s"}},
  };
  for (const Caso& c : casos) EXPECT_EQ(frases(c.texto), c.esperado) << c.texto;
}

TEST(Palabras, SentencesTileTheTextExceptBlankPieces) {
  const std::string texto = "  Primera.  Segunda?\n\n   ";
  const std::vector<sirel::RangoDeTexto> r = Palabras::frases(texto);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], (sirel::RangoDeTexto{0, 10}));
  EXPECT_EQ(r[1], (sirel::RangoDeTexto{10, 22}));
}

}  // namespace
