#include "Plataforma/texto/Patron.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using plataforma::texto::Patron;
using plataforma::texto::Rango;

TEST(Patron, MatchesAsByteOffsets) {
  const std::optional<Patron> letras = Patron::compilar(R"(\p{L}{2,}\d)");
  ASSERT_TRUE(letras);
  // "ñ" takes two bytes, the emoji four.
  EXPECT_EQ(letras->coincidencias("\U0001F600 a\u00F1o1 x2 ab3"), (std::vector<Rango>{{5, 10}, {14, 17}}));
  EXPECT_TRUE(letras->aparece("xy9"));
  EXPECT_FALSE(letras->aparece("x9"));
  EXPECT_TRUE(letras->coincidencias("").empty());
}

TEST(Patron, FlagsInThePatternAndEmptyMatches) {
  EXPECT_EQ(Patron::compilar("(?i)arroba")->coincidencias("ARROBA arroba"), (std::vector<Rango>{{0, 6}, {7, 13}}));
  EXPECT_EQ(Patron::compilar("arroba")->coincidencias("ARROBA arroba"), (std::vector<Rango>{{7, 13}}));
  // An empty match moves the next search one code point on.
  EXPECT_EQ(Patron::compilar("x*")->coincidencias("\u00F1x"), (std::vector<Rango>{{0, 0}, {2, 3}, {3, 3}}));
}

TEST(Patron, IllFormedBytesReadAsReplacement) {
  EXPECT_EQ(Patron::compilar(R"(\d+)")->coincidencias("\xFF" "12\xC3" "3"), (std::vector<Rango>{{1, 3}, {4, 5}}));
}

TEST(Patron, WhatDoesNotCompile) {
  EXPECT_FALSE(Patron::compilar("(abc"));
  EXPECT_FALSE(Patron::compilar("[z-a]"));
  EXPECT_FALSE(Patron::compilar("\xFF"));
}

TEST(Patron, OneCompiledPatternInManyThreads) {
  const Patron patron = *Patron::compilar(R"(\b\w+@\w+\b)");
  std::vector<std::size_t> vistos(4);
  {
    std::vector<std::jthread> hilos;
    for (std::size_t& visto : vistos) {
      hilos.emplace_back([&] {
        for (int i = 0; i < 200; ++i) visto = patron.coincidencias("a@b c d@e f@g").size();
      });
    }
  }
  for (std::size_t visto : vistos) EXPECT_EQ(visto, 3U);
}

}  // namespace
