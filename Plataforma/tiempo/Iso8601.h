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

// How an instant is written: its fraction of a second to `decimales` digits (0 to 6, cut, not
// rounded), and the wall-clock time at an offset from UTC (written "+hh:mm"/"-hh:mm"; 0 is "Z").
struct FormaISO8601 {
  int decimales = 0;
  int desfaseMinutos = 0;
};

// "2024-03-05T07:08:09Z"; the fraction of a second is dropped. Throws FalloISO8601.
std::string fechaISO8601(Fecha fecha);
// "2024-03-05T08:08:09.250+01:00" and the like. Throws FalloISO8601 (fueraDeRango also for a
// form out of its ranges).
std::string fechaISO8601(Fecha fecha, const FormaISO8601& forma);
// Whether fechaISO8601 writes `fecha`: finite, with its second in the years 0000 to 9999.
bool cabeEnISO8601(Fecha fecha);
// Internet date-time without fraction, "Z" or a "+hh:mm"/"-hh:mm" offset; nothing otherwise.
std::optional<Fecha> fechaDesdeISO8601(std::string_view texto);
// The same with or without a fraction of a second (one digit or more after a ".").
std::optional<Fecha> fechaDesdeISO8601ConFraccion(std::string_view texto);
// A calendar day written "yyyy-MM-dd" exactly (four, two and two ASCII digits, a real day of
// the proleptic Gregorian calendar: "2024-02-29" but not "2023-02-29", "2024-1-05" or
// "2024-01-05 "), as midnight UTC of that day; nothing otherwise.
std::optional<Fecha> diaDesdeISO8601(std::string_view texto);

}  // namespace plataforma::tiempo
