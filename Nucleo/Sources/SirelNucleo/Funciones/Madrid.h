// The core's default time zone and its short date.
#pragma once

#include <string>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

// "Europe/Madrid", the default zone of the whole core. Built once; a time-zone database without
// it is a broken installation and ends the program.
const plataforma::tiempo::Zona& zonaMadrid();

namespace Madrid {

// The calendar day on which `fecha` falls in `zona`, as "dd/mm/yyyy" ("05/03/2025"); a day the
// calendar cannot give is "00/00/0000".
std::string fechaCorta(plataforma::tiempo::Fecha fecha, const plataforma::tiempo::Zona& zona);

}  // namespace Madrid
}  // namespace sirel
