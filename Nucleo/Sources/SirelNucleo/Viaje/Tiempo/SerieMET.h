// The series of a MET Norway locationforecast 2.0 "complete" reply as the forecast reader sees
// it, and the steps from which the reader builds its values: one step into a MomentoDelTiempo,
// a step's rain share, and the daily summaries. Used by LectorMET::leer; not meant for callers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Viaje/Tiempo/PrevisionDelTiempo.h"

namespace sirel::LectorMET {

// The "details" values the reader uses. Every member of a "details" object must be a number
// for the reply to read; the others are checked and not kept.
struct Detalles {
  std::optional<double> airTemperature;
  std::optional<double> windSpeed;
  std::optional<double> windSpeedOfGust;
  std::optional<double> windFromDirection;
  std::optional<double> precipitationAmount;
};

struct Resumen {
  std::string symbolCode;
};

// "next_1_hours", "next_6_hours" or "next_12_hours".
struct Proximas {
  std::optional<Resumen> summary;
  std::optional<Detalles> details;
};

struct Datos {
  Detalles instant;
  std::optional<Proximas> next1Hours;
  std::optional<Proximas> next6Hours;
  std::optional<Proximas> next12Hours;
};

struct Paso {
  plataforma::tiempo::Fecha time;
  Datos data;
};

// The "properties"."timeseries" list, in the reply's order, or nothing when the body is not
// that shape: any required member missing, null or of another kind, an optional one of another
// kind, a "time" that is not an ISO 8601 date-time with zone, or a detail that is not a number,
// anywhere in the series. Members not listed above are ignored.
std::optional<std::vector<Paso>> serie(std::string_view cuerpo);

// The step as told: nothing only when it has no finite air temperature. Its symbol and rain
// come from "next_1_hours" when present, else "next_6_hours".
std::optional<MomentoDelTiempo> momento(const Paso& paso);

// The rain the step adds to its day, given when the next step of the series starts (nothing for
// the last): its 1-hour amount when the next step is at most an hour away, its 6-hour amount
// when farther, for the last step the 6-hour amount or else the 1-hour one; 0 when missing.
double lluvia(const Paso& paso, std::optional<plataforma::tiempo::Fecha> siguiente);

// One day's summary from its steps, each paired with its rain share; nothing when no step has a
// finite temperature. The symbol is that of the step nearest to `dia` + 12 hours (the earlier of
// two equally near), from its "next_6_hours", else "next_1_hours", else "next_12_hours".
std::optional<DiaDelTiempo> resumen(plataforma::tiempo::Fecha dia, const std::vector<std::pair<const Paso*, double>>& pasos);

// The summaries of the first five days from the day of `ahora` in `zona` that the series
// touches; a day without a summary is left out and not replaced.
std::vector<DiaDelTiempo> dias(const std::vector<Paso>& serie, plataforma::tiempo::Fecha ahora, const plataforma::tiempo::Zona& zona);

}  // namespace sirel::LectorMET
