// Instants and the Madrid calendar for the tests of banners and their schedule.
#pragma once

#include <chrono>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Funciones/Madrid.h"

namespace pruebas {

// The instant of a UTC wall-clock time, worked out without the calendar under test.
inline plataforma::tiempo::Fecha utc(int anio, unsigned mes, unsigned dia, int hora = 0, int minuto = 0, int segundo = 0) {
  using namespace std::chrono;
  const sys_seconds s = sys_days{year{anio} / month{mes} / day{dia}} + hours{hora} + minutes{minuto} + seconds{segundo};
  return plataforma::tiempo::Fecha::desdeUnix(static_cast<double>(s.time_since_epoch().count()));
}

inline plataforma::tiempo::Calendario madrid() { return plataforma::tiempo::Calendario(sirel::zonaMadrid()); }

}  // namespace pruebas
