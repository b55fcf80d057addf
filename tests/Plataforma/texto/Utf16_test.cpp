#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Plataforma/texto/Unicode.h"

namespace {

using plataforma::texto::byteDeUtf16;
using plataforma::texto::largoUtf16;

TEST(Utf16, LengthsAndPositions) {
  const std::string texto = "a\u00F1\u20AC\U0001F600z";  // 1, 2, 3 and 4 bytes; the emoji two units
  EXPECT_EQ(largoUtf16(texto), 6U);
  EXPECT_EQ(largoUtf16(""), 0U);
  EXPECT_EQ(largoUtf16("\xFF" "a"), 2U);  // an ill-formed byte counts as one unit
  const std::vector<std::pair<std::size_t, std::optional<std::size_t>>> casos = {
      {0, 0}, {1, 1}, {2, 3}, {3, 6}, {4, std::nullopt}, {5, 10}, {6, 11}, {7, std::nullopt},
  };
  for (const auto& [unidades, byte] : casos) EXPECT_EQ(byteDeUtf16(texto, unidades), byte) << unidades;
  EXPECT_EQ(byteDeUtf16("", 0), 0U);
}

}  // namespace
