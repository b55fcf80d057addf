/*
 * Turns a list of places into a route and measures a position against a route. donde projects the
 * position onto each segment in flat, scaled degrees, measures the great-circle distance to the
 * projected point, and remembers the running length at the best segment to split the route into
 * done and left. Lengths all go through metros, so total and donde add up the same numbers.
 */
#include "SirelNucleo/Viaje/Rutas.h"

#include <cmath>
#include <limits>
#include <utility>

#include "Plataforma/base/Hash.h"
#include "SirelNucleo/Viaje/Distancia.h"

namespace sirel {

namespace {

double metros(const Coordenadas& a, const Coordenadas& b) {
  return distancia::porArcoseno(a.latitud, a.longitud, b.latitud, b.longitud);
}

}  // namespace

std::optional<Recorrido> Recorrido::deSitios(std::string nombre_, const std::vector<Sitio>& sitios,
                                             plataforma::tiempo::Fecha hora) {
  std::vector<Coordenadas> posiciones;
  for (const Sitio& sitio : sitios) {
    if (sitio.coordenadas && sitio.coordenadas->validas()) posiciones.push_back(*sitio.coordenadas);
  }
  if (posiciones.empty()) return std::nullopt;
  Recorrido recorrido(plataforma::base::Uuid::nuevo(), std::move(nombre_), hora);
  for (const Coordenadas& p : posiciones) {
    // Every point carries the same `hora`, as does the end, so the route has an order but no
    // elapsed time.
    recorrido.meter(PuntoDeRuta{p.latitud, p.longitud, std::nullopt, hora, 0, std::nullopt});
  }
  recorrido.fin = hora;
  return recorrido;
}

SeguirRuta::SeguirRuta(const Recorrido& recorrido) {
  linea.reserve(recorrido.puntos().size());
  for (const PuntoDeRuta& p : recorrido.puntos()) linea.push_back(p.coordenadas());
}

double SeguirRuta::total() const {
  double t = 0;
  for (std::size_t i = 1; i < linea.size(); ++i) t += metros(linea[i - 1], linea[i]);
  return t;
}

std::optional<SeguirRuta::Donde> SeguirRuta::donde(const Coordenadas& punto) const {
  if (!punto.validas() || linea.empty()) return std::nullopt;
  if (linea.size() == 1) return Donde{0, 0, metros(punto, linea[0])};

  // One pass: the running length S ends as the total, summed in the same order as total(), so
  // `falta` is worked out once the walk is over, with the same bits as total() − S − w × L.
  double s = 0;
  double mejor = std::numeric_limits<double>::infinity();
  double sMejor = 0;
  double wlMejor = 0;
  for (std::size_t i = 0; i + 1 < linea.size(); ++i) {
    const Coordenadas& a = linea[i];
    const Coordenadas& b = linea[i + 1];
    const double k = std::cos(a.latitud * distancia::kRadianesPorGrado);
    const double dLat = b.latitud - a.latitud;
    const double dLon = b.longitud - a.longitud;
    const double v = dLat * dLat + (k * dLon) * (k * dLon);
    double w = 0;
    // With a = (0, 0), b = (0, 2) and the user at (1, 0.5), k is 1, v is 4 and w is 0.25, a
    // quarter of the way along. Two equal consecutive points give v = 0, and w stays 0 instead of
    // dividing by zero.
    if (v > 0) {
      w = ((punto.latitud - a.latitud) * dLat + (punto.longitud - a.longitud) * k * (k * dLon)) / v;
      if (!(w >= 0)) w = 0;  // negative or NaN
      if (w > 1) w = 1;
    }
    const Coordenadas q{a.latitud + dLat * w, a.longitud + dLon * w};
    const double d = metros(punto, q);
    const double l = metros(a, b);
    // A NaN distance compares false and so never becomes the best. `s` does not include this
    // segment yet: it is the length up to `a`.
    if (d < mejor) {
      mejor = d;
      sMejor = s;
      wlMejor = w * l;
    }
    s += l;
  }
  return Donde{sMejor + wlMejor, s - sMejor - wlMejor, mejor};
}

}  // namespace sirel

std::size_t std::hash<sirel::SeguirRuta::Donde>::operator()(const sirel::SeguirRuta::Donde& d) const noexcept {
  std::size_t semilla = 0;
  plataforma::base::mezclarHash(semilla, d.hecho);
  plataforma::base::mezclarHash(semilla, d.falta);
  plataforma::base::mezclarHash(semilla, d.apartado);
  return semilla;
}
