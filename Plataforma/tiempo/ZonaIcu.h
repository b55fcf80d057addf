// The ICU zone behind a Zona, for the sources of this folder only: nothing here is part of the
// folder's interface.
#pragma once

#include <unicode/timezone.h>

#include <memory>

#include "Plataforma/tiempo/Calendario.h"

namespace plataforma::tiempo::interno {

struct ZonaIcu {
  // Immutable and shared: callers clone it before handing it to anything that may change it.
  static const icu::TimeZone& de(const Zona& zona);
  // The zone's shared data, held: equal for two Zonas of one identifier, and never the
  // address of another zone's while it is held.
  static std::shared_ptr<const void> retenida(const Zona& zona) { return zona.datos_; }
};

}  // namespace plataforma::tiempo::interno
