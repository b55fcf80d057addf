#include "SirelNucleo/Viaje/Destinos.h"

namespace sirel {

std::optional<Coordenadas> Destino::centro() const {
  double latitudes = 0, longitudes = 0;
  std::size_t cuantas = 0;
  // Summed in list order, then divided: the plain arithmetic mean.
  for (const Sitio& s : sitios) {
    if (!s.coordenadas || !s.coordenadas->validas()) continue;
    latitudes += s.coordenadas->latitud;
    longitudes += s.coordenadas->longitud;
    ++cuantas;
  }
  if (cuantas == 0) return std::nullopt;
  return Coordenadas{latitudes / static_cast<double>(cuantas), longitudes / static_cast<double>(cuantas)};
}

}  // namespace sirel
