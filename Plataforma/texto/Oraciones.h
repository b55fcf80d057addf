// Sentences by the Unicode default sentence boundaries (UAX #29), over ICU. Separate from the
// core's own cut into sentences (which closes only at ".", "?", "!", "…" and line breaks): this
// one follows the standard, for callers that must match other platforms' sentence enumeration.
#pragma once

#include <string_view>
#include <vector>

#include "Plataforma/texto/Unicode.h"

namespace plataforma::texto {

// The sentences of `texto` in order, covering it whole, each with the spaces and line breaks
// that follow it (nothing is trimmed). An empty text has none. Ill-formed bytes read as
// U+FFFD. Texts of 2 GiB or more end the program. Any thread.
std::vector<Rango> oraciones(std::string_view texto);

}  // namespace plataforma::texto
