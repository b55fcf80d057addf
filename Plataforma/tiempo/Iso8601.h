// ISO 8601 internet date-time texts of instants.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/base/Fallo.h"
#include "Plataforma/tiempo/Fecha.h"

namespace plataforma::tiempo {

enum class ErrorISO8601 {
  noFinita,      // the instant is not a finite number
  fueraDeRango,  // its year falls outside 0000-9999
};
using FalloISO8601 = base::Fallo<ErrorISO8601>;

// "2024-03-05T07:08:09Z"; the fraction of a second is dropped. Throws FalloISO8601.
std::string fechaISO8601(Fecha fecha);
// Whether fechaISO8601 writes `fecha`: finite, with its second in the years 0000 to 9999.
bool cabeEnISO8601(Fecha fecha);
// Internet date-time without fraction, "Z" or a "+hh:mm"/"-hh:mm" offset; nothing otherwise.
std::optional<Fecha> fechaDesdeISO8601(std::string_view texto);

}  // namespace plataforma::tiempo
