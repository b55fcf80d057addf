/*
 * Keeps the running and paused views of the recording clock in agreement when built, and formats
 * the paused time as text.
 */
#include "SirelNucleo/Funciones/Contador/ContadorDeGrabacion.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace sirel {

ContadorDeGrabacion::ContadorDeGrabacion(double segundos, bool enPausa, plataforma::tiempo::Fecha ahora)
    : segundosQuietos_(segundos >= 0 ? segundos : 0), enPausa_(enPausa) {
  // Uses the clamped member, not the argument, so a negative or NaN time starts the count at
  // ahora.
  cuentaDesde_ = ahora.mas(-segundosQuietos_);
}

namespace {

std::int64_t segundosEnteros(double segundos) {
  if (std::isnan(segundos)) return 0;
  // Converting a double outside the 64-bit range is undefined behaviour, so the limits are tested
  // before the cast.
  constexpr double kTope = 9223372036854775808.0;  // 2^63
  if (segundos >= kTope) return std::numeric_limits<std::int64_t>::max();
  if (segundos <= -kTope) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(segundos);  // truncates toward zero
}

}  // namespace

std::string ContadorDeGrabacion::textoQuieto() const {
  const std::int64_t n = segundosEnteros(segundosQuietos_);
  // For 3725 seconds: h is 1, m is 62 - 60 = 2 and s is 3725 - 3720 = 5, shown as "1:02:05".
  const std::int64_t h = n / 3600;
  const std::int64_t m = n / 60 - h * 60;
  const std::int64_t s = n - (n / 60) * 60;
  char texto[64];
  if (n < 3600)
    std::snprintf(texto, sizeof texto, "%" PRId64 ":%02" PRId64, m, s);
  else
    std::snprintf(texto, sizeof texto, "%" PRId64 ":%02" PRId64 ":%02" PRId64, h, m, s);
  return texto;
}

std::string ContadorDeGrabacion::accion() const { return enPausa_ ? "Seguir" : "Pausar"; }

}  // namespace sirel
