/*
 * Reads the system clock as fractional seconds since the Unix epoch.
 */
#include "Plataforma/Fecha.h"

#include <chrono>

namespace plataforma {

Fecha Fecha::ahora() {
  using namespace std::chrono;
  return desdeUnix(duration<double>(system_clock::now().time_since_epoch()).count());
}

}  // namespace plataforma
