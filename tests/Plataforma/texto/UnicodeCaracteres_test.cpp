#include <gtest/gtest.h>

#include "Plataforma/texto/Unicode.h"

namespace {

using plataforma::texto::contarCaracteres;
using plataforma::texto::igualesCanonicamente;

TEST(UnicodeCaracteres, CountsUserPerceivedCharacters) {
  struct Caso {
    const char* texto;
    std::size_t cuantos;
  };
  const Caso casos[] = {
      {"", 0},
      {"abc", 3},
      {"caf\xC3\xA9", 4},                                  // precomposed é
      {"cafe\xCC\x81", 4},                                 // e + combining acute
      {"a\r\nb", 3},                                       // CR LF is one
      {"a\n\rb", 4},                                       // LF CR is two
      {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", 1},  // woman + ZWJ + laptop
      {"\xF0\x9F\x87\xAA\xF0\x9F\x87\xB8", 1},              // regional indicators E S
      {"a\xFF" "b", 3},                                    // an ill-formed byte is one
  };
  for (const auto& c : casos) EXPECT_EQ(contarCaracteres(c.texto), c.cuantos) << c.texto;
}

TEST(UnicodeCaracteres, CanonicalEquivalence) {
  EXPECT_TRUE(igualesCanonicamente("caf\xC3\xA9", "cafe\xCC\x81"));
  EXPECT_TRUE(igualesCanonicamente("", ""));
  EXPECT_FALSE(igualesCanonicamente("cafe", "caf\xC3\xA9"));
  EXPECT_FALSE(igualesCanonicamente("Caf\xC3\xA9", "caf\xC3\xA9"));
  EXPECT_FALSE(igualesCanonicamente("abc", "abc "));
  // Ill-formed texts are never folded into one another through replacement characters.
  EXPECT_FALSE(igualesCanonicamente("a\xFF", "a\xFE"));
  EXPECT_TRUE(igualesCanonicamente("a\xFF", "a\xFF"));
}

}  // namespace
