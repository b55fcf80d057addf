/*
 * Runs one table of searches through contieneSinDistinguirMayusculas: case must not matter,
 * accents must, composed and decomposed spellings must match each other, and a match may end only
 * where a character ends.
 */
#include "Plataforma/texto/Contiene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plataforma::texto::contieneSinDistinguirMayusculas;

TEST(Contiene, CaseIgnoredAccentsCount) {
  struct Caso {
    const char* que;
    std::string texto, buscado;
    const char* locale;
    bool esperado;
  };
  const std::vector<Caso> casos = {
      {"plain ASCII", "Calle Mayor 3, Madrid", "MADRID", "es_ES", true},
      {"not there", "Calle Mayor 3, Madrid", "Sevilla", "es_ES", false},
      {"accents count", "C\u00E1diz", "Cadiz", "es_ES", false},
      {"nor are they added", "Cadiz", "C\u00E1diz", "es_ES", false},
      {"case of accented letters", "PLAZA DE C\u00C1DIZ", "c\u00E1diz", "es_ES", true},
      {"n with tilde", "La Coru\u00D1a", "coru\u00F1a", "es_ES", true},
      {"decomposed text, precomposed search", "Ca\u0301diz", "C\u00C1DIZ", "es_ES", true},
      {"precomposed text, decomposed search", "C\u00E1diz", "ca\u0301", "en_US", true},
      {"full folding of sharp s", "Stra\u00DFe 5", "STRASSE", "de_DE", true},
      {"never ends inside a character", "cafe\u0301 solo", "cafe", "es_ES", false},
      {"but may end before one that stands alone", "cafe solo", "cafe", "es_ES", true},
      {"a later match counts", "cafe\u0301 y cafe", "CAFE", "es_ES", true},
      {"Turkish dotted capital I", "\u0130STANBUL", "istanbul", "tr_TR", true},
      {"Turkish dotless I is not i", "ISPARTA", "isparta", "tr_TR", false},
      {"the same letters elsewhere", "ISPARTA", "isparta", "en_US", true},
      {"empty search is found", "Lisboa", "", "es_ES", true},
      {"even in an empty text", "", "", "es_ES", true},
      {"empty text holds nothing else", "", "a", "es_ES", false},
      {"ill-formed bytes read as U+FFFD", "a\xFF" "b", "\uFFFD" "B", "es_ES", true},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(contieneSinDistinguirMayusculas(c.texto, c.buscado, c.locale), c.esperado) << c.que;
  }
}

}  // namespace
