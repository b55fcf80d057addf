/*
 * Covers two ways of handling line breaks: enUnRenglon flattens a text into one trimmed line, and
 * renglones cuts it into views at its breaks. The first rewrites ill-formed bytes as U+FFFD, while
 * the second leaves them as they are.
 */
#include "Plataforma/texto/Renglon.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using plataforma::texto::enUnRenglon;
using plataforma::texto::renglones;

// A mixed run gives one space, and runs at the ends give none, so a text made of such characters
// alone becomes empty.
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

TEST(Renglon, CutsAtEveryLineBreakKeepingEmptyLines) {
  using Lineas = std::vector<std::string_view>;
  struct Caso {
    std::string texto;
    Lineas lineas;
  } casos[] = {
      {"", {""}},
      {"uno", {"uno"}},
      {"uno\ndos\n", {"uno", "dos", ""}},
      {"uno\r\ndos", {"uno", "dos"}},            // CR LF is one break
      {"uno\n\rdos", {"uno", "", "dos"}},        // LF CR are two
      {"a\rb\x0B" "c\x0C" "d", {"a", "b", "c", "d"}},
      {"a\u0085b\u2028c\u2029d", {"a", "b", "c", "d"}},
      {"a\tb \u00A0c", {"a\tb \u00A0c"}},        // spaces are no break
      {"\xC2\xE2\x80\xA8\xE2\x80", {"\xC2", "\xE2\x80"}},  // ill-formed bytes are no break
      {"\r\n\r\n", {"", "", ""}},
  };
  // The list has one more line than there are breaks: "\r\n\r\n" has two and gives three empty
  // lines, and the empty text gives one.
  for (const auto& c : casos) EXPECT_EQ(renglones(c.texto), c.lineas) << c.texto;
}

}  // namespace
