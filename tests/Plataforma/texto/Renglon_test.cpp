#include "Plataforma/texto/Renglon.h"

#include <gtest/gtest.h>

namespace {

using plataforma::texto::enUnRenglon;

TEST(Renglon, CollapsesWhiteSpaceAndControlsIntoSingleSpaces) {
  struct Caso {
    std::string entrada, salida;
  } casos[] = {
      {"  Factura\tde\n\nmarzo  ", "Factura de marzo"},
      {"a\r\nb", "a b"},
      {"a\x01\x7f" "b", "a b"},                            // Cc
      {"a\u200Bb\u00ADc\uFEFF", "a b c"},                  // Cf: zero width space, soft hyphen, BOM
      {"no\u00A0rompe\u2003ni\u3000esto", "no rompe ni esto"},  // Zs
      {" \t\x02\u2028 ", ""},
      {"café ñandú", "café ñandú"},
      {"mal\xff" "formado", "mal\uFFFDformado"},
  };
  for (const auto& c : casos) EXPECT_EQ(enUnRenglon(c.entrada), c.salida) << c.entrada;
}

}  // namespace
