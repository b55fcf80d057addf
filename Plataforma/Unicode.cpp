/*
 * Validates, trims, counts and compares UTF-8 texts with ICU. Validation and trimming walk the
 * bytes in place with ICU's macros; counting hands the text to a break iterator, and comparing to
 * the NFD normalizer. No state is kept between calls, and an ICU failure comes back as a fallback
 * result, not as an exception.
 */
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
    // U8_NEXT moves i past the sequence it read and leaves c negative when that sequence is
    // ill-formed.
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
    // i is a scratch copy, so the code point that stops the loop stays in the text.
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

#include <unicode/normalizer2.h>
#include <unicode/ubrk.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <memory>

namespace plataforma::unicode {

std::size_t contarCaracteres(std::string_view texto) {
  if (texto.empty()) return 0;
  UErrorCode error = U_ZERO_ERROR;
  std::unique_ptr<UText, decltype(&utext_close)> ut(
      utext_openUTF8(nullptr, texto.data(), static_cast<int64_t>(texto.size()), &error), &utext_close);
  std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> it(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &error),
                                                             &ubrk_close);
  if (U_SUCCESS(error)) ubrk_setUText(it.get(), ut.get(), &error);
  if (U_FAILURE(error)) return texto.size();  // ICU without its data: bytes are the best bound
  std::size_t cuantos = 0;
  // Each call gives the next boundary after the start, so boundaries count clusters: "e", U+0301,
  // "a" has them at bytes 3 and 4, which makes 2.
  for (int32_t b = ubrk_next(it.get()); b != UBRK_DONE; b = ubrk_next(it.get())) ++cuantos;
  return cuantos;
}

bool igualesCanonicamente(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // fromUTF8 puts U+FFFD in place of ill-formed bytes, so without this check two different
  // ill-formed texts could compare equal.
  if (!esUtf8(a) || !esUtf8(b)) return false;
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(error);
  if (U_FAILURE(error)) return false;
  const icu::UnicodeString na =
      nfd->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), largoDe(a))), error);
  const icu::UnicodeString nb =
      nfd->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), largoDe(b))), error);
  return U_SUCCESS(error) && na == nb;
}

}  // namespace plataforma::unicode
