#include "Plataforma/texto/Patron.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>
#include <new>
#include <utility>

#include "Plataforma/texto/IcuInterno.h"

// ICU's UTF macros use C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace plataforma::texto {

// ICU documents RegexPattern as safe to share between threads; matchers are not, so each
// search makes its own.
struct Patron::Compilado {
  std::unique_ptr<icu::RegexPattern> patron;
};

namespace {

// `texto` in UTF-16, which ICU's matcher reads fastest: each ill-formed stretch (each maximal
// subpart) one U+FFFD. Texts of at most INT32_MAX bytes.
icu::UnicodeString enUtf16(std::string_view texto) {
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const auto n = static_cast<int32_t>(texto.size());
  icu::UnicodeString unidades;
  char16_t* destino = unidades.getBuffer(n > 0 ? n : 1);  // never more units than bytes
  if (destino == nullptr) throw std::bad_alloc();
  int32_t j = 0;
  for (int32_t i = 0; i < n;) {
    if (s[i] < 0x80) {
      destino[j++] = s[i++];
      continue;
    }
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0) c = 0xFFFD;
    U16_APPEND_UNSAFE(destino, j, c);
  }
  unidades.releaseBuffer(j);
  return unidades;
}

// Calls `hallado(inicio, fin)` with the matcher's positions for each match until it returns false.
template <typename F>
void buscarCon(icu::RegexMatcher& buscador, F&& hallado) {
  UErrorCode error = U_ZERO_ERROR;
  while (buscador.find(error) && U_SUCCESS(error)) {
    const int64_t inicio = buscador.start64(error);
    const int64_t fin = buscador.end64(error);
    if (U_FAILURE(error) || inicio < 0 || fin < inicio) return;
    if (!hallado(inicio, fin)) return;
  }
}

// Calls `hallado(rango)` for each match until it returns false.
template <typename F>
void recorrer(const icu::RegexPattern& patron, std::string_view texto, F&& hallado) {
  UErrorCode error = U_ZERO_ERROR;
  if (texto.size() <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    const icu::UnicodeString utf16 = enUtf16(texto);
    const std::unique_ptr<icu::RegexMatcher> buscador(patron.matcher(utf16, error));
    if (U_FAILURE(error) || !buscador) return;
    // enUtf16 counts units as largoUtf16 does, and a match never splits a surrogate pair.
    BytesDeUtf16 bytes(texto);
    buscarCon(*buscador, [&](int64_t inicio, int64_t fin) {
      const std::optional<std::size_t> desde = bytes.byte(static_cast<std::size_t>(inicio));
      const std::optional<std::size_t> hasta = bytes.byte(static_cast<std::size_t>(fin));
      return desde && hasta && hallado(Rango{*desde, *hasta});
    });
    return;
  }
  // Texts too long for UTF-16 positions in 32 bits are read as UTF-8, more slowly.
  interno::TextoUtf8 utf8(texto);
  const std::unique_ptr<icu::RegexMatcher> buscador(patron.matcher(error));
  if (U_FAILURE(error) || !buscador) return;
  buscador->reset(utf8.get());
  buscarCon(*buscador, [&](int64_t inicio, int64_t fin) {
    return hallado(Rango{static_cast<std::size_t>(inicio), static_cast<std::size_t>(fin)});
  });
}

}  // namespace

std::optional<Patron> Patron::compilar(std::string_view expresion) {
  if (!esUtf8(expresion)) return std::nullopt;
  UErrorCode error = U_ZERO_ERROR;
  UParseError donde{};
  auto compilado = std::make_shared<Compilado>();
  compilado->patron.reset(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(icu::StringPiece(expresion.data(), static_cast<int32_t>(expresion.size()))), 0,
      donde, error));
  if (U_FAILURE(error) || !compilado->patron) return std::nullopt;
  return Patron(std::move(compilado));
}

std::vector<Rango> Patron::coincidencias(std::string_view texto) const {
  std::vector<Rango> rangos;
  recorrer(*compilado_->patron, texto, [&](Rango r) {
    rangos.push_back(r);
    return true;
  });
  return rangos;
}

bool Patron::aparece(std::string_view texto) const {
  bool visto = false;
  recorrer(*compilado_->patron, texto, [&](Rango) {
    visto = true;
    return false;
  });
  return visto;
}

}  // namespace plataforma::texto
