// The plug catalogue: one record per plug type (letter, name, standards, voltage text, earth, a
// note for Spain, sources) with the two faces a caller draws, the plug ("clavija") and the wall
// socket ("toma"), each a set of simple shapes. The letters are those of the country cards'
// plug lists.
//
// The catalogue is the resource "enchufes" (Viaje/Recursos/enchufes.json), decoded once, on the
// first use of todos(), explicacion() or tipo(), under the language's one-time initialisation;
// afterwards it is read-only and any thread may read it. A resource that is missing or does not
// decode stops the program, without a message. descripcion() and paises() do not read it.
//
// JSON: keys are the field names, read strictly (a required key missing or a value of the wrong
// kind fails with Fallo<ErrorJSON>; unknown keys are ignored; null counts as absent). In a face,
// "patillas" and "huecos" read a missing list as empty; in a shape, "x" and "y" read as 0 and
// "tierra" as false when missing. Those five are always written; absent optionals never are.
// `x`, `y`, `radio`, `giro` and `puntos` are only carried: the shipped file gives positions in
// millimetres from the face's centre, x to the right and y upwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/json/Json.h"
#include "Plataforma/texto/Comparador.h"
#include "SirelNucleo/Viaje/Pais.h"

namespace sirel {

// One shape of a face.
struct PiezaDeEnchufe {
  std::string forma{};  // "rect" and "u" mean something here; the rest is the drawing's
  double x = 0;
  double y = 0;
  std::optional<double> d{};      // diameter of a round shape, millimetres
  std::optional<double> ancho{};  // width of a rectangle, millimetres
  std::optional<double> alto{};   // height of a rectangle, millimetres
  std::optional<double> radio{};
  std::optional<double> giro{};
  std::optional<std::vector<std::vector<double>>> puntos{};
  bool tierra = false;  // an earth contact

  friend bool operator==(const PiezaDeEnchufe&, const PiezaDeEnchufe&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "pieza", campo("forma", &PiezaDeEnchufe::forma), campo("x", &PiezaDeEnchufe::x).conDefecto(),
        campo("y", &PiezaDeEnchufe::y).conDefecto(), campo("d", &PiezaDeEnchufe::d),
        campo("ancho", &PiezaDeEnchufe::ancho), campo("alto", &PiezaDeEnchufe::alto),
        campo("radio", &PiezaDeEnchufe::radio), campo("giro", &PiezaDeEnchufe::giro),
        campo("puntos", &PiezaDeEnchufe::puntos), campo("tierra", &PiezaDeEnchufe::tierra).conDefecto());
  }
};

// One drawable face. Whether `pinzas`, `salientes` or `agujeros` is present matters by itself:
// a present empty list counts.
struct CaraDeEnchufe {
  PiezaDeEnchufe contorno{};
  std::vector<PiezaDeEnchufe> patillas{};  // the pins of a plug face
  std::vector<PiezaDeEnchufe> huecos{};    // the holes of a socket face
  std::optional<std::vector<PiezaDeEnchufe>> pinzas{};     // earth clips
  std::optional<std::vector<PiezaDeEnchufe>> salientes{};  // an earth pin standing out of the socket
  std::optional<std::vector<PiezaDeEnchufe>> agujeros{};   // the hole that takes the socket's earth pin

  friend bool operator==(const CaraDeEnchufe&, const CaraDeEnchufe&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "cara", campo("contorno", &CaraDeEnchufe::contorno), campo("patillas", &CaraDeEnchufe::patillas).conDefecto(),
        campo("huecos", &CaraDeEnchufe::huecos).conDefecto(), campo("pinzas", &CaraDeEnchufe::pinzas),
        campo("salientes", &CaraDeEnchufe::salientes), campo("agujeros", &CaraDeEnchufe::agujeros));
  }
};

// One plug type; its identity is `letra`.
struct TipoDeEnchufe {
  std::string letra{};  // a capital, as in the cards' plug lists
  std::string nombre{};
  std::string normas{};
  std::string voltaje{};  // display text
  bool tierra = false;
  std::optional<std::string> enEspana{};
  std::vector<std::string> fuentes{};
  CaraDeEnchufe clavija{};
  CaraDeEnchufe toma{};

  const std::string& id() const { return letra; }

  friend bool operator==(const TipoDeEnchufe&, const TipoDeEnchufe&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "tipoDeEnchufe", campo("letra", &TipoDeEnchufe::letra), campo("nombre", &TipoDeEnchufe::nombre),
        campo("normas", &TipoDeEnchufe::normas), campo("voltaje", &TipoDeEnchufe::voltaje),
        campo("tierra", &TipoDeEnchufe::tierra), campo("enEspana", &TipoDeEnchufe::enEspana),
        campo("fuentes", &TipoDeEnchufe::fuentes), campo("clavija", &TipoDeEnchufe::clavija),
        campo("toma", &TipoDeEnchufe::toma));
  }
};

struct Enchufes {
  // The whole resource, as decoded.
  struct Catalogo {
    std::string explicacion;
    std::vector<TipoDeEnchufe> tipos;

    friend bool operator==(const Catalogo&, const Catalogo&) = default;

    // The catalogue that `bytes` hold. Pure; throws FalloJSON for a document it refuses.
    static Catalogo decodificar(std::string_view bytes);

    static constexpr auto describir() {
      using plataforma::json::campo;
      return plataforma::json::registro("enchufes", campo("explicacion", &Catalogo::explicacion),
                                        campo("tipos", &Catalogo::tipos));
    }
  };

  // Every type, in file order.
  static const std::vector<TipoDeEnchufe>& todos();
  // The catalogue's general explanation.
  static const std::string& explicacion();
  // The first type whose `letra` equals `letra` upper-cased (full Unicode upper-casing, no
  // locale), or nullptr. The type lives as long as the program.
  static const TipoDeEnchufe* tipo(std::string_view letra);

  // The cards of Paises::todos() whose plug list holds `que` upper-cased, by `nombre` in
  // ordenDeNombres() under the current locale (stable: equal names keep registry order).
  static std::vector<Pais> paises(std::string_view que);
  // The same over `tarjetas`, in `orden`.
  static std::vector<Pais> paises(std::string_view que, const std::vector<Pais>& tarjetas,
                                  const plataforma::texto::Comparador& orden);

  // One Spanish sentence describing `cara`: "Clavija: " or, when `esToma`, "Toma de la pared: ",
  // then each pin (or, for a socket, each hole) in order, then the earth parts present, joined
  // by ", ", and a final ".". Never fails, whatever the numbers hold.
  static std::string descripcion(const CaraDeEnchufe& cara, bool esToma);

  // A length as descripcion() writes it: `v` rounded to two decimals (halves away from zero),
  // whole values without decimals, others in their shortest form that reads back, with a
  // decimal comma, and " mm": 4.0 gives "4 mm", 6.35 "6,35 mm", 1.234 "1,23 mm", -0.0 "0 mm".
  // A value too large to take to hundredths is written as it is.
  static std::string milimetros(double v);
};

}  // namespace sirel

template <>
struct std::hash<sirel::PiezaDeEnchufe> : plataforma::json::HashPorCampos<sirel::PiezaDeEnchufe> {};
template <>
struct std::hash<sirel::CaraDeEnchufe> : plataforma::json::HashPorCampos<sirel::CaraDeEnchufe> {};
template <>
struct std::hash<sirel::TipoDeEnchufe> : plataforma::json::HashPorCampos<sirel::TipoDeEnchufe> {};
