// Whether a text holds another with letter case ignored, as a reader of a locale sees it.
#pragma once

#include <string_view>

namespace plataforma::texto {

// True when `texto` holds `buscado` once both are in NFC and folded for case (full case
// folding: "STRASSE" holds "straße"; under Turkish and Azeri, "I" folds to "ı" and "İ" to "i").
// Accents and every other difference count: "Cadiz" is not in "Cádiz". A match never ends
// inside a user-perceived character ("e" is not found in "e" followed by a combining accent).
// An empty `buscado` is found in every text. Ill-formed bytes read as U+FFFD. Any thread.
bool contieneSinDistinguirMayusculas(std::string_view texto, std::string_view buscado, std::string_view locale);

}  // namespace plataforma::texto
