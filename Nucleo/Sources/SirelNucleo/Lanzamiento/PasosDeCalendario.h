// Adding whole minutes, hours, days or months to an instant, as a calendar counts them.
#pragma once

#include <cstdint>
#include <optional>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

enum class PasoDeCalendario { minuto, hora, dia, mes };

// `fecha` moved `cuantos` steps forward (back when negative) in `calendario`:
// - minutes and hours are fixed stretches of 60 and 3,600 seconds, whatever the clock does;
// - days and months keep the wall-clock time in the calendar's zone, so a day across a
//   daylight-saving change lasts 23 or 25 hours, and a month keeps the day of the month or falls
//   on the last day of a shorter one (31 January and one month is 28 or 29 February);
// - a wall-clock time that the day reached skips or repeats is placed as Calendario::fecha
//   places it (02:30 on a spring-forward day is 03:30; a repeated time is its first occurrence).
// The fraction of a second is kept. Nothing when the calendar cannot place `fecha` or the result
// (not finite, or millions of years away).
std::optional<plataforma::tiempo::Fecha> sumarAlCalendario(const plataforma::tiempo::Calendario& calendario,
                                                         plataforma::tiempo::Fecha fecha, PasoDeCalendario paso,
                                                         std::int64_t cuantos);

}  // namespace sirel
