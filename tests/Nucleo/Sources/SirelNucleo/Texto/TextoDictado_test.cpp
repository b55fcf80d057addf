/*
 * Checks how a dictated phrase is joined to the end of an existing text: trimmed, with a space
 * where one is needed and a capital after a sentence.
 */
#include "SirelNucleo/Texto/TextoDictado.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A blank phrase returns the text untouched, trailing space included, while a text of only spaces
// counts as empty and is replaced.
TEST(TextoDictado, AppendsAPhraseWithOneSpaceAndACapitalAfterASentence) {
  struct Caso {
    std::string frase;
    std::string texto;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"ma\u00F1ana", "Hola.", "Hola. Ma\u00F1ana"},
      {"ma\u00F1ana", "Hola", "Hola ma\u00F1ana"},
      {"ma\u00F1ana", "Hola\u2026", "Hola\u2026 ma\u00F1ana"},  // the ellipsis asks for no capital
      {"ma\u00F1ana", "Hola.\n", "Hola.\nMa\u00F1ana"},
      {"ma\u00F1ana", "   ", "Ma\u00F1ana"},
      {"ma\u00F1ana", "", "Ma\u00F1ana"},
      {"ma\u00F1ana", "Dime \u00BF", "Dime \u00BF Ma\u00F1ana"},
      {"ma\u00F1ana", "Hola. ", "Hola. Ma\u00F1ana"},
      {"  Madrid \n", "voy a", "voy a Madrid"},
      {"MADRID", "voy a", "voy a MADRID"},  // never lower-cased
      {"", "Hola", "Hola"},
      {" \n\t", "Hola ", "Hola "},
  };
  // The new phrase is the first argument and the text it is added to the second.
  for (const Caso& c : casos) EXPECT_EQ(sirel::TextoDictado::anadir(c.frase, c.texto), c.esperado) << c.frase << "|" << c.texto;
}

}  // namespace
