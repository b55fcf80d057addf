#include "Plataforma/texto/Patron.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

// ICU's UTF macros use C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace plataforma::texto {

// ICU documents RegexPattern as safe to share between threads; matchers are not, so each
// search makes its own.
struct Patron::Compilado {
  std::unique_ptr<icu::RegexPattern> patron;
};

namespace {

// `texto` in UTF-16, which ICU's matcher reads fastest, with where each code unit's code point
// starts in the bytes (and the end): an ill-formed stretch (each maximal subpart) is one U+FFFD.
class TextoUtf16 {
 public:
  explicit TextoUtf16(std::string_view texto) : bytes_(texto.size()) {
    const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
    const auto n = static_cast<int32_t>(texto.size());
    bool ascii = true;
    for (int32_t i = 0; i < n && ascii; ++i) ascii = s[i] < 0x80;
    // Never more units than bytes.
    char16_t* unidades = unidades_.getBuffer(n);
    if (unidades == nullptr) throw std::bad_alloc();
    int32_t j = 0;
    if (ascii) {
      for (int32_t i = 0; i < n; ++i) unidades[j++] = s[i];
    } else {
      deUnidad_.reserve(texto.size() + 1);
      for (int32_t i = 0; i < n;) {
        const auto inicio = static_cast<std::size_t>(i);
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c < 0) c = 0xFFFD;
        const int32_t antes = j;
        U16_APPEND_UNSAFE(unidades, j, c);
        for (int32_t k = antes; k < j; ++k) deUnidad_.push_back(inicio);
      }
      deUnidad_.push_back(texto.size());
    }
    unidades_.releaseBuffer(j);
  }

  const icu::UnicodeString& unidades() const { return unidades_; }
  std::size_t byte(int64_t unidad) const {
    const auto u = static_cast<std::size_t>(unidad);
    return deUnidad_.empty() ? std::min(u, bytes_) : deUnidad_[std::min(u, deUnidad_.size() - 1)];
  }

 private:
  std::size_t bytes_;
  icu::UnicodeString unidades_;
  std::vector<std::size_t> deUnidad_;  // empty for ASCII, where units are bytes
};

// Calls `hallado(rango)` for each match until it returns false.
template <typename F>
void recorrer(const icu::RegexPattern& patron, std::string_view texto, F&& hallado) {
  // ICU counts in 32 bits.
  if (texto.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    std::fprintf(stderr, "ICU: text too long for a pattern\n");
    std::abort();
  }
  const TextoUtf16 utf16(texto);
  UErrorCode error = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexMatcher> buscador(patron.matcher(utf16.unidades(), error));
  if (U_FAILURE(error) || !buscador) return;
  while (buscador->find(error) && U_SUCCESS(error)) {
    const int64_t inicio = buscador->start64(error);
    const int64_t fin = buscador->end64(error);
    if (U_FAILURE(error) || inicio < 0 || fin < inicio) return;
    if (!hallado(Rango{utf16.byte(inicio), utf16.byte(fin)})) return;
  }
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
