/*
 * Checks how positions counted in UTF-16 units map to byte offsets in UTF-8 text, ill-formed bytes
 * included. The first test pins the free functions to positions worked out by hand. The second
 * then takes byteDeUtf16 as the reference for a BytesDeUtf16 object that is kept across many
 * queries.
 */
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
  // Unit 4 falls between the two halves of the emoji, so it has no byte offset. Unit 6 is the end
  // of the text and still valid, at byte 11, while 7 is past it.
  const std::vector<std::pair<std::size_t, std::optional<std::size_t>>> casos = {
      {0, 0}, {1, 1}, {2, 3}, {3, 6}, {4, std::nullopt}, {5, 10}, {6, 11}, {7, std::nullopt},
  };
  for (const auto& [unidades, byte] : casos) EXPECT_EQ(byteDeUtf16(texto, unidades), byte) << unidades;
  EXPECT_EQ(byteDeUtf16("", 0), 0U);
}

// One walker asked for positions in any order gives what a fresh walk gives for each.
TEST(Utf16, AWalkerAnswersInAnyOrder) {
  const std::string texto = "a\u00F1\U0001F600\xFF\xE2\x82z\u20AC\U0001F4DE\U0001F4DE.";
  const std::size_t largo = largoUtf16(texto);
  // Runs from 0 to largo + 2, so every order also asks for two positions past the end.
  std::vector<std::size_t> subiendo(largo + 3);
  for (std::size_t i = 0; i < subiendo.size(); ++i) subiendo[i] = i;
  std::vector<std::size_t> bajando(subiendo.rbegin(), subiendo.rend());
  std::vector<std::size_t> saltando;
  for (std::size_t i = 0; i < subiendo.size(); ++i) saltando.push_back(i * 7 % subiendo.size());
  const std::vector<std::pair<const char*, std::vector<std::size_t>>> ordenes = {
      {"rising", subiendo}, {"falling", bajando}, {"jumping", saltando}, {"repeated", {3, 3, 4, 4, 2, 2, 12, 12}}};
  for (const auto& [nombre, posiciones] : ordenes) {
    plataforma::texto::BytesDeUtf16 bytes(texto);
    for (const std::size_t unidades : posiciones) {
      EXPECT_EQ(bytes.byte(unidades), byteDeUtf16(texto, unidades)) << nombre << " at " << unidades;
    }
  }
}

}  // namespace
