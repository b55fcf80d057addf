#include "Plataforma/Plegado.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>

// ICU's UTF macros use C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace plataforma::unicode {
namespace {

// Case folding and decomposition are per code point, and the marks that decomposition puts
// after a base are dropped anyway, so a text folds one code point at a time.
void plegarUno(UChar32 c, std::string& destino) {
  UChar entrada[U16_MAX_LENGTH];
  int32_t n = 0;
  U16_APPEND_UNSAFE(entrada, n, c);
  UErrorCode estado = U_ZERO_ERROR;
  UChar plegado[8];
  const int32_t largo = u_strFoldCase(plegado, 8, entrada, n, U_FOLD_CASE_DEFAULT, &estado);
  if (U_FAILURE(estado)) {
    destino.append("\xEF\xBF\xBD");
    return;
  }
  estado = U_ZERO_ERROR;
  static const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(estado);
  icu::UnicodeString descompuesto = nfd->normalize(icu::UnicodeString(false, plegado, largo), estado);
  if (U_FAILURE(estado)) descompuesto.setTo(plegado, largo);
  for (int32_t i = 0; i < descompuesto.length();) {
    const UChar32 d = descompuesto.char32At(i);
    i += U16_LENGTH(d);
    if (u_charType(d) == U_NON_SPACING_MARK) continue;
    char bytes[U8_MAX_LENGTH];
    int32_t m = 0;
    U8_APPEND_UNSAFE(bytes, m, d);
    destino.append(bytes, static_cast<std::size_t>(m));
  }
}

// The folded forms of every code point below U+0800 (all of UTF-8's one- and two-byte forms:
// Latin, Greek, Cyrillic, the combining diacritics…), built once.
constexpr UChar32 kEnTabla = 0x800;

const std::array<std::string, kEnTabla>& tabla() {
  static const std::array<std::string, kEnTabla> hecha = [] {
    std::array<std::string, kEnTabla> t;
    for (UChar32 c = 0; c < kEnTabla; ++c) plegarUno(c, t[static_cast<std::size_t>(c)]);
    return t;
  }();
  return hecha;
}

}  // namespace

void plegarSinLocale(std::string_view texto, std::string& destino) {
  destino.clear();
  destino.reserve(texto.size());
  const auto& t = tabla();
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const auto n = static_cast<int32_t>(texto.size());
  for (int32_t i = 0; i < n;) {
    const uint8_t b = s[i];
    if (b < 0x80) {
      destino.push_back(static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b));
      ++i;
      continue;
    }
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0) {
      destino.append("\xEF\xBF\xBD");
    } else if (c < kEnTabla) {
      destino.append(t[static_cast<std::size_t>(c)]);
    } else {
      plegarUno(c, destino);
    }
  }
}

std::string plegarSinLocale(std::string_view texto) {
  std::string destino;
  plegarSinLocale(texto, destino);
  return destino;
}

}  // namespace plataforma::unicode
