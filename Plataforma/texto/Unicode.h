// The project's one place for Unicode work, over ICU. Texts are UTF-8 std::strings throughout;
// positions in a text are byte offsets into it. Ill-formed bytes read as U+FFFD wherever a
// function does not say otherwise. Every function may be called from any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/BytesSecretos.h"

namespace plataforma::texto {

// A stretch of a text as byte offsets, from `inicio` to just before `fin`.
struct Rango {
  std::size_t inicio = 0;
  std::size_t fin = 0;

  std::size_t largo() const { return fin - inicio; }
  // The stretch of `texto`, the text the range was taken from.
  std::string_view en(std::string_view texto) const { return texto.substr(inicio, fin - inicio); }
  friend bool operator==(const Rango&, const Rango&) = default;
};

// True when `texto` is well-formed UTF-8.
bool esUtf8(std::string_view texto);

// `texto` with each ill-formed stretch (each maximal subpart, as Unicode recommends) replaced
// by U+FFFD; a well-formed text comes back unchanged.
std::string conReemplazos(std::string_view texto);

// `texto` without white space and line breaks (Unicode White_Space) at either end.
// Ill-formed bytes count as non-space.
std::string recortarEspacios(std::string_view texto);

// `texto` without spaces and tabs (general category Zs and U+0009) at either end; line breaks
// stay. Ill-formed bytes count as non-space.
std::string recortarBlancos(std::string_view texto);

// The user-perceived characters (extended grapheme clusters) of `texto`, in order, covering it
// whole: a letter with its combining accents is one, and so is "\r\n". Texts of 2 GiB or more
// end the program.
std::vector<Rango> caracteres(std::string_view texto);

// The first code point of `texto`; U+FFFD when it is empty or starts with ill-formed bytes.
char32_t primerPunto(std::string_view texto);

// The code point has the Unicode property Alphabetic.
bool esAlfabetico(char32_t punto);
// The code point has a Unicode Numeric_Type other than None (digits of any script, fractions,
// Roman numerals…).
bool esNumerico(char32_t punto);

// Unicode White_Space (spaces, tabs, line breaks).
bool esEspacio(char32_t punto);
// A space separator (general category Zs) or the tab.
bool esBlanco(char32_t punto);

// `texto` folded for case and diacritics as Spanish text is compared: every nonspacing mark of
// the canonical decomposition removed, then full case folding ("Ñ" gives "n", "ß" gives "ss",
// "ᾳ" gives "α"), the result in NFC. Nothing else changes (no trimming, no width or ligature
// folding).
std::string plegar(std::string_view texto);

// `texto` decomposed canonically (NFD), without the combining diacritical marks U+0300 to
// U+036F, then in small letters by the Unicode default rules: "CAFÉ" gives "cafe", "Ñandú"
// gives "nandu". Other marks stay, "ß" stays, and the result is not composed again. Narrower
// than plegar and plegarSinLocale, which fold case fully and drop every nonspacing mark.
std::string minusculasSinDiacriticos(std::string_view texto);

// `texto` in small or capital letters, by the Unicode default rules (no locale); a capital may
// be longer than its letter ("ß" gives "SS").
std::string minusculas(std::string_view texto);
std::string mayusculas(std::string_view texto);

// `texto` with its first user-perceived character in capital or small letters, the rest as is.
std::string primeraEnMayuscula(std::string_view texto);
std::string primeraEnMinuscula(std::string_view texto);

// `texto` in Unicode normalisation form C, or D.
std::string nfc(std::string_view texto);
std::string nfd(std::string_view texto);
// nfc(texto) for a password: the result in wiping storage, and the working copy wiped. (ICU's
// own buffers on the way are not in our hands.)
base::BytesSecretos nfcSecreto(std::string_view texto);

// The number of user-perceived characters (extended grapheme clusters) in `texto`: a letter
// with combining accents is one, and so is a carriage return followed by a line feed.
// Ill-formed bytes count as one character each.
std::size_t contarCaracteres(std::string_view texto);

// True when `a` and `b` are canonically equivalent (a precomposed "é" equals "e" followed by a
// combining acute). Texts that are not well-formed UTF-8 are equal only byte for byte.
bool igualesCanonicamente(std::string_view a, std::string_view b);

// --- Compatibility forms and cuts by character ----------------------------------------------

// `texto` in Unicode normalisation form KC: compatibility characters become their ordinary
// form (a full-width "Ａ" gives "A", the ligature "ﬁ" gives "fi"), then composed.
std::string nfkc(std::string_view texto);

// The first `n` user-perceived characters of `texto`; all of it when it has no more.
std::string primerosCaracteres(std::string_view texto, std::size_t n);

// --- Symbols, and trimming by class ---------------------------------------------------------

// The code point's general category is a symbol (S: Sm, Sc, Sk, So).
bool esSimbolo(char32_t punto);

// `texto` without the code points at either end for which `quitar` is true; ill-formed bytes
// stop the trimming.
std::string recortarSi(std::string_view texto, bool (*quitar)(char32_t));
// The rest of `texto` from its first code point for which `quitar` is false (or ill-formed).
std::string_view sinDelanteSi(std::string_view texto, bool (*quitar)(char32_t));

}  // namespace plataforma::texto

// --- Punctuation, letter case and cutting at white space -------------------------------------

namespace plataforma::texto {

// The code point is punctuation: general category Pc, Pd, Ps, Pe, Pi, Pf or Po.
bool esPuntuacion(char32_t punto);
// The code point is a letter, a mark or a number by general category (L*, M* or N*).
bool esAlfanumerico(char32_t punto);
// The code point is a letter or a number by general category (L* or N*); marks are not.
bool esLetraONumero(char32_t punto);
// The code point has the Unicode property Uppercase, or Lowercase.
bool esMayuscula(char32_t punto);
bool esMinuscula(char32_t punto);

// `texto` without punctuation (esPuntuacion) at either end. Ill-formed bytes stay.
std::string recortarPuntuacion(std::string_view texto);
// `texto` without anything but letters, marks and numbers (esAlfanumerico) at either end.
// Ill-formed bytes stay.
std::string recortarNoAlfanumericos(std::string_view texto);

// The pieces of `texto` between runs of white space and line breaks (esEspacio), in order,
// none empty: views into `texto`. Ill-formed bytes count as non-space.
std::vector<std::string_view> trocearEnEspacios(std::string_view texto);

// The user-perceived character of `texto` that holds the byte just before `fin` (0 < fin <=
// texto.size()), found without splitting the text before it: walking back from a text's end
// costs what the characters walked cost. A position outside that span, or a text of 2 GiB or
// more, ends the program.
Rango caracterAntesDe(std::string_view texto, std::size_t fin);

// --- UTF-16 positions, as other platforms count text ranges --------------------------------

// The number of UTF-16 code units `texto` takes: 2 for a code point above U+FFFF, 1 for any
// other, 1 for each ill-formed byte (which reads as U+FFFD).
std::size_t largoUtf16(std::string_view texto);
// The byte offset in `texto` where the code point at UTF-16 position `unidades` starts; the
// text's size for its whole UTF-16 length; nothing beyond it or inside a surrogate pair.
std::optional<std::size_t> byteDeUtf16(std::string_view texto, std::size_t unidades);

// byteDeUtf16 for many positions of one text, asked in rising order: each answer costs the
// code points walked since the previous one, so all of them together one walk of the text. A
// position behind the previous one is answered too, walking again from the start. The text
// must outlive the value; one thread at a time.
class BytesDeUtf16 {
 public:
  explicit BytesDeUtf16(std::string_view texto) : texto_(texto) {}
  std::optional<std::size_t> byte(std::size_t unidades);

 private:
  std::string_view texto_;
  std::size_t byte_ = 0;    // where a code point starts (or the text's end)
  std::size_t unidad_ = 0;  // and its UTF-16 position
};

}  // namespace plataforma::texto

// --- Code points ------------------------------------------------------------------------------

namespace plataforma::texto {

// A code point of a text: its bytes and its value (U+FFFD for an ill-formed stretch, which
// counts as one code point).
struct Punto {
  Rango rango;
  char32_t valor = 0;
  friend bool operator==(const Punto&, const Punto&) = default;
};

// The code points of `texto`, in order, covering it whole.
std::vector<Punto> puntos(std::string_view texto);

}  // namespace plataforma::texto
