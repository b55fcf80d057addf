// The core's default time zone and its short date.
#pragma once

#include <string>

#include "Plataforma/Calendario.h"
#include "Plataforma/Fecha.h"

namespace sirel {

// "Europe/Madrid", the default zone of the whole core. Built once; a time-zone database without
// it is a broken installation and ends the program.
const plataforma::Zona& zonaMadrid();

namespace Madrid {

// The calendar day on which `fecha` falls in `zona`, as "dd/mm/yyyy" ("05/03/2025"); a day the
// calendar cannot give is "00/00/0000".
std::string fechaCorta(plataforma::Fecha fecha, const plataforma::Zona& zona);

}  // namespace Madrid
}  // namespace sirel
