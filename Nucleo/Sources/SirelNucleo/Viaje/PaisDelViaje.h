// The country of the current trip, proposed from the positions of its bookings and saved
// places, and written into the travel notebook unless the user or the device's location has
// already set it. Spanish positions count only when the trip has no position anywhere else.
// Pure functions over the values passed in and the read-only border and country tables; any
// thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/CuadernoDeViaje.h"
#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/MiViaje.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

struct PaisDelViaje {
  // The positions of the trip's bookings in MiViaje::ordenadas() order, then those of every
  // place of every destination, in list order; nothing filtered or checked.
  static std::vector<Coordenadas> puntos(const MiViaje& viaje, const MisDestinos& destinos);

  // The code the border lookup gives most often among the positions, counting only the
  // built-in countries, and "ES" only when no other code is left; on equal counts the one seen
  // first. Nothing when no position gives such a code.
  static std::optional<std::string> propuesto(const std::vector<Coordenadas>& puntos);

  // Writes `pais`, upper-cased, with PuestoPor::viaje into the notebook, and says so, unless no
  // code is given, or the notebook's country was set by the user or the location, or it is
  // already exactly `pais` (compared before upper-casing). Saving is the caller's.
  static bool ponerSolo(const std::optional<std::string>& pais, CuadernoDeViaje& cuaderno);
};

}  // namespace sirel
