#include "Plataforma/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

// ICU's UTF-8 macros use C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace plataforma::unicode {
namespace {
int32_t largoDe(std::string_view t) { return static_cast<int32_t>(t.size()); }
}  // namespace

bool esUtf8(std::string_view texto) {
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const int32_t n = largoDe(texto);
  for (int32_t i = 0; i < n;) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0) return false;
  }
  return true;
}

std::string recortarEspacios(std::string_view texto) {
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const int32_t n = largoDe(texto);
  int32_t inicio = 0;
  while (inicio < n) {
    int32_t i = inicio;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    inicio = i;
  }
  int32_t fin = n;
  while (fin > inicio) {
    int32_t i = fin;
    UChar32 c;
    U8_PREV(s, 0, i, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    fin = i;
  }
  return std::string(texto.substr(static_cast<std::size_t>(inicio), static_cast<std::size_t>(fin - inicio)));
}

}  // namespace plataforma::unicode
