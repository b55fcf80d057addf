/*
 * Accumulates a route's totals as points arrive, so distance, climb and descent never need a
 * second pass. Every point with valid coordinates is stored, but the totals move only when a point
 * is far enough from the last one counted, with separate references for position and height. This
 * keeps small fix-to-fix noise from adding up.
 */
#include "SirelNucleo/Montana/Recorrido.h"

#include <cmath>
#include <utility>

#include "SirelNucleo/Viaje/Distancia.h"

namespace sirel {

double PuntoDeRuta::metros(const PuntoDeRuta& otro) const {
  return distancia::porArcotangente(latitud, longitud, otro.latitud, otro.longitud);
}

Recorrido::Recorrido(plataforma::base::Uuid id_, std::string nombre_, plataforma::tiempo::Fecha inicio_)
    : id(id_), nombre(std::move(nombre_)), inicio(inicio_) {}

void Recorrido::anadir(const PuntoDeRuta& punto) {
  // A negative or NaN precision fails this test, and the point is not stored.
  if (punto.precision >= 0 && punto.precision <= precisionMaxima) meter(punto);
}

void Recorrido::meter(const PuntoDeRuta& punto) {
  if (!punto.coordenadas().validas()) return;
  puntos_.push_back(punto);

  if (!ultimoContado_) {
    ultimoContado_ = punto;
  } else {
    // Measured from the last counted point, not the last stored one, so a slow walk of short steps
    // still counts once they add up to pasoMinimo.
    const double d = ultimoContado_->metros(punto);
    if (d >= pasoMinimo) {  // false for NaN
      distancia_ += d;
      ultimoContado_ = punto;
    }
  }

  if (!punto.altitud || !std::isfinite(*punto.altitud)) return;
  const double altura = *punto.altitud;
  if (!alturaContada_) {
    alturaContada_ = altura;
    return;
  }
  const double diferencia = altura - *alturaContada_;
  if (diferencia >= desnivelMinimo) {
    subida_ += diferencia;
    alturaContada_ = altura;
  } else if (diferencia <= -desnivelMinimo) {
    // diferencia is negative here, so subtracting it makes the descent grow as a positive number.
    bajada_ -= diferencia;
    alturaContada_ = altura;
  }
}

// Repeats the height rules of meter without changing anything, so the two must be changed
// together.
bool Recorrido::alturaCabe(double altura) const {
  if (!std::isfinite(altura)) return false;
  if (!alturaContada_) return true;
  const double diferencia = altura - *alturaContada_;
  // Two finite heights can still overflow: 1.7e308 minus -1.7e308 is infinite.
  if (!std::isfinite(diferencia)) return false;
  if (diferencia >= desnivelMinimo) return std::isfinite(subida_ + diferencia);
  if (diferencia <= -desnivelMinimo) return std::isfinite(bajada_ - diferencia);
  return true;
}

std::optional<PuntoDeRuta> Recorrido::ultimo() const {
  if (puntos_.empty()) return std::nullopt;
  return puntos_.back();
}

double Recorrido::duracion() const {
  if (puntos_.empty()) return 0;
  // Taken between the first and last stored points, not from inicio; it is negative if their times
  // run backwards.
  return puntos_.back().hora.desde2001 - puntos_.front().hora.desde2001;
}

std::optional<double> Recorrido::alturaMaxima() const {
  std::optional<double> maxima;
  for (const PuntoDeRuta& p : puntos_) {
    // A NaN first would never be replaced, and an infinity is no height: only finite ones.
    if (!p.altitud || !std::isfinite(*p.altitud)) continue;
    if (!maxima || *maxima < *p.altitud) maxima = *p.altitud;
  }
  return maxima;
}

}  // namespace sirel
