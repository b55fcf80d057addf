// Great-circle distance between two positions given in degrees, on a sphere of diameter
// 12,742,000 m (haversine). Two forms of the same formula are in use, and each caller keeps
// the one it was designed with, because they differ in the last bits:
//   porArcoseno:      D × asin(min(1, √h))
//   porArcotangente:  D × atan2(√h, √(1 − h))
// with h = sin²(Δφ/2) + cos φ1 · cos φ2 · sin²(Δλ/2), every angle in degrees times
// kRadianesPorGrado, Δ = second minus first. Both are symmetric in the two positions. They
// never throw; a NaN among the inputs gives NaN, which no distance rule takes as "near".
#pragma once

namespace sirel::distancia {

inline constexpr double kDiametroDeLaTierra = 12'742'000.0;  // metres
inline constexpr double kRadianesPorGrado = 0.017453292519943295;

// The haversine term h of the two positions.
double haversinus(double latitud1, double longitud1, double latitud2, double longitud2);

double porArcoseno(double latitud1, double longitud1, double latitud2, double longitud2);
double porArcotangente(double latitud1, double longitud1, double latitud2, double longitud2);

}  // namespace sirel::distancia
