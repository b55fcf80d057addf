/*
 * Exercises Patron, a compiled regular expression over UTF-8 text. Patron::compilar gives an empty
 * optional when the pattern is refused; otherwise the object can be searched through aparece,
 * coincidencias, primera and todas, or used for replacement with reemplazar. Positions are
 * half-open byte ranges into the original text, so the expected numbers below count bytes and not
 * characters.
 */
#include "Plataforma/texto/Patron.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using plataforma::texto::Patron;
using plataforma::texto::Rango;

TEST(Patron, MatchesAsByteOffsets) {
  // Two or more letters and then a digit, so "x2" in the text below is passed over.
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
  // An ill-formed byte still counts as one byte in the offsets, though U+FFFD takes three in
  // UTF-8: "12" stays at 1 to 3 and "3" at 4.
  EXPECT_EQ(Patron::compilar(R"(\d+)")->coincidencias("\xFF" "12\xC3" "3"), (std::vector<Rango>{{1, 3}, {4, 5}}));
}

TEST(Patron, WhatDoesNotCompile) {
  EXPECT_FALSE(Patron::compilar("(abc"));
  EXPECT_FALSE(Patron::compilar("[z-a]"));
  // Ill-formed bytes are tolerated in the text searched but not in the pattern.
  EXPECT_FALSE(Patron::compilar("\xFF"));
}

TEST(Patron, CaseInsensitiveAndNothingElse) {
  const auto sin = Patron::compilar("Terminal", Patron::Mayusculas::ignorar);
  EXPECT_EQ(sin->coincidencias("TERMINAL terminal"), (std::vector<Rango>{{0, 8}, {9, 17}}));
  // "^" still means the start of the text only: no multi-line mode comes with it.
  EXPECT_FALSE(Patron::compilar("^b", Patron::Mayusculas::ignorar)->aparece("a\nB"));
}

TEST(Patron, GroupsThatTookNoPartAreAbsent) {
  const Patron p = *Patron::compilar(R"((a)|(\p{L})(\d)?)");
  const auto c = p.primera("\u00F1");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->todo, (Rango{0, 2}));
  EXPECT_EQ(c->grupos, (std::vector<std::optional<Rango>>{std::nullopt, Rango{0, 2}, std::nullopt}));
  // Nested groups and multi-byte characters before them.
  const auto n = Patron::compilar(R"((\d(\d)\d))")->primera("\U0001F600\u00E9123");
  ASSERT_TRUE(n);
  // The emoji fills bytes 0 to 4 and "é" 4 to 6, so the digits start at 6. Groups are numbered by
  // their opening parenthesis, the outer one first.
  EXPECT_EQ(n->grupos, (std::vector<std::optional<Rango>>{Rango{6, 9}, Rango{7, 8}}));
  EXPECT_EQ(n->grupos[0]->en("\U0001F600\u00E9123"), "123");
  EXPECT_TRUE(Patron::compilar("x")->primera("x")->grupos.empty());
  EXPECT_FALSE(Patron::compilar("x")->primera("y"));
}

TEST(Patron, SearchFromAPosition) {
  const Patron numero = *Patron::compilar(R"(\d+)");
  const std::string texto = "\u00F1 12 \u00E9 345";
  struct Caso {
    const char* nombre;
    std::size_t desde;
    std::vector<Rango> esperado;
  };
  for (const Caso& caso : {Caso{"from the start", 0, {{3, 5}, {9, 12}}},
                           Caso{"inside the first number: its tail", 4, {{4, 5}, {9, 12}}},
                           Caso{"after the first", 5, {{9, 12}}},
                           Caso{"at the end", texto.size(), {}},
                           Caso{"beyond the end", texto.size() + 1, {}}}) {
    std::vector<Rango> vistos;
    for (const auto& c : numero.todas(texto, caso.desde)) vistos.push_back(c.todo);
    EXPECT_EQ(vistos, caso.esperado) << caso.nombre;
    // primera must find something exactly when todas does, from the same start.
    EXPECT_EQ(numero.primera(texto, caso.desde).has_value(), !caso.esperado.empty()) << caso.nombre;
  }
  // The stretch bounds the search as the text's ends do.
  EXPECT_EQ(Patron::compilar(R"(^\d)")->primera("a1", 1)->todo, (Rango{1, 2}));
  // In the whole "a1" there is no word boundary before the 1, as both are word characters. It
  // matches because the search from byte 1 does not look back at the "a".
  EXPECT_TRUE(Patron::compilar(R"(\b1)")->primera("a1", 1));
}

TEST(Patron, Replacement) {
  const Patron hora = *Patron::compilar(R"((?<=\S)\s+(\d{1,2}:\d{2})$)");
  // The lookbehind needs a visible character before the blanks, and \s+ takes both spaces, so the
  // newline replaces them.
  EXPECT_EQ(hora.reemplazar("AAA  10:30", "\n$1"), "AAA\n10:30");
  EXPECT_EQ(hora.reemplazar("10:30", "\n$1"), "10:30");
  const Patron letra = *Patron::compilar(R"((a)|(b))");
  // Both the group that took no part and the nonexistent $3 give nothing, and a backslash makes
  // the dollar literal. Unmatched text is copied byte for byte, the 0xFF included.
  EXPECT_EQ(letra.reemplazar("abc\xFF", "[$1|$2|$3|\\$1]"), "[a|||$1][|b||$1]c\xFF");
  EXPECT_EQ(letra.reemplazar("", "x"), "");
}

TEST(Patron, OneCompiledPatternInManyThreads) {
  const Patron patron = *Patron::compilar(R"(\b\w+@\w+\b)");
  std::vector<std::size_t> vistos(4);
  {
    // The jthreads join when this block closes, so vistos is read after all the writes.
    std::vector<std::jthread> hilos;
    for (std::size_t& visto : vistos) {
      // Each thread writes its own element, so the pattern is what they share, with no lock.
      hilos.emplace_back([&] {
        for (int i = 0; i < 200; ++i) visto = patron.coincidencias("a@b c d@e f@g").size();
      });
    }
  }
  for (std::size_t visto : vistos) EXPECT_EQ(visto, 3U);
}

}  // namespace
