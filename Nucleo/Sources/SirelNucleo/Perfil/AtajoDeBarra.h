// The shortcuts the user may put on the application's top bar, and the bar's rules. The core
// stores nothing: the caller keeps the chosen shortcuts as their raw values and the travel icon
// as its symbol name, and hands them back here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/json/Json.h"

namespace sirel {

// Coded as its raw value, which is also its id: the case's own name. Any other text (another
// letter case too) is no shortcut, and fails to read from JSON with FalloJSON(valorNoValido).
// Hashed by std::hash of the enumeration.
enum class AtajoDeBarra { buscar, camara, viaje, podcast, conversar, practicar, rastreo, notas };

inline constexpr auto kCasosDeAtajo = plataforma::json::casos<AtajoDeBarra>(
    {{AtajoDeBarra::buscar, "buscar"},       {AtajoDeBarra::camara, "camara"},
     {AtajoDeBarra::viaje, "viaje"},         {AtajoDeBarra::podcast, "podcast"},
     {AtajoDeBarra::conversar, "conversar"}, {AtajoDeBarra::practicar, "practicar"},
     {AtajoDeBarra::rastreo, "rastreo"},     {AtajoDeBarra::notas, "notas"}});
constexpr const auto& casosDe(AtajoDeBarra) { return kCasosDeAtajo; }

// Every case, in declaration order.
inline constexpr std::array<AtajoDeBarra, 8> kAtajosDeBarra = kCasosDeAtajo.todos();

inline std::string_view valorCrudo(AtajoDeBarra atajo) { return kCasosDeAtajo.crudo(atajo); }
// The shortcut whose raw value is exactly `crudo`, or nothing.
inline std::optional<AtajoDeBarra> atajoDeBarra(std::string_view crudo) { return kCasosDeAtajo.caso(crudo); }

// The button's title, looked up in the main bundle's texts on every call, for the user's
// language; the Spanish text when there is no translation ("Traducir con la cámara").
std::string titulo(AtajoDeBarra atajo);
// Its SF Symbols name ("camera.viewfinder"); not translated.
std::string_view icono(AtajoDeBarra atajo);

struct BarraDeArriba {
  BarraDeArriba() = delete;

  // The most shortcuts the bar holds.
  static constexpr std::size_t maximo = 4;
  // The bar before the user has chosen.
  static constexpr std::array<AtajoDeBarra, 4> deSerie = {AtajoDeBarra::buscar, AtajoDeBarra::camara,
                                                          AtajoDeBarra::viaje, AtajoDeBarra::podcast};
  // The symbols offered as the travel icon, in the order offered; the first is the default.
  static constexpr std::array<std::string_view, 12> iconosDeViaje = {
      "suitcase", "airplane", "globe.europe.africa", "map",  "beach.umbrella", "mountain.2",
      "car",      "sailboat", "tent",                "backpack", "binoculars", "camera"};

  // The bar to show: deSerie when nothing was saved; otherwise the saved raw values in order,
  // each shortcut once, unknown texts skipped, the first `maximo` only. A saved list with no
  // valid text gives an empty bar, not deSerie.
  static std::vector<AtajoDeBarra> atajos(const std::optional<std::vector<std::string>>& guardados);

  // Takes `atajo` off the bar when it is on it (its first occurrence), else puts it at the end
  // unless the bar is full. Whether `en` changed.
  static bool alternar(AtajoDeBarra atajo, std::vector<AtajoDeBarra>& en);

  // The saved name when it is one of iconosDeViaje exactly, else "suitcase".
  static std::string iconoDeViaje(const std::optional<std::string>& guardado);
};

}  // namespace sirel
