// The recording clock as one value: while running, the elapsed time at instant t is
// t - cuentaDesde; while paused, segundosQuietos is the time shown. A new value is made for
// every change: pausing with the elapsed time so far and enPausa true, resuming with the same
// time and enPausa false, which puts cuentaDesde that many seconds before the resume instant.
#pragma once

#include <functional>
#include <string>

#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

class ContadorDeGrabacion {
 public:
  // A negative or NaN `segundos` counts as 0; cuentaDesde = ahora - segundos.
  ContadorDeGrabacion(double segundos, bool enPausa, plataforma::tiempo::Fecha ahora);

  plataforma::tiempo::Fecha cuentaDesde() const { return cuentaDesde_; }
  double segundosQuietos() const { return segundosQuietos_; }
  bool enPausa() const { return enPausa_; }

  // segundosQuietos truncated to whole seconds: "m:ss" below an hour, "h:mm:ss" from one hour.
  // Values that only decoding can bring in are first brought into the 64-bit range: NaN as 0,
  // infinities and magnitudes from 2^63 as the nearest 64-bit value.
  std::string textoQuieto() const;
  // The pause/resume button's label: "Seguir" while paused, "Pausar" while running. Fixed
  // Spanish texts, not translated.
  std::string accion() const;

  friend bool operator==(const ContadorDeGrabacion&, const ContadorDeGrabacion&) = default;

  // {"cuentaDesde", "segundosQuietos", "enPausa"}, all required; decoding does not re-check
  // that the three agree.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("contador", campo("cuentaDesde", &ContadorDeGrabacion::cuentaDesde_),
                                      campo("segundosQuietos", &ContadorDeGrabacion::segundosQuietos_),
                                      campo("enPausa", &ContadorDeGrabacion::enPausa_));
  }

  ContadorDeGrabacion() = default;  // for decoding

 private:
  plataforma::tiempo::Fecha cuentaDesde_;
  double segundosQuietos_ = 0;
  bool enPausa_ = false;
};

}  // namespace sirel

template <>
struct std::hash<sirel::ContadorDeGrabacion> : plataforma::json::HashPorCampos<sirel::ContadorDeGrabacion> {};
