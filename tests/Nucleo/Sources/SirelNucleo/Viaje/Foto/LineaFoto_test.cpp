#include "SirelNucleo/Viaje/Foto/LineaFoto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel {
namespace {

// The pieces cut once are those each reader would cut for itself, on lines where folding moves
// what a token or a word is: a mark on an edge character, a dotted capital, a final sigma.
TEST(LineaFoto, PiecesAreThoseOfTheSplitters) {
  const std::string texto =
      "  Confirmaci\u00F3n: (IB3456),\r\n"
      "(\u0301ABC) .\u0301x \u0130stanbul\n"
      "\u039F\u0394\u039F\u03A3 \u00BFQU\u00C9?\t\n"
      "\n";
  const auto lineas = LineaFoto::de(texto);
  const auto esperadas = TextoFoto::lineas(texto);
  ASSERT_EQ(lineas.size(), esperadas.size());
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    const LineaFoto& l = lineas[i];
    EXPECT_EQ(l.texto, esperadas[i]);
    EXPECT_EQ(l.doblada, TextoFoto::doblar(l.texto)) << l.texto;
    EXPECT_EQ(l.palabras, TextoFoto::palabras(l.texto)) << l.texto;
    EXPECT_EQ(l.fichas, TextoFoto::fichas(l.texto)) << l.texto;
    EXPECT_EQ(l.fichasDobladas, TextoFoto::fichas(TextoFoto::doblar(l.texto))) << l.texto;
  }
  // The mark on "(" keeps it in the token as written, and goes with the fold.
  EXPECT_EQ(lineas[1].fichas.front(), "(\u0301ABC");
  EXPECT_EQ(lineas[1].fichasDobladas.front(), "abc");
  EXPECT_EQ(LineaFoto::de(esperadas).size(), lineas.size());
}

}  // namespace
}  // namespace sirel
