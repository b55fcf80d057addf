// The failures of reading with the person's own cloned voice, thrown as FalloVozPropia;
// `servicioCaido` carries the HTTP status as the failure's `estado`.
#pragma once

#include <cstdint>
#include <string>

#include "Plataforma/base/Fallo.h"

namespace sirel {

enum class ErrorVozPropia {
  servicioCaido,         // a refused status, or a reply that cannot be used (payload: the status)
  faltaLlave,            // no API key, or only blanks
  vozNoValida,           // the voice identifier is not valid
  faltaGrabacion,        // no recording to clone from
  llaveNoValida,         // the service turned the key down, or the key cannot travel in a header
  limiteAlcanzado,       // the account's quota or rate limit was reached
  requiereVerificacion,  // the new voice must be verified on the provider's site first
  planSinClonar,         // the account's plan does not include voice cloning
};
using FalloVozPropia = plataforma::base::Fallo<ErrorVozPropia>;

// The failure of `caso`; `estado` only for `servicioCaido`.
FalloVozPropia falloVozPropia(ErrorVozPropia caso, std::int64_t estado = 0);

// Same case and same payload.
bool operator==(const FalloVozPropia& a, const FalloVozPropia& b);

// The user's sentence for the failure, from the core's text table for the current locale.
std::string mensaje(const FalloVozPropia& fallo);

}  // namespace sirel
