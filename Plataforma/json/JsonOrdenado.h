// Compact JSON text that is the same bytes for the same value, whatever order its members were
// put in: what a request body needs to be reproducible.
#pragma once

#include <string>

#include "Plataforma/json/Json.h"

namespace plataforma::json {

// The JSON text of `valor` with no spaces and the members of every object in ascending order
// of their keys, compared byte by byte (code point order for UTF-8). Ill-formed UTF-8 in keys
// and texts is written as U+FFFD, so a user's text never makes the writing fail. Throws
// FalloJSON(noFinito) for a number that is not finite.
std::string textoOrdenado(Json valor);

}  // namespace plataforma::json
