/*
 * Answers locale and character questions through ICU. Case changes, folding and normalisation go
 * from UTF-8 to ICU's UTF-16 and back, while `caracteres` walks the UTF-8 bytes directly and
 * returns views that live only as long as the caller's text. The only state kept here is one break
 * iterator per thread, given a new text on each use. A missing language or name comes back as an
 * empty result, whereas a failing iterator or normaliser ends the process.
 */
#include "Plataforma/Locales.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

// ICU's UTF-8 macros use C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace plataforma::locales {
namespace {

icu::UnicodeString utf16(std::string_view texto) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(texto.data(), static_cast<int32_t>(texto.size())));
}

std::string utf8(const icu::UnicodeString& texto) {
  std::string s;
  texto.toUTF8String(s);
  return s;
}

// One character iterator per thread: ICU's iterators are not shareable.
icu::BreakIterator& iteradorDeCaracteres() {
  // Built on the thread's first call and then reused, so each call must set its own text before
  // iterating.
  thread_local std::unique_ptr<icu::BreakIterator> iterador = [] {
    UErrorCode estado = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), estado));
    if (U_FAILURE(estado) || !it) std::abort();  // ICU without its data: a broken installation
    return it;
  }();
  return *iterador;
}

// ICU owns these shared instances, so the reference stays valid and must not be deleted.
const icu::Normalizer2& normalizador(bool compuesto) {
  UErrorCode estado = U_ZERO_ERROR;
  const icu::Normalizer2* n =
      compuesto ? icu::Normalizer2::getNFCInstance(estado) : icu::Normalizer2::getNFDInstance(estado);
  if (U_FAILURE(estado) || !n) std::abort();
  return *n;
}

}  // namespace

std::string actual() { return uloc_getDefault(); }

std::string idiomaDe(std::string_view locale) {
  const std::string id(locale);
  char idioma[ULOC_LANG_CAPACITY + 1] = {};
  UErrorCode estado = U_ZERO_ERROR;
  const int32_t n = uloc_getLanguage(id.c_str(), idioma, ULOC_LANG_CAPACITY, &estado);
  // An identifier such as "_US" has no language part: ICU reports no error but a length of 0.
  if (U_FAILURE(estado) || n <= 0) return {};
  return std::string(idioma, static_cast<std::size_t>(n));
}

std::optional<std::string> nombreDeIdioma(std::string_view codigo, std::string_view locale) {
  const std::string tag(codigo), lector(locale);
  UChar nombre[256];
  // ICU answers with the bare code, or with another locale's names, flagged by this warning.
  UErrorCode estado = U_ZERO_ERROR;
  // Only a probe for whether the locale names this language; the full name overwrites the buffer
  // below.
  uloc_getDisplayLanguage(tag.c_str(), lector.c_str(), nombre, 256, &estado);
  if (U_FAILURE(estado) || estado == U_USING_DEFAULT_WARNING) return std::nullopt;

  estado = U_ZERO_ERROR;
  int32_t n = uloc_getDisplayName(tag.c_str(), lector.c_str(), nombre, 256, &estado);
  // On overflow ICU returns the length it needs, so the second call gets a buffer of exactly that
  // size. The missing room for a terminator is only a warning, and the text is built from `n`.
  if (estado == U_BUFFER_OVERFLOW_ERROR) {
    std::u16string grande(static_cast<std::size_t>(n), u'\0');
    // ICU functions do nothing when handed a status that already holds a failure, so it is cleared
    // before the retry.
    estado = U_ZERO_ERROR;
    n = uloc_getDisplayName(tag.c_str(), lector.c_str(), grande.data(), n, &estado);
    if (U_FAILURE(estado)) return std::nullopt;
    return utf8(icu::UnicodeString(grande.data(), n));
  }
  if (U_FAILURE(estado) || n <= 0) return std::nullopt;
  return utf8(icu::UnicodeString(nombre, n));
}

std::vector<std::string_view> caracteres(std::string_view texto) {
  std::vector<std::string_view> lista;
  if (texto.empty()) return lista;
  UErrorCode estado = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, texto.data(), static_cast<int64_t>(texto.size()), &estado);
  if (U_FAILURE(estado)) std::abort();
  auto& it = iteradorDeCaracteres();
  it.setText(ut, estado);
  if (U_FAILURE(estado)) std::abort();
  // Over a UTF-8 UText the boundaries are byte offsets, so they cut `texto` directly: "ñu" has
  // boundaries 0, 2 and 3, giving views of two bytes and one.
  int32_t desde = it.first();
  for (int32_t hasta = it.next(); hasta != icu::BreakIterator::DONE; desde = hasta, hasta = it.next())
    lista.push_back(texto.substr(static_cast<std::size_t>(desde), static_cast<std::size_t>(hasta - desde)));
  // Leave the iterator holding no pointer into `texto`.
  it.setText(icu::UnicodeString());
  utext_close(ut);
  return lista;
}

char32_t primerPunto(std::string_view texto) {
  if (texto.empty()) return 0xFFFD;
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  int32_t i = 0;
  UChar32 c;
  // U8_NEXT leaves a negative value in `c` for ill-formed bytes, which becomes U+FFFD below.
  U8_NEXT(s, i, static_cast<int32_t>(texto.size()), c);
  return c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c);
}

bool esAlfabetico(char32_t punto) { return u_hasBinaryProperty(static_cast<UChar32>(punto), UCHAR_ALPHABETIC); }

bool esNumerico(char32_t punto) {
  return u_getIntPropertyValue(static_cast<UChar32>(punto), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool esEspacio(char32_t punto) { return u_isUWhiteSpace(static_cast<UChar32>(punto)); }

bool esBlanco(char32_t punto) {
  // A no-break space counts here, but a line feed does not, unlike in `esEspacio`.
  return punto == U'\t' || u_charType(static_cast<UChar32>(punto)) == U_SPACE_SEPARATOR;
}

std::string plegar(std::string_view texto) {
  icu::UnicodeString s = utf16(texto);
  s.foldCase(U_FOLD_CASE_DEFAULT);
  UErrorCode estado = U_ZERO_ERROR;
  // Decomposing separates the marks from their letters so the loop can drop them: "Ñ" folds to
  // "ñ", splits into "n" and U+0303, and leaves "n".
  const icu::UnicodeString descompuesto = normalizador(false).normalize(s, estado);
  if (U_FAILURE(estado)) std::abort();
  icu::UnicodeString sinMarcas;
  for (int32_t i = 0; i < descompuesto.length();) {
    const UChar32 c = descompuesto.char32At(i);
    const auto tipo = u_charType(c);
    if (tipo != U_NON_SPACING_MARK && tipo != U_ENCLOSING_MARK) sinMarcas.append(c);
    // Advances by one or two UTF-16 units, so a surrogate pair is read once and whole.
    i += U16_LENGTH(c);
  }
  // Composes again what decomposition split without marks, such as Hangul syllables, which would
  // otherwise stay as separate letters.
  const icu::UnicodeString compuesto = normalizador(true).normalize(sinMarcas, estado);
  if (U_FAILURE(estado)) std::abort();
  return utf8(compuesto);
}

// The root locale keeps the result the same everywhere: "I" gives "i" even under a Turkish locale.
std::string minusculas(std::string_view texto) { return utf8(utf16(texto).toLower(icu::Locale::getRoot())); }

std::string mayusculas(std::string_view texto) { return utf8(utf16(texto).toUpper(icu::Locale::getRoot())); }

std::string primeraEnMayuscula(std::string_view texto) {
  const auto lista = caracteres(texto);
  if (lista.empty()) return {};
  // The rest starts after the original character's bytes, not after its capital's: "ßa" gives
  // "SSa".
  return mayusculas(lista.front()) + std::string(texto.substr(lista.front().size()));
}

std::string primeraEnMinuscula(std::string_view texto) {
  const auto lista = caracteres(texto);
  if (lista.empty()) return {};
  return minusculas(lista.front()) + std::string(texto.substr(lista.front().size()));
}

std::string nfc(std::string_view texto) {
  UErrorCode estado = U_ZERO_ERROR;
  const icu::UnicodeString n = normalizador(true).normalize(utf16(texto), estado);
  if (U_FAILURE(estado)) std::abort();
  return utf8(n);
}

}  // namespace plataforma::locales
