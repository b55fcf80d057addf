/*
 * Pins down the text helpers for reading a booking: folding, cutting into lines, words, tokens and
 * pieces, and picking out digits and whole numbers. All tests but the last run a table of inputs
 * with their exact results, and no state passes between them. A rule that recurs is that a
 * character is taken together with its combining marks, so a marked digit is no digit and a marked
 * full stop is no edge.
 */
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace sirel {
namespace {

using Textos = std::vector<std::string>;

// An accent folds to the same result whether it is part of the character or a separate mark after
// the letter. Signs such as the opening question mark and the arrow are left alone.
TEST(TextoFotoDoblar, LowerCaseWithoutDiacritics) {
  const struct {
    const char* nombre;
    std::string texto;
    std::string esperado;
  } casos[] = {
      {"capitals and acute", "CAF\u00C9", "cafe"},
      {"tilde", "\u00D1and\u00FA", "nandu"},
      {"a word of a booking", "Confirmaci\u00F3n", "confirmacion"},
      {"decomposed input", "Confirmacio\u0301n", "confirmacion"},
      {"German and Portuguese", "M\u00C4RZ Mar\u00E7o", "marz marco"},
      {"punctuation stays", "\u00BFQu\u00E9? \u2192 12:00h", "\u00BFque? \u2192 12:00h"},
      {"empty", "", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoFoto::doblar(c.texto), c.esperado) << c.nombre;
}

// Some literals are cut in two because a hex escape takes all hex digits that follow it: \x0B and
// c written together would be one escape, not a break and a letter.
TEST(TextoFotoLineas, TrimmedNonEmptyLines) {
  const struct {
    const char* nombre;
    std::string texto;
    Textos esperado;
  } casos[] = {
      {"CRLF, empty line and tabs", "  Hotel Sol \r\n\n\t Calle Mayor 5  ", {"Hotel Sol", "Calle Mayor 5"}},
      {"only spaces and breaks", " \n\r\n \t \u2028 ", {}},
      {"empty", "", {}},
      {"every kind of break", "a\rb\x0B" "c\x0C" "d\u0085e\u2028f\u2029g", {"a", "b", "c", "d", "e", "f", "g"}},
      {"no-break and ideographic spaces trimmed", "\u00A0Sol\u3000\n", {"Sol"}},
      {"spaces inside stay", "Calle  Mayor\t5", {"Calle  Mayor\t5"}},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoFoto::lineas(c.texto), c.esperado) << c.nombre;
}

// Numbers are wider than digits here: a half, a superscript two and an Arabic-Indic digit belong
// to words, and m² is a single one. Hyphen, colon, apostrophe and dot end a word.
TEST(TextoFotoPalabras, FoldedRunsOfLettersAndNumbers) {
  const struct {
    const char* nombre;
    std::string texto;
    Textos esperado;
  } casos[] = {
      {"arrow and accent", "Vuelo IB-3456 Madrid\u2192Par\u00EDs", {"vuelo", "ib", "3456", "madrid", "paris"}},
      {"hyphen and colons", "Check-in: 14:00h", {"check", "in", "14", "00h"}},
      {"apostrophe and dots", "L'H\u00F4tel d.o.o.", {"l", "hotel", "d", "o", "o"}},
      {"numbers of any kind", "\u00BD m\u00B2 \u0663", {"\u00BD", "m\u00B2", "\u0663"}},
      {"no words", " -- , ... ", {}},
      {"empty", "", {}},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoFoto::palabras(c.texto), c.esperado) << c.nombre;
}

TEST(TextoFotoFichas, TokensWithoutEdgePunctuation) {
  const struct {
    const char* nombre;
    std::string texto;
    Textos esperado;
  } casos[] = {
      {"label and exclamation", "Ref.: \u00A1ABC123!", {"Ref", "ABC123"}},
      {"parentheses and comma", "(IB3456),", {"IB3456"}},
      {"guillemets are not edges", "\u00ABHotel\u00BB", {"\u00ABHotel\u00BB"}},
      {"inner punctuation stays", "e-mail: ana@x.es.", {"e-mail", "ana@x.es"}},
      {"only edges disappear", "(...) -- |*|", {"--"}},
      {"line breaks split", "Sol\r\nMar\tPlaya", {"Sol", "Mar", "Playa"}},
      {"case and accents kept", "\u00BFMEN\u00DA?", {"MEN\u00DA"}},
      {"an edge with a mark is no edge", ".\u0301x", {".\u0301x"}},
      {"empty", "", {}},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoFoto::fichas(c.texto), c.esperado) << c.nombre;
  EXPECT_EQ(TextoFoto::bordes().size(), 22u);
}

// What is skipped does not split the result, so the groups of a phone number run together into one
// string.
TEST(TextoFotoCifras, OnlyAsciiDigits) {
  const struct {
    const char* nombre;
    std::string texto;
    std::string esperado;
  } casos[] = {
      {"a phone", "+34 912-345-678", "34912345678"},
      {"full-width digits", "1\uFF12\uFF133", "13"},
      {"Arabic-Indic digits", "\u0661\u0662" "9", "9"},
      {"a digit with a mark", "5\u0301" "6", "6"},
      {"none", "abc", ""},
      {"empty", "", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoFoto::cifras(c.texto), c.esperado) << c.nombre;
}

// A run of more than twelve digits is dropped whole, not cut short. Characters that are not plain
// digits end a run: where the 2 of 123 carries a mark, 1 and 3 are left as two numbers.
TEST(TextoFotoNumeros, RunsOfAtMostTwelveDigits) {
  const struct {
    const char* nombre;
    std::string texto;
    std::vector<std::int64_t> esperado;
  } casos[] = {
      {"a 15-digit run is skipped", "Tel 0034 123456789012345 y 12", {34, 12}},
      {"twelve digits kept, thirteen skipped", "999999999999 1234567890123", {999999999999}},
      {"leading zeros", "007", {7}},
      {"other digits separate", "12\uFF133\u06614", {12, 3, 4}},
      {"a digit with a mark separates", "12\u0301" "3", {1, 3}},
      {"none", "sin cifras", {}},
      {"empty", "", {}},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoFoto::numeros(c.texto), c.esperado) << c.nombre;
}

// The whole text must be ASCII digits after at most one sign, with no spaces. The lowest 64-bit
// value has to pass although its digits without the sign are one beyond the highest.
TEST(TextoFotoEntero, OneRuleForAnInteger) {
  const struct {
    const char* texto;
    std::optional<std::int64_t> esperado;
  } casos[] = {
      {"2024", 2024},
      {"007", 7},
      {"+12", 12},
      {"-12", -12},
      {"-0", 0},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},   // beyond 64 bits
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {" 12", std::nullopt},
      {"12 ", std::nullopt},
      {"1 2", std::nullopt},
      {"12a", std::nullopt},
      {"1.5", std::nullopt},
      {"\u0661\u0662", std::nullopt},        // Arabic-Indic digits
      {"\uFF11\uFF12", std::nullopt},        // full-width digits
      {"1\u0301", std::nullopt},              // a digit with a mark is no ASCII digit
  };
  for (const auto& c : casos) EXPECT_EQ(TextoFoto::entero(c.texto), c.esperado) << c.texto;
}

// Pieces keep their edge characters, as (x) shows, where fichas would cut the parentheses off.
TEST(TextoFotoPiezas, CutAtWhiteSpaceCharacters) {
  EXPECT_EQ(TextoFoto::piezas("  MAD \u2192\tBCN\r\n(x) "),
            (std::vector<std::string_view>{"MAD", "\u2192", "BCN", "(x)"}));
  // A space with a mark on it is one white space character, mark and all.
  EXPECT_EQ(TextoFoto::piezas("MAD \u0301\u2192 BCN"), (std::vector<std::string_view>{"MAD", "\u2192", "BCN"}));
  EXPECT_TRUE(TextoFoto::piezas(" \n ").empty());
}

}  // namespace
}  // namespace sirel
