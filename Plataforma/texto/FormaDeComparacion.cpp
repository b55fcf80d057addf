#include "Plataforma/texto/FormaDeComparacion.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "Plataforma/texto/IcuInterno.h"
#include "Plataforma/texto/Unicode.h"

// ICU's UTF macros use C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace plataforma::texto {
namespace {

// What each ASCII byte becomes: its small letter or digit, 0 for a break, and 0x80 for a byte
// that is not ASCII.
constexpr unsigned char kNoAscii = 0x80;
constexpr std::array<unsigned char, 256> kAscii = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0x80; c < 256; ++c) t[static_cast<std::size_t>(c)] = kNoAscii;
  for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 'A' + 'a');
  return t;
}();

// Appends the words of an already folded text, breaking at every code point outside L, M and
// N; the first word after a space when `destino` holds words already.
void unirPalabras(std::string_view plegado, std::string& destino) {
  const auto* s = reinterpret_cast<const uint8_t*>(plegado.data());
  const auto n = static_cast<int32_t>(plegado.size());
  bool corte = true;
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

// Below U+0300 every code point folds by itself (plegar folds such texts one code point at a
// time). What each one gives here: its folded letters, a break, or neither way alone (a fold
// that mixes both, which sends its stretch through the general path).
constexpr char32_t kLatino = 0x300;

struct Latina {
  enum Tipo : std::uint8_t { palabra, corte, mezcla } tipo = corte;
  std::uint8_t largo = 0;
  char bytes[14] = {};
};

const std::array<Latina, kLatino>& latinas() {
  static const std::array<Latina, kLatino> tabla = [] {
    std::array<Latina, kLatino> t{};
    for (char32_t c = 0x80; c < kLatino; ++c) {
      char uno[U8_MAX_LENGTH];
      int32_t m = 0;
      U8_APPEND_UNSAFE(uno, m, static_cast<UChar32>(c));
      const std::string plegado = plegar(std::string_view(uno, static_cast<std::size_t>(m)));
      std::string palabras;
      unirPalabras(plegado, palabras);
      Latina& l = t[c];
      if (plegado.empty()) {
        l.tipo = Latina::mezcla;  // neither a letter nor a break: left to the general path
      } else if (palabras.empty()) {
        l.tipo = Latina::corte;
      } else if (palabras == plegado && plegado.size() <= sizeof l.bytes) {
        l.tipo = Latina::palabra;
        l.largo = static_cast<std::uint8_t>(plegado.size());
        std::memcpy(l.bytes, plegado.data(), plegado.size());
      } else {
        l.tipo = Latina::mezcla;
      }
    }
    return t;
  }();
  return tabla;
}

// The words of a stretch with no ASCII break in it, appended; false, with `destino` as it was,
// when the stretch holds a code point from U+0300 on, ill-formed bytes, or a mixed fold.
bool unirLatino(std::string_view tramo, std::string& destino) {
  const std::size_t antes = destino.size();
  const auto& tabla = latinas();
  const auto* s = reinterpret_cast<const uint8_t*>(tramo.data());
  const auto n = static_cast<int32_t>(tramo.size());
  bool corte = true;
  for (int32_t i = 0; i < n;) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    const Latina* l = c >= 0x80 && c < static_cast<UChar32>(kLatino) ? &tabla[static_cast<std::size_t>(c)] : nullptr;
    if (c < 0 || (c >= 0x80 && (l == nullptr || l->tipo == Latina::mezcla))) {
      destino.resize(antes);
      return false;
    }
    if (l != nullptr && l->tipo == Latina::corte) {
      corte = true;
      continue;
    }
    if (corte && !destino.empty()) destino += ' ';
    corte = false;
    if (l == nullptr) {
      destino += static_cast<char>(kAscii[static_cast<unsigned char>(c)]);  // a letter or digit: no breaks here
    } else {
      destino.append(l->bytes, l->largo);
    }
  }
  return true;
}

}  // namespace

// An ASCII byte outside letters and digits is a break whatever surrounds it, and the folding
// works across none: no mark that stays after folding composes with it or reorders across it,
// and it folds to itself. So the stretches between such bytes fold one by one, and only those
// holding other bytes go through the general folding.
void formaDeComparacion(std::string_view texto, std::string& destino) {
  destino.clear();
  destino.reserve(texto.size());
  const std::size_t n = texto.size();
  std::size_t i = 0;
  while (i < n) {
    while (i < n && kAscii[static_cast<unsigned char>(texto[i])] == 0) ++i;
    const std::size_t inicio = i;
    bool ascii = true;
    for (; i < n; ++i) {
      const unsigned char c = kAscii[static_cast<unsigned char>(texto[i])];
      if (c == 0) break;
      ascii = ascii && c != kNoAscii;
    }
    if (i == inicio) break;
    const std::string_view tramo = texto.substr(inicio, i - inicio);
    if (ascii) {
      if (!destino.empty()) destino += ' ';
      for (char b : tramo) destino += static_cast<char>(kAscii[static_cast<unsigned char>(b)]);
    } else if (!unirLatino(tramo, destino)) {
      unirPalabras(plegar(tramo), destino);
    }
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
