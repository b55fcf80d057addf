/*
 * Looks for one text inside another by comparing bytes, after making letter case equal. Pure ASCII
 * pairs outside Turkish and Azeri are compared in place; the rest are folded and normalised into
 * new strings, and a hit there counts only if the next code point does not extend the last
 * character matched.
 */
#include "Plataforma/texto/Contiene.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "Plataforma/texto/IcuInterno.h"
#include "Plataforma/texto/Locales.h"

// ICU's UTF macros use C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace plataforma::texto {
namespace {

bool soloAscii(std::string_view t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// NFC, folded, NFC again: folding may leave a text that composes further.
std::string plegadoNfc(std::string_view texto, bool turco) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(error);
  if (U_FAILURE(error) || nfc == nullptr) interno::roto("normaliser", error);
  icu::UnicodeString s = nfc->normalize(
      icu::UnicodeString::fromUTF8(icu::StringPiece(texto.data(), static_cast<int32_t>(texto.size()))), error);
  s.foldCase(turco ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
  s = nfc->normalize(s, error);
  if (U_FAILURE(error)) interno::roto("normalising", error);
  std::string salida;
  s.toUTF8String(salida);
  return salida;
}

// The code point at `i` goes on the character before it (a combining mark, a joiner…).
bool continuaCaracter(std::string_view t, std::size_t i) {
  if (i >= t.size()) return false;
  const auto* s = reinterpret_cast<const uint8_t*>(t.data());
  auto j = static_cast<int32_t>(i);
  UChar32 c;
  U8_NEXT(s, j, static_cast<int32_t>(t.size()), c);
  if (c < 0) return false;
  const auto tipo = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
  return tipo == U_GCB_EXTEND || tipo == U_GCB_ZWJ || tipo == U_GCB_SPACING_MARK;
}

}  // namespace

bool contieneSinDistinguirMayusculas(std::string_view texto, std::string_view buscado, std::string_view locale) {
  if (buscado.empty()) return true;
  const std::string idioma = idiomaDe(locale);
  const bool turco = idioma == "tr" || idioma == "az";
  // ASCII has no combining marks and is already in NFC, so this path needs neither normalising nor
  // a check after the match. Turkish and Azeri stay out because minuscula turns "I" into "i", not
  // "ı".
  if (!turco && soloAscii(texto) && soloAscii(buscado)) {
    const auto fin = std::search(texto.begin(), texto.end(), buscado.begin(), buscado.end(),
                                 [](char a, char b) { return minuscula(a) == minuscula(b); });
    return fin != texto.end();
  }
  const std::string en = plegadoNfc(texto, turco);
  const std::string que = plegadoNfc(buscado, turco);
  // A rejected hit does not end the search. Looking for "x" in "x", U+0301, "x", the hit at byte 0
  // is refused because the mark starts at byte 1; the next, at byte 3, ends the text and is
  // accepted. Byte offsets are enough because valid UTF-8 never matches from the middle of a code
  // point.
  for (std::size_t desde = en.find(que); desde != std::string::npos; desde = en.find(que, desde + 1)) {
    if (!continuaCaracter(en, desde + que.size())) return true;
  }
  return false;
}

}  // namespace plataforma::texto
