// From what a sentence said (LoDicho) to one instant, read in a calendar relative to a present
// instant, and whether that instant carries a time of day the user named.
//
// Defaults: a day without a time falls at 09:00; a part of the day alone at its default hour
// (horaPorDefecto). Hours 1 to 6 said without a part of the day are afternoon hours. A time said
// without a day that has already passed moves to the next day; a weekday is always today or
// later; a day of the month without a year that has passed moves to the next month (or year,
// when the month was said). Every impossible combination (31 April, a time the calendar cannot
// set) gives nothing. Pure computation on values; any thread.
#pragma once

#include <optional>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Funciones/Avisos/LoDicho.h"

namespace sirel {

struct FechaResuelta {
  plataforma::tiempo::Fecha fecha;
  bool conHora = false;
  friend bool operator==(const FechaResuelta&, const FechaResuelta&) = default;
};

struct Resolver {
  plataforma::tiempo::Calendario calendario;
  plataforma::tiempo::Fecha ahora;

  // The instant meant. An interval in seconds is counted from `ahora` and overrides the rest;
  // otherwise the day (said, or an interval in days, or today when only a time was said) at
  // the time said or 09:00. Nothing when nothing usable was said.
  std::optional<FechaResuelta> fecha(const LoDicho& dicho) const;

  // The start of the day meant, given the start of today.
  std::optional<plataforma::tiempo::Fecha> dia(const Dia& dia, plataforma::tiempo::Fecha hoy) const;

  // The hour and minute on the 24-hour clock (hour 0 to 24): the part of the day settles a
  // 12-hour reading ("las 8 de la tarde" is 20:00, "las 12 de la madrugada" 00:00, "las 12 de la
  // noche" stays 12). Nothing when neither an hour nor a part of the day was said.
  std::optional<HoraDicha> horaFinal(const LoDicho& dicho) const;

  // The start of day `dia` of the month `mes` and year `anio` (those of `hoy` when absent), or
  // nothing when that day does not exist; moved on as described above when it has passed.
  std::optional<plataforma::tiempo::Fecha> fecha(int dia, std::optional<int> mes, std::optional<std::int64_t> anio,
                                         plataforma::tiempo::Fecha hoy) const;
};

}  // namespace sirel
