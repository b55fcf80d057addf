/*
 * Asks ICU for the process's locale and calendar, the language of a locale, and the names of
 * languages and regions. Failures do not end the program here: the calendar falls back to
 * "gregorian", idiomaDe gives an empty string, and the name lookups give nullopt.
 */
#include "Plataforma/texto/Locales.h"

#include <unicode/ucal.h>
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

std::string calendarioActual() {
  UErrorCode estado = U_ZERO_ERROR;
  UCalendar* calendario = ucal_open(nullptr, 0, uloc_getDefault(), UCAL_DEFAULT, &estado);
  std::string tipo;
  if (U_SUCCESS(estado)) {
    const char* t = ucal_getType(calendario, &estado);
    // Copied into `tipo` before the calendar is closed below.
    if (U_SUCCESS(estado) && t) tipo = t;
  }
  ucal_close(calendario);
  return tipo.empty() ? "gregorian" : tipo;
}

std::string calendarioOActual(std::string_view calendario) {
  return calendario.empty() ? calendarioActual() : std::string(calendario);
}

std::string idiomaDe(std::string_view locale) {
  const std::string id(locale);
  char idioma[ULOC_LANG_CAPACITY + 1] = {};
  UErrorCode estado = U_ZERO_ERROR;
  const int32_t n = uloc_getLanguage(id.c_str(), idioma, ULOC_LANG_CAPACITY, &estado);
  // An id with no language part, such as "_ES", has length 0 and gives an empty string, just as a
  // failure does.
  if (U_FAILURE(estado) || n <= 0) return {};
  return std::string(idioma, static_cast<std::size_t>(n));
}

std::optional<std::string> nombreDeIdioma(std::string_view codigo, std::string_view locale) {
  const std::string tag(codigo), lector(locale);
  UChar nombre[256];
  // ICU answers with the bare code, or with another locale's names, flagged by this warning.
  UErrorCode estado = U_ZERO_ERROR;
  // This first query only finds out whether the reader's locale has a name for the language; its
  // text is overwritten by the second, which names the whole code, region and script included.
  uloc_getDisplayLanguage(tag.c_str(), lector.c_str(), nombre, 256, &estado);
  if (U_FAILURE(estado) || estado == U_USING_DEFAULT_WARNING) return std::nullopt;

  estado = U_ZERO_ERROR;
  int32_t n = uloc_getDisplayName(tag.c_str(), lector.c_str(), nombre, 256, &estado);
  // On overflow `n` holds the length needed, so the second call gets a buffer of exactly that
  // size.
  if (estado == U_BUFFER_OVERFLOW_ERROR) {
    std::u16string grande(static_cast<std::size_t>(n), u'\0');
    // ICU functions return at once when handed a failed status, so without this reset the retry
    // would do nothing.
    estado = U_ZERO_ERROR;
    n = uloc_getDisplayName(tag.c_str(), lector.c_str(), grande.data(), n, &estado);
    if (U_FAILURE(estado)) return std::nullopt;
    return utf8(icu::UnicodeString(grande.data(), n));
  }
  if (U_FAILURE(estado) || n <= 0) return std::nullopt;
  return utf8(icu::UnicodeString(nombre, n));
}

std::optional<std::string> nombreDeRegion(std::string_view codigo, std::string_view locale) {
  const auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const auto cifra = [](char c) { return c >= '0' && c <= '9'; };
  std::string region(codigo);
  // Accepts two letters or three digits: "es" becomes "ES" and "419" passes as it is, while "ESP"
  // and an empty code give nullopt. Upper case also lets the comparison with `region` below
  // recognise a code that ICU merely gives back.
  if (region.size() == 2 && letra(region[0]) && letra(region[1])) {
    for (char& c : region)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  } else if (!(region.size() == 3 && cifra(region[0]) && cifra(region[1]) && cifra(region[2]))) {
    return std::nullopt;
  }
  // ICU reads the region out of a locale id, so the code goes after "und", the undetermined
  // language: "ES" is asked for as "und_ES".
  const std::string id = "und_" + region, lector(locale);
  UChar nombre[256];
  UErrorCode estado = U_ZERO_ERROR;
  const int32_t n = uloc_getDisplayCountry(id.c_str(), lector.c_str(), nombre, 256, &estado);
  // Without a name ICU gives the code back; without names in that locale, another's, flagged.
  if (U_FAILURE(estado) || estado == U_USING_DEFAULT_WARNING || n <= 0) return std::nullopt;
  std::string texto = utf8(icu::UnicodeString(nombre, n));
  if (texto == region) return std::nullopt;
  return texto;
}

}  // namespace plataforma::texto
