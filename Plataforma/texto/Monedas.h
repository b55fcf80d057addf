// Currency codes, from the Unicode CLDR (Monedas.cpp is made by herramientas/dinero/generar.js).
// Any thread.
#pragma once

#include <string>
#include <vector>

namespace plataforma::texto {

// The ISO 4217 codes of the currencies in use: legal tender in some region on the day the list
// was made, in capitals, in code order.
std::vector<std::string> codigosDeMoneda();

}  // namespace plataforma::texto
