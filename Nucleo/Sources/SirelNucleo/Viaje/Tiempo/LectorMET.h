// Reads the body of a MET Norway locationforecast 2.0 "complete" reply into the forecast told
// to the user: the current step, up to 12 hourly steps and up to 5 daily summaries in `zona`.
// Pure; never throws.
#pragma once

#include <optional>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Viaje/Tiempo/PrevisionDelTiempo.h"

namespace sirel::LectorMET {

// Nothing when the body is not the reply's shape (decoded strictly: one bad step spoils the
// whole series), when the series is empty, or when the current step (the last one starting at
// or before `ahora`, else the first) has no finite air temperature. `horas` are the steps from
// the current one that have a "next_1_hours" period, the first 12 of them, less those without
// a temperature.
std::optional<PrevisionDelTiempo> leer(plataforma::base::VistaDeBytes cuerpo, plataforma::tiempo::Fecha ahora,
                                       const plataforma::tiempo::Zona& zona);

}  // namespace sirel::LectorMET
