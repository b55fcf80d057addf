#include "Plataforma/texto/Oraciones.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace plataforma::texto {
namespace {

// ICU's data ships with the library: failing to build from it is a broken installation.
[[noreturn]] void roto(const char* que, UErrorCode error) {
  std::fprintf(stderr, "ICU: %s: %s\n", que, u_errorName(error));
  std::abort();
}

// Break iterators keep the position of the text they walk, so each thread has its own.
icu::BreakIterator& iteradorDeOraciones() {
  thread_local const std::unique_ptr<icu::BreakIterator> iterador = [] {
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> nuevo(
        icu::BreakIterator::createSentenceInstance(icu::Locale::getRoot(), error));
    if (U_FAILURE(error) || !nuevo) roto("sentence break iterator", error);
    return nuevo;
  }();
  return *iterador;
}

// A UText over UTF-8 bytes, whose native positions are byte offsets; closed when it goes.
class TextoUtf8 {
 public:
  explicit TextoUtf8(std::string_view texto) {
    UErrorCode error = U_ZERO_ERROR;
    utext_openUTF8(&texto_, texto.data(), static_cast<int64_t>(texto.size()), &error);
    if (U_FAILURE(error)) roto("opening text", error);
  }
  ~TextoUtf8() { utext_close(&texto_); }
  TextoUtf8(const TextoUtf8&) = delete;
  TextoUtf8& operator=(const TextoUtf8&) = delete;
  UText* get() { return &texto_; }

 private:
  UText texto_ = UTEXT_INITIALIZER;
};

}  // namespace

std::vector<Rango> oraciones(std::string_view texto) {
  std::vector<Rango> salida;
  if (texto.empty()) return salida;
  // Boundaries come back as 32-bit offsets.
  if (texto.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    roto("text too long to split", U_INDEX_OUTOFBOUNDS_ERROR);
  }
  icu::BreakIterator& iterador = iteradorDeOraciones();
  UErrorCode error = U_ZERO_ERROR;
  {
    TextoUtf8 utf8(texto);
    iterador.setText(utf8.get(), error);  // the iterator keeps its own shallow clone
  }
  if (U_FAILURE(error)) roto("splitting sentences", error);
  int32_t anterior = iterador.first();
  for (int32_t limite = iterador.next(); limite != icu::BreakIterator::DONE; limite = iterador.next()) {
    salida.push_back({static_cast<std::size_t>(anterior), static_cast<std::size_t>(limite)});
    anterior = limite;
  }
  // Leave the iterator on static text rather than on bytes the caller may free.
  TextoUtf8 vacio("");
  iterador.setText(vacio.get(), error);
  return salida;
}

}  // namespace plataforma::texto
