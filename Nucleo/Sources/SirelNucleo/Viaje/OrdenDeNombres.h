// The one order of names in the reference tables' lists: as the user's locale orders them,
// letter case ignored, accents counting, runs of digits by their value ("2" before "10"), in a
// stable sort so that equal names keep their stored order.
#pragma once

#include "Plataforma/texto/Comparador.h"

namespace sirel {

inline constexpr plataforma::texto::OpcionesDeOrden kOrdenDeNombres{plataforma::texto::Fuerza::secundaria, true};

// That order under the process's current locale (its collator is shared, not rebuilt).
inline plataforma::texto::Comparador ordenDeNombres() {
  return plataforma::texto::Comparador::delLocaleActual(kOrdenDeNombres);
}

}  // namespace sirel
