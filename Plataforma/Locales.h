// Locale names and the few Unicode character rules that titles and language names need, over
// ICU. Texts are UTF-8; ill-formed bytes read as U+FFFD. Every function may be called from any
// thread, and none depends on the process's locale except `actual()`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma::locales {

// --- Locales ----------------------------------------------------------------------------------

// The user's locale identifier, as the process was started with it ("es_ES", "en_US_POSIX").
std::string actual();

// The language code of a locale identifier or language tag ("es" for "es_MX" and for "es-MX");
// empty when it has none ("_US", "").
std::string idiomaDe(std::string_view locale);

// The name that readers of `locale` give the language tag `codigo` ("German (Germany)" for
// "de-DE" under "en"), or nothing when that locale has no name for the tag's language, or no
// names at all.
std::optional<std::string> nombreDeIdioma(std::string_view codigo, std::string_view locale);

// --- Characters -------------------------------------------------------------------------------

// The user-perceived characters (extended grapheme clusters) of `texto`, in order, as views into
// it, covering it whole: a letter with its combining accents is one, and so is "\r\n".
std::vector<std::string_view> caracteres(std::string_view texto);

// The first code point of `texto`; U+FFFD when it is empty or starts with ill-formed bytes.
char32_t primerPunto(std::string_view texto);

// Unicode Alphabetic.
bool esAlfabetico(char32_t punto);
// A Unicode Numeric_Type other than None (digits of any script, fractions, Roman numerals…).
bool esNumerico(char32_t punto);
// Unicode White_Space (spaces, tabs, line breaks).
bool esEspacio(char32_t punto);
// A space separator (general category Zs) or the tab.
bool esBlanco(char32_t punto);

// --- Case and folding -------------------------------------------------------------------------

// `texto` folded for case and diacritics as Spanish text is compared: full case folding, then
// every nonspacing or enclosing mark of the canonical decomposition removed ("Ñ" gives "n"),
// the result in NFC.
std::string plegar(std::string_view texto);

// `texto` in small or capital letters by the Unicode default rules (no locale); a capital may be
// longer than its letter ("ß" gives "SS").
std::string minusculas(std::string_view texto);
std::string mayusculas(std::string_view texto);

// `texto` with its first user-perceived character in capital or small letters, the rest as is.
std::string primeraEnMayuscula(std::string_view texto);
std::string primeraEnMinuscula(std::string_view texto);

// `texto` in Unicode normalisation form C: canonically equivalent texts give the same bytes.
std::string nfc(std::string_view texto);

}  // namespace plataforma::locales
