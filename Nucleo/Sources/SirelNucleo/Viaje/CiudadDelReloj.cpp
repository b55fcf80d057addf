#include "SirelNucleo/Viaje/CiudadDelReloj.h"

#include <cmath>

#include "SirelNucleo/Funciones/Madrid.h"

namespace sirel {

using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;

Zona CiudadDelReloj::zonaHoraria() const {
  if (auto propia = Zona::conId(zona)) return *propia;
  return zonaMadrid();
}

std::string CiudadDelReloj::hora(Fecha instante) const {
  // The Gregorian calendar's days are 86,400 s long, so its time of day is the local seconds
  // (UTC plus the zone's offset) modulo a day, whole seconds rounded down; without building a
  // calendar. Only values below 86,400 are converted to integers.
  int minutos = 0;
  if (const std::optional<int> desfase = zonaHoraria().desfaseEn(instante)) {
    double delDia = std::fmod(std::floor(instante.unix()) + *desfase, 86'400.0);
    if (delDia < 0) delDia += 86'400;
    if (delDia >= 0 && delDia < 86'400) minutos = static_cast<int>(delDia) / 60;
  }
  const int h = minutos / 60, m = minutos % 60;
  return {static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10), ':', static_cast<char>('0' + m / 10),
          static_cast<char>('0' + m % 10)};
}

double CiudadDelReloj::diferencia(const Zona& otra, Fecha instante) const {
  const std::optional<int> propio = zonaHoraria().desfaseEn(instante);
  const std::optional<int> ajeno = otra.desfaseEn(instante);
  if (!propio || !ajeno) return std::nan("");
  return static_cast<double>(*propio - *ajeno) / 3600;
}

double CiudadDelReloj::diferenciaConMadrid(Fecha instante) const { return diferencia(zonaMadrid(), instante); }

}  // namespace sirel
