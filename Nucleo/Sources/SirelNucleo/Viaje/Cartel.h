// An on-screen sign of the travel notebook: a text (and its translation) shown large, still or
// scrolling, in one of seven colour pairs. A plain value; identified by `id`, equal and hashed
// over every field. The logo image itself is kept outside the record.
//
// JSON: "traduccion" and "logo" written only when present and optional when read; every other
// key required. "movimiento" and "colores" travel as their raw values; one that names no case
// fails with Fallo<ErrorJSON>, and with it the notebook. Sizes and speeds are read as stored,
// in range or not.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"

namespace sirel {

// Coded as the case names: "negroSobreBlanco", "blancoSobreNegro", "negroSobreAmarillo",
// "amarilloSobreNegro", "blancoSobreAzul", "blancoSobreRojo", "verdeSobreNegro".
enum class ColoresDeCartel {
  negroSobreBlanco,
  blancoSobreNegro,
  negroSobreAmarillo,
  amarilloSobreNegro,
  blancoSobreAzul,
  blancoSobreRojo,
  verdeSobreNegro,
};

// A colour as red, green and blue components from 0 to 1.
struct ColorRGB {
  double r = 0;
  double g = 0;
  double b = 0;
  friend bool operator==(const ColorRGB&, const ColorRGB&) = default;
};

// The colours of each pair, all seven high-contrast: the text's and the background's.
ColorRGB letra(ColoresDeCartel colores);
ColorRGB fondo(ColoresDeCartel colores);
// The pair's name for the user, "Negro sobre blanco", looked up in the core's catalogue.
std::string nombre(ColoresDeCartel colores);
// Relative luminance, 0 (black) to 1 (white): each component linearised as sRGB does (c / 12.92
// up to 0.04045, ((c + 0.055) / 1.055)^2.4 above), then weighted 0.2126, 0.7152, 0.0722.
double luminancia(const ColorRGB& color);
// (L1 + 0.05) / (L2 + 0.05), L1 the larger luminance of the pair's two colours: from 1 to 21,
// exactly 21 for black and white, the same for a pair and its inverse. Computed on each call.
double contraste(ColoresDeCartel colores);

// A closed range of doubles.
struct RangoCerrado {
  double desde = 0;
  double hasta = 0;

  constexpr bool contiene(double x) const { return desde <= x && x <= hasta; }
  // `x` brought into the range: below it gives `desde`, above it `hasta`.
  constexpr double acotar(double x) const { return x < desde ? desde : (x > hasta ? hasta : x); }
};

struct Cartel {
  // Coded as the case names: "fijo", "horizontal", "vertical".
  enum class Movimiento { fijo, horizontal, vertical };

  static constexpr RangoCerrado tamanos{40, 260};
  static constexpr RangoCerrado velocidades{20, 300};

  plataforma::base::Uuid id;
  std::string texto;
  std::optional<std::string> traduccion;
  Movimiento movimiento = Movimiento::fijo;
  double tamano = 40;     // text size, normally within `tamanos`
  double velocidad = 20;  // scrolling speed, normally within `velocidades`
  ColoresDeCartel colores = ColoresDeCartel::negroSobreBlanco;
  std::optional<plataforma::base::Uuid> logo;

  Cartel() = default;
  // Every field; `tamano` brought into `tamanos` and `velocidad` into `velocidades`. Only this
  // constructor clamps: assigning a field or reading JSON keeps the value as it is.
  Cartel(plataforma::base::Uuid id_, std::string texto_, std::optional<std::string> traduccion_, Movimiento movimiento_,
         double tamano_, double velocidad_, ColoresDeCartel colores_, std::optional<plataforma::base::Uuid> logo_)
      : id(id_), texto(std::move(texto_)), traduccion(std::move(traduccion_)), movimiento(movimiento_),
        tamano(tamanos.acotar(tamano_)), velocidad(velocidades.acotar(velocidad_)), colores(colores_), logo(logo_) {}

  // Nothing to show: `texto` trimmed of white space and line breaks is empty, and no logo.
  bool vacio() const;

  friend bool operator==(const Cartel&, const Cartel&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "cartel", campo("id", &Cartel::id), campo("texto", &Cartel::texto), campo("traduccion", &Cartel::traduccion),
        campo("movimiento", &Cartel::movimiento), campo("tamano", &Cartel::tamano),
        campo("velocidad", &Cartel::velocidad), campo("colores", &Cartel::colores), campo("logo", &Cartel::logo));
  }
};

// Where a scrolling sign's content is: lengths along the direction of motion and the speed in
// those lengths per unit of time. Not coded.
struct Desplazamiento {
  double ventana = 0;    // the visible window
  double contenido = 0;  // the content moving through it
  double velocidad = 0;  // distance per unit of time

  Desplazamiento(double ventana_, double contenido_, double velocidad_)
      : ventana(ventana_), contenido(contenido_), velocidad(velocidad_) {}

  // The offset of the content's leading edge from the window's start at time `t`:
  // ventana − fmod(t × velocidad, ventana + contenido). It starts at `ventana`, just beyond the
  // far edge, runs down to −`contenido` (out of sight) and jumps back, a cycle every
  // (ventana + contenido) ÷ velocidad; before time 0 it lies beyond `ventana`. Without motion
  // (velocidad ≤ 0) or length (ventana + contenido ≤ 0), `ventana` at every t.
  double posicion(double t) const;
};

inline constexpr auto kCasosDeMovimientoDeCartel =
    plataforma::json::casos<Cartel::Movimiento>({{Cartel::Movimiento::fijo, "fijo"},
                                                 {Cartel::Movimiento::horizontal, "horizontal"},
                                                 {Cartel::Movimiento::vertical, "vertical"}});
constexpr const auto& casosDe(Cartel::Movimiento) { return kCasosDeMovimientoDeCartel; }

inline constexpr std::array<Cartel::Movimiento, 3> kMovimientosDeCartel = kCasosDeMovimientoDeCartel.todos();

inline std::string_view valorCrudo(Cartel::Movimiento m) { return kCasosDeMovimientoDeCartel.crudo(m); }

inline constexpr auto kCasosDeColoresDeCartel =
    plataforma::json::casos<ColoresDeCartel>({{ColoresDeCartel::negroSobreBlanco, "negroSobreBlanco"},
                                              {ColoresDeCartel::blancoSobreNegro, "blancoSobreNegro"},
                                              {ColoresDeCartel::negroSobreAmarillo, "negroSobreAmarillo"},
                                              {ColoresDeCartel::amarilloSobreNegro, "amarilloSobreNegro"},
                                              {ColoresDeCartel::blancoSobreAzul, "blancoSobreAzul"},
                                              {ColoresDeCartel::blancoSobreRojo, "blancoSobreRojo"},
                                              {ColoresDeCartel::verdeSobreNegro, "verdeSobreNegro"}});
constexpr const auto& casosDe(ColoresDeCartel) { return kCasosDeColoresDeCartel; }

inline constexpr std::array<ColoresDeCartel, 7> kColoresDeCartel = kCasosDeColoresDeCartel.todos();

inline std::string_view valorCrudo(ColoresDeCartel c) { return kCasosDeColoresDeCartel.crudo(c); }

}  // namespace sirel

template <>
struct std::hash<sirel::Cartel> : plataforma::json::HashPorCampos<sirel::Cartel> {};
