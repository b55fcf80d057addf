// Who set the trip's country in the travel notebook: `viaje` when it was proposed from the
// trip, `ubicacion` when it came from the device's location. Coded as its raw value, the case
// name; any other text fails to read (Fallo<ErrorJSON>). Equal and hashed as the enumeration.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "Plataforma/json/Json.h"

namespace sirel {

enum class PuestoPor { viaje, ubicacion };

inline constexpr auto kCasosDePuestoPor =
    plataforma::json::casos<PuestoPor>({{PuestoPor::viaje, "viaje"}, {PuestoPor::ubicacion, "ubicacion"}});
constexpr const auto& casosDe(PuestoPor) { return kCasosDePuestoPor; }

inline constexpr std::array<PuestoPor, 2> kPuestosPor = kCasosDePuestoPor.todos();

inline std::string_view valorCrudo(PuestoPor puesto) { return kCasosDePuestoPor.crudo(puesto); }
// Nothing for any text but the two raw values, compared exactly.
inline std::optional<PuestoPor> puestoPor(std::string_view crudo) { return kCasosDePuestoPor.caso(crudo); }

// The Spanish label: "Puesto por el país del viaje", "Puesto por tu ubicación".
inline std::string_view texto(PuestoPor puesto) {
  return puesto == PuestoPor::viaje ? "Puesto por el país del viaje" : "Puesto por tu ubicación";
}

}  // namespace sirel
