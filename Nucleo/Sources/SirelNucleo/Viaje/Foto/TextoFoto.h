// The one fold and the splitters that every reader of photo text shares, so that a line, a
// word, a token and a digit mean the same in all of them. A character is a user-perceived
// character (extended grapheme cluster); it is a letter, a number or white space by its first
// code point (Unicode Alphabetic, a Numeric_Type, White_Space); an ASCII digit is a character
// that is exactly one of "0" to "9" (a digit with a combining mark is not). Ill-formed bytes
// read as U+FFFD. Pure functions, never failing; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sirel::TextoFoto {

// The 22 characters trimmed from both ends of a token: ( ) [ ] { } < > , ; : " ' ¿ ? ¡ ! · . # * |
// Built on first use.
const std::unordered_set<std::string_view>& bordes();

// `texto` folded for comparison with the readers' word tables: canonical decomposition, the
// combining marks U+0300 to U+036F removed, small letters without a locale ("CAFÉ" gives "cafe").
std::string doblar(std::string_view texto);

// The lines of `texto`, in order: cut at every line break (U+000A to U+000D, U+0085, U+2028,
// U+2029; CR LF is one), each trimmed of tabs and space separators (Zs) at both ends, the empty
// ones dropped.
std::vector<std::string> lineas(std::string_view texto);

// The words of the fold of `texto`, in order: the runs of letters and numbers between any
// other characters. None empty.
std::vector<std::string> palabras(std::string_view texto);
// The same for a text already folded: palabras(t) is palabrasDeDoblado(doblar(t)).
std::vector<std::string> palabrasDeDoblado(std::string_view doblado);

// A piece of a text as byte offsets into it, from `inicio` to just before `fin` (the texts
// split here are under 2 GiB: the character splitter ends the program on longer ones).
struct Tramo {
  std::uint32_t inicio = 0;
  std::uint32_t fin = 0;
  friend bool operator==(const Tramo&, const Tramo&) = default;
};

// The words of palabrasDeDoblado(doblado) and the tokens of fichas(texto), handed to `poner` one
// at a time, in order, until it returns false, as places in the text: no piece is copied and
// the walk stops there.
void palabrasDeDobladoEn(std::string_view doblado, const std::function<bool(Tramo)>& poner);
void fichasEn(std::string_view texto, const std::function<bool(Tramo)>& poner);

// The pieces of `texto` between runs of white space characters (line breaks included), in
// order, none empty, as views into `texto`.
std::vector<std::string_view> piezas(std::string_view texto);

// The tokens of `texto`, in order: the pieces between runs of white space (line breaks
// included), each without the characters of bordes() at its ends; those left empty are dropped.
// Case and diacritics are kept.
std::vector<std::string> fichas(std::string_view texto);

// The ASCII digits of `texto`, in order, and nothing else.
std::string cifras(std::string_view texto);

// The runs of ASCII digits of `texto` as integers, in order; a run of more than 12 digits is
// skipped whole. Leading zeros are allowed ("007" is 7).
std::vector<std::int64_t> numeros(std::string_view texto);

// The integer `texto` reads as, for every reader of photo text: an optional "+" or "-", then
// one or more ASCII digits and nothing else, within 64 bits ("007" is 7, "-12" is -12).
// Nothing for anything else: other digits, spaces, an empty text, a value beyond 64 bits.
std::optional<std::int64_t> entero(std::string_view texto);

}  // namespace sirel::TextoFoto
