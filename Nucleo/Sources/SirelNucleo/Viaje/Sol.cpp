#include "SirelNucleo/Viaje/Sol.h"

#include <cmath>

#include "Plataforma/tiempo/Calendario.h"

namespace sirel::Sol {

namespace {

using plataforma::tiempo::Fecha;

constexpr double kPi = 3.141592653589793;
// cos(90.833°): the sun's centre 50 minutes of arc below the horizon.
constexpr double kCosenoDelCenit = -0.01453808050249674;

double rad(double grados) { return grados * kPi / 180; }
double grados(double radianes) { return radianes * 180 / kPi; }

// The cosine of the sun's hour angle at the horizon; outside [-1, 1] the sun does not cross it.
double cosenoHorario(double latitud, double declinacion) {
  const double phi = rad(latitud);
  const double delta = rad(declinacion);
  return kCosenoDelCenit / (std::cos(phi) * std::cos(delta)) - std::tan(phi) * std::tan(delta);
}

bool cruza(double coseno) { return std::fabs(coseno) <= 1; }

// One event, `signo` -1 for sunrise and +1 for sunset, in minutes from d0: the first estimate
// from the noon position, refined once from the position at that estimate. When the refined
// position no longer crosses the horizon the estimate stands.
double suceso(Fecha d0, double latitud, double base, double ecuacionAlMediodia, double horario, double signo) {
  const double estimado = base - ecuacionAlMediodia + signo * 4 * horario;
  const Posicion alli = posicion(d0.mas(estimado * 60));
  const double coseno = cosenoHorario(latitud, alli.declinacion);
  if (!cruza(coseno)) return estimado;
  return base - alli.ecuacionDelTiempo + signo * 4 * grados(std::acos(coseno));
}

}  // namespace

Posicion posicion(Fecha instante) {
  const double jd = instante.unix() / 86400 + 2440587.5;
  const double t = (jd - 2451545) / 36525;
  const double l0 = std::fmod(280.46646 + t * (36000.76983 + 0.0003032 * t), 360);
  const double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
  const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
  const double mr = rad(m);
  const double c = std::sin(mr) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                   std::sin(2 * mr) * (0.019993 - 0.000101 * t) + std::sin(3 * mr) * 0.000289;
  const double omega = 125.04 - 1934.136 * t;
  const double lambda = l0 + c - 0.00569 - 0.00478 * std::sin(rad(omega));
  const double e0 = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - 0.001813 * t))) / 60) / 60;
  const double epsilon = e0 + 0.00256 * std::cos(rad(omega));

  Posicion p;
  p.declinacion = grados(std::asin(std::sin(rad(epsilon)) * std::sin(rad(lambda))));
  const double y = std::pow(std::tan(rad(epsilon) / 2), 2);
  const double l0r = rad(l0);
  p.ecuacionDelTiempo = 4 * grados(y * std::sin(2 * l0r) - 2 * e * std::sin(mr) +
                                   4 * e * y * std::sin(mr) * std::cos(2 * l0r) - 0.5 * y * y * std::sin(4 * l0r) -
                                   1.25 * e * e * std::sin(2 * mr));
  return p;
}

SolDelDia delDia(Fecha instante, const CiudadDelReloj& ciudad) {
  using plataforma::tiempo::Calendario;
  const auto dia = Calendario(ciudad.zonaHoraria()).componentes(instante);
  const std::optional<Fecha> medianoche =
      dia ? Calendario(plataforma::tiempo::Zona::utc()).inicioDelDia(dia->anio, dia->mes, dia->dia) : std::nullopt;
  const Fecha d0 = medianoche.value_or(Fecha{std::nan("")});

  const double latitud = ciudad.latitud;
  const Posicion mediodia = posicion(d0.mas(43'200));
  const double coseno = cosenoHorario(latitud, mediodia.declinacion);
  // A NaN cosine is no "does not cross": it runs through to instants that are not numbers.
  if (std::fabs(coseno) > 1)
    return latitud * mediodia.declinacion > 0 ? SolDelDia::solDeMedianoche() : SolDelDia::nochePolar();

  const double horario = grados(std::acos(coseno));
  const double base = 720 - 4 * ciudad.longitud;
  const double r = suceso(d0, latitud, base, mediodia.ecuacionDelTiempo, horario, -1);
  const double s = suceso(d0, latitud, base, mediodia.ecuacionDelTiempo, horario, +1);
  return SolDelDia::normal(d0.mas(r * 60), d0.mas(s * 60));
}

}  // namespace sirel::Sol
