// A reminder or an appointment read from a sentence, or found in a note: its kind, what it is
// about and, when a date was named, the instant at which it falls. The caller turns it into an
// entry of the system's reminders or calendar.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "Plataforma/json/Json.h"

namespace sirel {

struct Aviso {
  enum class Tipo { recordatorio, cita };

  Tipo tipo = Tipo::recordatorio;
  std::string titulo;
  std::optional<plataforma::tiempo::Fecha> fecha;
  // True when `fecha` carries a time of day that was named (an hour, a part of the day, or an
  // interval of minutes or hours); false when only a day was (the time is then 09:00) and
  // whenever `fecha` is absent.
  bool conHora = false;

  // The one-line confirmation for the user: «Recordatorio «titulo», el lunes 3 de marzo a las
  // 10:00» ("Cita" for an appointment; the date in Spanish in `zona`, the time only with
  // conHora), or «…», sin fecha» without a date.
  std::string resumen(const plataforma::tiempo::Zona& zona) const;

  friend bool operator==(const Aviso&, const Aviso&) = default;
};

// The kind codes as its raw value, a single JSON string: "recordatorio" or "cita".
inline constexpr auto kTiposDeAviso = plataforma::json::casos<Aviso::Tipo>(
    {{Aviso::Tipo::recordatorio, "recordatorio"}, {Aviso::Tipo::cita, "cita"}});
constexpr const auto& casosDe(Aviso::Tipo) { return kTiposDeAviso; }

inline std::string_view valorCrudo(Aviso::Tipo tipo) { return kTiposDeAviso.crudo(tipo); }
// The kind with that raw value, or nothing.
inline std::optional<Aviso::Tipo> tipoDeAviso(std::string_view crudo) { return kTiposDeAviso.caso(crudo); }

}  // namespace sirel

template <>
struct std::hash<sirel::Aviso::Tipo> {
  std::size_t operator()(sirel::Aviso::Tipo tipo) const noexcept { return static_cast<std::size_t>(tipo); }
};
