// Locales and their names for languages, over ICU. Every function may be called from any
// thread, and none depends on the process's locale except `localeActual()`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plataforma::texto {

// The user's locale identifier, as the process was started with it ("es_ES", "en_US_POSIX").
std::string localeActual();
// The ICU name of the calendar the user's locale reckons in: the one its "@calendar=" keyword
// names, else the locale's own ("gregorian" for "es_ES", "buddhist" for "th_TH").
std::string calendarioActual();
// `calendario` when it names one, else calendarioActual(): for formatters whose locale gives the
// words only, so that a language never brings its own calendar.
std::string calendarioOActual(std::string_view calendario);

// The language code of a locale identifier or language tag ("es" for "es_MX" and for "es-MX");
// empty when it has none ("_US", "").
std::string idiomaDe(std::string_view locale);

// The name that readers of `locale` give the language tag `codigo` ("German (Germany)" for
// "de-DE" under "en"), or nothing when that locale has no name for the tag's language, or no
// names at all.
std::optional<std::string> nombreDeIdioma(std::string_view codigo, std::string_view locale);

// The name that readers of `locale` give the region `codigo`, an ISO 3166 alpha-2 code in
// either case or a UN M.49 three-digit area ("España" for "ES" under "es_ES", "Latinoamérica"
// for "419"); nothing when the code has neither shape, when that locale has no name for it, or
// when the locale has no names at all.
std::optional<std::string> nombreDeRegion(std::string_view codigo, std::string_view locale);

}  // namespace plataforma::texto
