// The one failure of the reading voices (the application's server, the cloud neural voice and,
// wrapped, the cloned own voice), thrown as FalloVozNube. On any of them the caller shows the
// sentence and falls back to the device's own speech voice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Plataforma/base/Fallo.h"
#include "SirelNucleo/Voz/ErrorVozPropia.h"

namespace sirel {

enum class ErrorVozNube {
  servicioCaido,    // a refused status, or a reply without audio (payload: the status)
  propia,           // the cloned own voice failed (payload: its failure)
  faltaLlave,       // no cloud key, or only blanks
  regionNoValida,   // the region does not make a valid endpoint
  llaveNoValida,    // the service turned the key down, or the key cannot travel in a header
  limiteAlcanzado,  // the cloud account's limit was reached
  limiteVelmoria,   // the application's voice server refused more reading for now
};

class FalloVozNube : public plataforma::base::Fallo<ErrorVozNube> {
 public:
  // The failure of `caso`; `estado` only for `servicioCaido`. Given `propia`, it wraps the own
  // voice's `servicioCaido` with that status (use the other constructor to wrap a failure).
  explicit FalloVozNube(ErrorVozNube caso, std::int64_t estado = 0);
  // The case `propia` wrapping `fallo`.
  explicit FalloVozNube(const FalloVozPropia& fallo);

  // The wrapped failure of the case `propia`; nothing for the other cases.
  std::optional<FalloVozPropia> propia() const;

 private:
  std::optional<ErrorVozPropia> propia_;
};

// Same case and same payload (the wrapped failure's case and status for `propia`).
bool operator==(const FalloVozNube& a, const FalloVozNube& b);

// The user's sentence for the failure, from the core's text table for the current locale; for
// `propia`, the wrapped failure's sentence.
std::string mensaje(const FalloVozNube& fallo);

}  // namespace sirel
