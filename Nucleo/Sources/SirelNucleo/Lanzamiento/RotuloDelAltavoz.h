// The scrolling banners of the remote settings: a short text the application shows in a colour
// and a motion, and shows again after a period. Banners come from the network, so each one is
// cleaned before use and dropped on its own when it does not pass. The display state (when each
// banner was last shown) is the caller's; everything here is pure and callable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "Plataforma/json/Json.h"

namespace sirel {

struct RotuloDelAltavoz {
  // How the application moves the text; the core gives it no meaning.
  enum class Movimiento { lado, caer };
  // What `cada` counts.
  enum class Unidad { minuto, hora, dia, mes };

  // The most characters (user-perceived) of a clean banner's text.
  static constexpr std::size_t largo = 160;

  std::string id;  // the key of the last-shown map; any text, never checked
  std::string texto;
  std::string color;  // "#" and six hexadecimal digits once clean, in capitals
  Movimiento movimiento = Movimiento::lado;
  std::int64_t cada = 1;  // how many `unidad` to wait before showing the banner again
  Unidad unidad = Unidad::dia;

  // The banner fit to show, or nothing when it must be dropped. Clean means: the text without
  // spaces and tabs (any space separator, not line breaks) at either end is well-formed UTF-8
  // of 1 to `largo` characters and holds no control character (U+0000-U+001F, U+007F-U+009F) or
  // line or paragraph separator (U+2028, U+2029); `cada` is 1 to 999; the colour reads as a
  // ColorHex whose contrast with ColorHex::rejilla() is at least 3. The clean banner has the
  // trimmed text and the colour in capitals, the rest unchanged.
  std::optional<RotuloDelAltavoz> limpio() const;

  // The first banner of `rotulos`, in their order, that is due at `ahora`: one never shown (its
  // id is not in `vistos`), one last shown after `ahora` (a clock set back), or one whose last
  // showing plus `cada` units, counted in `calendario` (see sumarAlCalendario), is at or before
  // `ahora`; also one whose next showing the calendar cannot place. Nothing when none is due.
  // The banners are taken as they are, not cleaned.
  static std::optional<RotuloDelAltavoz> siguiente(
      const std::vector<RotuloDelAltavoz>& rotulos,
      const std::unordered_map<std::string, plataforma::tiempo::Fecha>& vistos, plataforma::tiempo::Fecha ahora,
      const plataforma::tiempo::Calendario& calendario);

  friend bool operator==(const RotuloDelAltavoz&, const RotuloDelAltavoz&) = default;

  // {"id", "texto", "color", "movimiento", "cada", "unidad"}, all required and all written;
  // other keys are ignored. An unknown motion or unit fails with ErrorJSON::valorNoValido.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "rotulo", campo("id", &RotuloDelAltavoz::id), campo("texto", &RotuloDelAltavoz::texto),
        campo("color", &RotuloDelAltavoz::color), campo("movimiento", &RotuloDelAltavoz::movimiento),
        campo("cada", &RotuloDelAltavoz::cada), campo("unidad", &RotuloDelAltavoz::unidad));
  }
};

// Coded as their raw values: "lado", "caer"; "minuto", "hora", "dia", "mes".
inline constexpr auto kCasosDeMovimiento = plataforma::json::casos<RotuloDelAltavoz::Movimiento>(
    {{RotuloDelAltavoz::Movimiento::lado, "lado"}, {RotuloDelAltavoz::Movimiento::caer, "caer"}});
constexpr const auto& casosDe(RotuloDelAltavoz::Movimiento) { return kCasosDeMovimiento; }

inline constexpr auto kCasosDeUnidad = plataforma::json::casos<RotuloDelAltavoz::Unidad>(
    {{RotuloDelAltavoz::Unidad::minuto, "minuto"},
     {RotuloDelAltavoz::Unidad::hora, "hora"},
     {RotuloDelAltavoz::Unidad::dia, "dia"},
     {RotuloDelAltavoz::Unidad::mes, "mes"}});
constexpr const auto& casosDe(RotuloDelAltavoz::Unidad) { return kCasosDeUnidad; }

// The lenient reading of a JSON array of banners: every element that reads as a banner and
// passes limpio(), cleaned, in array order; the others are skipped. Duplicate ids stay.
struct ListaDeRotulos {
  // One element of the array: the banner, or nothing when the element does not read as one.
  struct Quizas {
    std::optional<RotuloDelAltavoz> r;
  };

  std::vector<RotuloDelAltavoz> lista;
};

// Never fails: an element that does not read leaves `r` empty.
void from_json(const plataforma::json::Json& j, ListaDeRotulos::Quizas& q);
// Fails with ErrorJSON::tipoEquivocado when the value is not an array, and only then.
void from_json(const plataforma::json::Json& j, ListaDeRotulos& l);

}  // namespace sirel
