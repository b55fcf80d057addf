/*
 * Turns two positions in degrees into metres through one shared haversine term. Both distance
 * functions take h from haversinus and differ only in the inverse function that recovers half the
 * central angle, which the diameter then scales to an arc.
 */
#include "SirelNucleo/Viaje/Distancia.h"

#include <cmath>

namespace sirel::distancia {

double haversinus(double latitud1, double longitud1, double latitud2, double longitud2) {
  const double phi1 = latitud1 * kRadianesPorGrado;
  const double phi2 = latitud2 * kRadianesPorGrado;
  const double senoLat = std::sin((latitud2 - latitud1) * kRadianesPorGrado / 2);
  // Longitudes need no wrapping: from 179 to -179 the half difference is -179 degrees, whose
  // squared sine equals that of 1 degree.
  const double senoLon = std::sin((longitud2 - longitud1) * kRadianesPorGrado / 2);
  const double senoLat2 = senoLat * senoLat;
  const double senoLon2 = senoLon * senoLon;
  return senoLat2 + std::cos(phi1) * std::cos(phi2) * senoLon2;
}

double porArcoseno(double latitud1, double longitud1, double latitud2, double longitud2) {
  const double h = haversinus(latitud1, longitud1, latitud2, longitud2);
  const double raiz = std::sqrt(h);
  // Capped at 1 against rounding; written so that a NaN stays NaN (std::min would give 1).
  return kDiametroDeLaTierra * std::asin(raiz > 1 ? 1.0 : raiz);
}

double porArcotangente(double latitud1, double longitud1, double latitud2, double longitud2) {
  const double h = haversinus(latitud1, longitud1, latitud2, longitud2);
  return kDiametroDeLaTierra * std::atan2(std::sqrt(h), std::sqrt(1 - h));
}

}  // namespace sirel::distancia
