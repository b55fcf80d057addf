#include "SirelNucleo/Datos/ClaveDeBloqueo.h"

#include <algorithm>
#include <limits>

#include "Plataforma/texto/Textos.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {

namespace textos = plataforma::texto;

std::optional<std::string> ClaveDeBloqueo::problema(const std::string& clave, const std::string& repetida) {
  const std::size_t largo = plataforma::texto::contarCaracteres(plataforma::texto::recortarBlancos(clave));
  if (largo < static_cast<std::size_t>(largoMinimo))
    return textos::traducirCon(textos::kDominioPrincipal,
                               "La contraseña tiene que tener al menos %lld letras o números.",
                               {static_cast<long long>(largoMinimo)});
  if (!plataforma::texto::igualesCanonicamente(clave, repetida))
    return textos::traducir(textos::kDominioPrincipal, "Las dos contraseñas no son iguales.");
  return std::nullopt;
}

void ClaveDeBloqueo::Intentos::fallo(plataforma::tiempo::Fecha ahora, double encendido) {
  if (fallos_ < std::numeric_limits<std::int64_t>::max()) ++fallos_;  // the wait is at its top long before
  ultimo_ = ahora;
  encendidoAlFallar_ = encendido;
}

void ClaveDeBloqueo::Intentos::acierto() {
  fallos_ = 0;
  ultimo_.reset();
  encendidoAlFallar_.reset();
}

double ClaveDeBloqueo::Intentos::espera(plataforma::tiempo::Fecha ahora, double encendido) const {
  if (fallos_ <= libres || !ultimo_) return 0;
  // 30 s after the 5th, doubling up to the top; from the 10th on 30 × 2^5 is past it already,
  // so the exponent never needs to grow beyond 5.
  const std::int64_t exponente = std::min<std::int64_t>(fallos_ - (libres + 1), 5);
  const double completa = std::min(tope, 30.0 * static_cast<double>(std::int64_t{1} << exponente));

  double pasado;
  if (encendidoAlFallar_ && encendido >= *encendidoAlFallar_) {
    pasado = encendido - *encendidoAlFallar_;
  } else {
    // No uptime reading, or it went back (a restart): the wall clock, never more than the
    // uptime since the start.
    pasado = ahora.desde2001 - ultimo_->desde2001;
    if (!(pasado > 0)) pasado = 0;
    if (!(pasado <= encendido)) pasado = encendido;
  }
  // Readings that are negative or not numbers never let anyone in sooner.
  if (!(pasado >= 0)) pasado = 0;
  return std::max(completa - pasado, 0.0);
}

}  // namespace sirel
