#include "SirelNucleo/Viaje/CiudadDelReloj.h"

#include "SirelNucleo/Funciones/Madrid.h"

namespace sirel {

plataforma::tiempo::Zona CiudadDelReloj::zonaHoraria() const {
  if (auto propia = plataforma::tiempo::Zona::conId(zona)) return *propia;
  return zonaMadrid();
}

}  // namespace sirel
