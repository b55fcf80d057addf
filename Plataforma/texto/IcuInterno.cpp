/*
 * Ends the program on ICU failures and lends caller-owned UTF-8 to ICU: TextoUtf8 wraps the bytes,
 * and Recorrido points a break iterator at them for a scope.
 */
#include "Plataforma/texto/IcuInterno.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace plataforma::texto::interno {

void roto(const char* que, UErrorCode error) {
  std::fprintf(stderr, "ICU: %s: %s\n", que, u_errorName(error));
  std::abort();
}

TextoUtf8::TextoUtf8(std::string_view texto) {
  UErrorCode error = U_ZERO_ERROR;
  utext_openUTF8(&texto_, texto.data(), static_cast<int64_t>(texto.size()), &error);
  if (U_FAILURE(error)) roto("opening text", error);
}

TextoUtf8::~TextoUtf8() { utext_close(&texto_); }

Recorrido::Recorrido(icu::BreakIterator& iterador, std::string_view texto) : iterador_(iterador) {
  UErrorCode error = U_ZERO_ERROR;
  // This UText closes when the constructor returns, but the iterator's clone still points at the
  // caller's bytes, so those must stay alive.
  TextoUtf8 utf8(texto);
  iterador_.setText(utf8.get(), error);  // the iterator keeps its own shallow clone
  if (U_FAILURE(error)) roto("setting the text of a break iterator", error);
}

Recorrido::~Recorrido() {
  UErrorCode error = U_ZERO_ERROR;
  TextoUtf8 vacio("");
  iterador_.setText(vacio.get(), error);
}

}  // namespace plataforma::texto::interno
