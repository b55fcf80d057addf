#include "Plataforma/texto/Locales.h"

#include <unicode/uloc.h>
#include <unicode/unistr.h>

namespace plataforma::texto {
namespace {

std::string utf8(const icu::UnicodeString& texto) {
  std::string s;
  texto.toUTF8String(s);
  return s;
}

}  // namespace

std::string localeActual() { return uloc_getDefault(); }

std::string idiomaDe(std::string_view locale) {
  const std::string id(locale);
  char idioma[ULOC_LANG_CAPACITY + 1] = {};
  UErrorCode estado = U_ZERO_ERROR;
  const int32_t n = uloc_getLanguage(id.c_str(), idioma, ULOC_LANG_CAPACITY, &estado);
  if (U_FAILURE(estado) || n <= 0) return {};
  return std::string(idioma, static_cast<std::size_t>(n));
}

std::optional<std::string> nombreDeIdioma(std::string_view codigo, std::string_view locale) {
  const std::string tag(codigo), lector(locale);
  UChar nombre[256];
  // ICU answers with the bare code, or with another locale's names, flagged by this warning.
  UErrorCode estado = U_ZERO_ERROR;
  uloc_getDisplayLanguage(tag.c_str(), lector.c_str(), nombre, 256, &estado);
  if (U_FAILURE(estado) || estado == U_USING_DEFAULT_WARNING) return std::nullopt;

  estado = U_ZERO_ERROR;
  int32_t n = uloc_getDisplayName(tag.c_str(), lector.c_str(), nombre, 256, &estado);
  if (estado == U_BUFFER_OVERFLOW_ERROR) {
    std::u16string grande(static_cast<std::size_t>(n), u'\0');
    estado = U_ZERO_ERROR;
    n = uloc_getDisplayName(tag.c_str(), lector.c_str(), grande.data(), n, &estado);
    if (U_FAILURE(estado)) return std::nullopt;
    return utf8(icu::UnicodeString(grande.data(), n));
  }
  if (U_FAILURE(estado) || n <= 0) return std::nullopt;
  return utf8(icu::UnicodeString(nombre, n));
}

}  // namespace plataforma::texto
