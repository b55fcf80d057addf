/*
 * Reads the system clock as fractional Unix seconds and rebases them to 2001.
 */
#include "Plataforma/tiempo/Fecha.h"

#include <chrono>

namespace plataforma::tiempo {

Fecha Fecha::ahora() {
  using namespace std::chrono;
  return desdeUnix(duration<double>(system_clock::now().time_since_epoch()).count());
}

}  // namespace plataforma::tiempo
