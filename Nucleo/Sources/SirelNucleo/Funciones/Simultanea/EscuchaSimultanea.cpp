/*
 * Decides whether sound goes to the user's ear by looking the port types up in deOreja, stopping
 * at the first match.
 */
#include "SirelNucleo/Funciones/Simultanea/EscuchaSimultanea.h"

#include <algorithm>

namespace sirel::EscuchaSimultanea {

bool hayAuriculares(const std::vector<std::string>& tipos) {
  return std::any_of(tipos.begin(), tipos.end(), [](const std::string& tipo) {
    return std::find(deOreja.begin(), deOreja.end(), tipo) != deOreja.end();
  });
}

}  // namespace sirel::EscuchaSimultanea
