/*
 * Pins down, with a table of cases, which line TextoDeLaBarra::texto picks from the lock, the
 * listening state, the dictation and the note.
 */
#include "SirelNucleo/Datos/TextoDeLaBarra.h"

#include <gtest/gtest.h>

namespace {

using sirel::Nota;
using sirel::TextoDeLaBarra;

// Leaving out `mejorado` means no improved text, which is not the same as passing an empty string:
// with a text present, the first shows the text and the second an empty line.
Nota notaCon(std::string texto, std::optional<std::string> mejorado = std::nullopt) {
  Nota n;
  n.texto = std::move(texto);
  n.mejorado = std::move(mejorado);
  return n;
}

TEST(TextoDeLaBarra, ChoosesTheLineInOrderOfPrecedence) {
  const std::string kBloqueo = "Velmoria está bloqueado. Ábrelo para ver tus notas.";
  // Rows set several inputs at once on purpose, so that each shows which one wins. The dictation
  // counts only while listening, and its spaces are kept.
  const struct {
    const char* nombre;
    bool bloqueada, escuchando;
    std::string dictado;
    Nota nota;
    std::string linea;
  } casos[] = {
      {"locked hides everything", true, true, "hola", notaCon("texto", "mejor"), kBloqueo},
      {"locked, not listening", true, false, "", notaCon("texto"), kBloqueo},
      {"listening, nothing heard", false, true, "", notaCon("texto"), "Te escucho…"},
      {"listening, a space heard", false, true, " ", notaCon("texto"), " "},
      {"listening, dictation unchanged", false, true, "  dicho así ", notaCon(""), "  dicho así "},
      {"improved text first", false, false, "ignorado", notaCon("texto", "mejor"), "mejor"},
      {"an empty improved text still wins", false, false, "", notaCon("texto", ""), ""},
      {"the text without improvement", false, false, "", notaCon("texto\nentero"), "texto\nentero"},
      {"only the text decides", false, false, "", notaCon("", "mejor"), "Pulsa para dictar"},
      {"nothing at all", false, false, "", notaCon(""), "Pulsa para dictar"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TextoDeLaBarra::texto(c.bloqueada, c.escuchando, c.dictado, c.nota), c.linea) << c.nombre;
}

}  // namespace
