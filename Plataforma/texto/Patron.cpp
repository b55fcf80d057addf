#include "Plataforma/texto/Patron.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace plataforma::texto {

// ICU documents RegexPattern as safe to share between threads; matchers are not, so each
// search makes its own.
struct Patron::Compilado {
  std::unique_ptr<icu::RegexPattern> patron;
};

namespace {

// A UText over UTF-8 bytes, closed when it goes. Its native positions are byte offsets.
class TextoUtf8 {
 public:
  explicit TextoUtf8(std::string_view texto) {
    UErrorCode error = U_ZERO_ERROR;
    utext_openUTF8(&texto_, texto.data(), static_cast<int64_t>(texto.size()), &error);
    if (U_FAILURE(error)) {
      std::fprintf(stderr, "ICU: opening text: %s\n", u_errorName(error));
      std::abort();
    }
  }
  ~TextoUtf8() { utext_close(&texto_); }
  TextoUtf8(const TextoUtf8&) = delete;
  TextoUtf8& operator=(const TextoUtf8&) = delete;
  UText* get() { return &texto_; }

 private:
  UText texto_ = UTEXT_INITIALIZER;
};

// Calls `hallado(rango)` for each match until it returns false.
template <typename F>
void recorrer(const icu::RegexPattern& patron, std::string_view texto, F&& hallado) {
  TextoUtf8 utf8(texto);
  UErrorCode error = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexMatcher> buscador(patron.matcher(error));
  if (U_FAILURE(error) || !buscador) return;
  buscador->reset(utf8.get());
  while (buscador->find(error) && U_SUCCESS(error)) {
    const int64_t inicio = buscador->start64(error);
    const int64_t fin = buscador->end64(error);
    if (U_FAILURE(error) || inicio < 0 || fin < inicio) return;
    if (!hallado(Rango{static_cast<std::size_t>(inicio), static_cast<std::size_t>(fin)})) return;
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
