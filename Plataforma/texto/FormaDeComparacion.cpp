#include "Plataforma/texto/FormaDeComparacion.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>

#include "Plataforma/texto/IcuInterno.h"
#include "Plataforma/texto/Unicode.h"

// ICU's UTF macros use C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace plataforma::texto {
namespace {

// What each ASCII byte becomes: its small letter or digit, 0 for a break, and 0x80 for a byte
// that is not ASCII (the text then takes the general path).
constexpr std::array<unsigned char, 256> kAscii = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0x80; c < 256; ++c) t[static_cast<std::size_t>(c)] = 0x80;
  for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 'A' + 'a');
  return t;
}();

// Joins the words of an already folded text, breaking at every code point outside L, M and N.
void unirPalabras(std::string_view plegado, std::string& destino) {
  const auto* s = reinterpret_cast<const uint8_t*>(plegado.data());
  const auto n = static_cast<int32_t>(plegado.size());
  bool corte = false;
  for (int32_t i = 0; i < n;) {
    const int32_t inicio = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0 || !esAlfanumerico(static_cast<char32_t>(c))) {
      corte = true;
      continue;
    }
    if (corte && !destino.empty()) destino += ' ';
    corte = false;
    destino.append(plegado.data() + inicio, static_cast<std::size_t>(i - inicio));
  }
}

}  // namespace

void formaDeComparacion(std::string_view texto, std::string& destino) {
  destino.clear();
  destino.reserve(texto.size());
  bool corte = false;
  for (char b : texto) {
    const unsigned char c = kAscii[static_cast<unsigned char>(b)];
    if (c == 0x80) {  // not ASCII: fold the whole text, then break it
      destino.clear();
      unirPalabras(plegar(texto), destino);
      return;
    }
    if (c == 0) {
      corte = true;
      continue;
    }
    if (corte && !destino.empty()) destino += ' ';
    corte = false;
    destino += static_cast<char>(c);
  }
}

std::string formaDeComparacion(std::string_view texto) {
  std::string forma;
  formaDeComparacion(texto, forma);
  return forma;
}

namespace interno {

std::string formaDeComparacionPorICU(std::string_view texto) {
  std::string forma;
  unirPalabras(plegarPorICU(texto), forma);
  return forma;
}

}  // namespace interno

}  // namespace plataforma::texto
