// The one error of AI requests and replies, thrown as FalloIA; `servicioCaido` carries the HTTP
// status as the failure's `estado`.
#pragma once

#include <string>

#include "Plataforma/base/Fallo.h"

namespace sirel {

enum class ErrorIA {
  servicioCaido,      // a refused status other than those below (payload: the status)
  direccionInsegura,  // the provider's address is not safe
  faltaLlave,         // the provider needs a key and none, or only blanks, was given
  faltaModelo,        // an answer was asked of a provider with no model chosen
  llaveNoValida,      // the service turned the key down, or the key cannot travel in a header
  limiteAlcanzado,    // the account's limit was reached
  respuestaRara,      // the reply cannot be read or holds no answer
};
using FalloIA = plataforma::base::Fallo<ErrorIA>;

// The failure of `caso`; `estado` only for `servicioCaido`.
FalloIA falloIA(ErrorIA caso, std::int64_t estado = 0);

// Same case and same payload.
bool operator==(const FalloIA& a, const FalloIA& b);

// The user's sentence for the failure, from the core's text table for the current locale.
std::string mensaje(const FalloIA& fallo);

}  // namespace sirel
