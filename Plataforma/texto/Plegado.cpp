#include "Plataforma/texto/Plegado.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// ICU's UTF macros use C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace plataforma::texto {
namespace {

// Decomposition and case folding are per code point, and the marks that decomposition puts
// after a base are dropped anyway, so a text folds one code point at a time. Marks go before
// folding, as the iota subscript U+0345 would otherwise fold to a letter.
void plegarUno(UChar32 c, std::string& destino) {
  UErrorCode estado = U_ZERO_ERROR;
  static const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(estado);
  const icu::UnicodeString uno(c);
  icu::UnicodeString descompuesto = nfd->normalize(uno, estado);
  if (U_FAILURE(estado)) descompuesto = uno;
  icu::UnicodeString sinMarcas;
  for (int32_t i = 0; i < descompuesto.length();) {
    const UChar32 d = descompuesto.char32At(i);
    i += U16_LENGTH(d);
    const auto tipo = u_charType(d);
    if (tipo != U_NON_SPACING_MARK && tipo != U_ENCLOSING_MARK) sinMarcas.append(d);
  }
  sinMarcas.foldCase(U_FOLD_CASE_DEFAULT);
  sinMarcas.toUTF8String(destino);
}

// The folded forms of every code point below U+0800 (all of UTF-8's one- and two-byte forms:
// Latin, Greek, Cyrillic, the combining diacritics…), built once.
constexpr UChar32 kEnTabla = 0x800;

struct Plegada {
  std::uint8_t largo = 0;
  char bytes[15] = {};
};

const std::array<Plegada, kEnTabla>& tabla() {
  static const std::array<Plegada, kEnTabla> hecha = [] {
    std::array<Plegada, kEnTabla> t;
    std::string uno;
    for (UChar32 c = 0; c < kEnTabla; ++c) {
      uno.clear();
      plegarUno(c, uno);
      if (uno.size() > sizeof t[0].bytes) uno = "\xEF\xBF\xBD";  // no fold below U+0800 is this long
      auto& p = t[static_cast<std::size_t>(c)];
      p.largo = static_cast<std::uint8_t>(uno.size());
      std::memcpy(p.bytes, uno.data(), uno.size());
    }
    return t;
  }();
  return hecha;
}

// Eight ASCII bytes lowered at once: 0x20 is added to every byte from 'A' to 'Z'.
std::uint64_t minusculasDe8(std::uint64_t x) {
  constexpr std::uint64_t kUnos = 0x0101010101010101ULL;
  constexpr std::uint64_t kAltos = 0x8080808080808080ULL;
  const std::uint64_t desdeA = x + kUnos * (0x80 - 'A');  // high bit set where the byte >= 'A'
  const std::uint64_t trasZ = x + kUnos * (0x7f - 'Z');   // high bit set where the byte > 'Z'
  return x | (((desdeA & ~trasZ) & kAltos) >> 2);
}

}  // namespace

void plegarSinLocale(std::string_view texto, std::string& destino) {
  const auto& t = tabla();
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const auto n = static_cast<int32_t>(texto.size());
  // ASCII and most two-byte letters fold to no more bytes than they take; room is made as needed.
  destino.resize(texto.size() + 16);
  std::size_t puesto = 0;
  const auto hacerSitio = [&](std::size_t cuanto) {
    if (puesto + cuanto > destino.size()) destino.resize(std::max(destino.size() * 2, puesto + cuanto + 16));
  };
  std::string largo;
  for (int32_t i = 0; i < n;) {
    while (i + 8 <= n) {  // most of any Spanish text
      std::uint64_t ocho;
      std::memcpy(&ocho, s + i, 8);
      const std::uint64_t altos = ocho & 0x8080808080808080ULL;
      hacerSitio(8);
      const std::uint64_t bajas = minusculasDe8(ocho);
      if (altos == 0) {
        std::memcpy(destino.data() + puesto, &bajas, 8);
        puesto += 8;
        i += 8;
        continue;
      }
      if constexpr (std::endian::native == std::endian::little) {
        // The ASCII bytes before the first other one: carries from that byte only reach later
        // (more significant) bytes, so the prefix is lowered right.
        const auto antes = static_cast<std::size_t>(std::countr_zero(altos) / 8);
        std::memcpy(destino.data() + puesto, &bajas, antes);
        puesto += antes;
        i += static_cast<int32_t>(antes);
      }
      break;
    }
    if (i == n) break;
    const uint8_t b = s[i];
    if (b < 0x80) {
      hacerSitio(1);
      destino[puesto++] = static_cast<char>(static_cast<unsigned>(b - 'A') < 26u ? b + ('a' - 'A') : b);
      ++i;
      continue;
    }
    UChar32 c;
    U8_NEXT(s, i, n, c);
    const char* bytes;
    std::size_t cuantos;
    if (c >= 0 && c < kEnTabla) {
      const Plegada& p = t[static_cast<std::size_t>(c)];
      bytes = p.bytes;
      cuantos = p.largo;
    } else {
      largo.clear();
      if (c < 0) largo = "\xEF\xBF\xBD";
      else plegarUno(c, largo);
      bytes = largo.data();
      cuantos = largo.size();
    }
    hacerSitio(cuantos);
    std::memcpy(destino.data() + puesto, bytes, cuantos);
    puesto += cuantos;
  }
  destino.resize(puesto);
}

std::string plegarSinLocale(std::string_view texto) {
  std::string destino;
  plegarSinLocale(texto, destino);
  return destino;
}

}  // namespace plataforma::texto
