/*
 * Holds two great-circle formulas to one table of known distances, within a centimetre, and
 * requires a NaN coordinate to come out as NaN.
 */
#include "SirelNucleo/Viaje/Distancia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using sirel::distancia::porArcoseno;
using sirel::distancia::porArcotangente;

struct Caso {
  const char* nombre;
  double lat1, lon1, lat2, lon2;
  double metros;
};

// Expected figures: 6,371,000 m × the central angle, from an independent haversine in Python.
const Caso kCasos[] = {
    {"un grado de meridiano", 0, 0, 1, 0, 111194.92664455873},
    {"misma posicion", 40.4168, -3.7038, 40.4168, -3.7038, 0},
    {"Madrid a Barcelona", 40.4168, -3.7038, 41.3874, 2.1686, 505095.66410137824},
    {"cuarto de meridiano", 0, 0, 90, 0, 10007543.398010286},
    {"antipodas en el ecuador", 0, 0, 0, 180, 20015086.796020572},
};

TEST(Distancia, LasDosFormasDanLaDistanciaDelCirculoMaximo) {
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_NEAR(porArcoseno(c.lat1, c.lon1, c.lat2, c.lon2), c.metros, 0.01);
    EXPECT_NEAR(porArcotangente(c.lat1, c.lon1, c.lat2, c.lon2), c.metros, 0.01);
    // No tolerance here: swapping the two ends must give the very same double from porArcoseno.
    EXPECT_EQ(porArcoseno(c.lat1, c.lon1, c.lat2, c.lon2), porArcoseno(c.lat2, c.lon2, c.lat1, c.lon1));
  }
}

TEST(Distancia, UnNaNNoSeVuelveUnaDistancia) {
  // NaN goes in once as a latitude and once as a longitude; a clamp built on comparisons could
  // swallow it and return a plausible distance.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(porArcoseno(nan, 0, 1, 1)));
  EXPECT_TRUE(std::isnan(porArcotangente(0, nan, 1, 1)));
}

}  // namespace
