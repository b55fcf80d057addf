// Spain's embassies and consulates in each country: addresses, phones and web pages, per
// country code, and one date text for the whole data.
//
// The catalogue is the resource "embajadas" (Viaje/Recursos/embajadas.json), decoded once, on
// the first use of de() or fecha(), under the language's one-time initialisation; afterwards it
// is read-only and any thread may read it. A resource that is missing or does not decode stops
// the program, without a message.
//
// JSON: keys are the field names, read strictly (a required key missing, a value of the wrong
// kind or a "tipo" other than "embajada" and "consulado" fails with Fallo<ErrorJSON>; unknown
// keys are ignored; null counts as absent; absent optionals are not written).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/json/Json.h"
#include "Plataforma/texto/Comparador.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

// One embassy or consulate; its identity is `nombre`.
struct Representacion {
  enum class Tipo { embajada, consulado };

  Tipo tipo = Tipo::embajada;
  std::string nombre{};
  std::optional<std::string> ciudad{};
  std::optional<std::string> direccion{};
  std::optional<std::string> telefono{};    // international form, "+" and the calling code
  std::optional<std::string> emergencia{};  // the emergency phone
  std::optional<std::string> correo{};
  std::optional<std::string> web{};
  std::string fuente{};

  const std::string& id() const { return nombre; }

  // The place that Consulado::comoSitio gives for an office with this `nombre`, `ciudad`,
  // `direccion`, `telefono` and `web` (no emergency phone; `correo` is not carried): nothing
  // when the address is absent or only spaces and tabs. A new random id on each call.
  std::optional<Sitio> comoSitio(std::string_view locale) const;
  // The same under the user's current locale.
  std::optional<Sitio> comoSitio() const;

  friend bool operator==(const Representacion&, const Representacion&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "representacion", campo("tipo", &Representacion::tipo), campo("nombre", &Representacion::nombre),
        campo("ciudad", &Representacion::ciudad), campo("direccion", &Representacion::direccion),
        campo("telefono", &Representacion::telefono), campo("emergencia", &Representacion::emergencia),
        campo("correo", &Representacion::correo), campo("web", &Representacion::web),
        campo("fuente", &Representacion::fuente));
  }
};

inline constexpr auto kCasosDeTipoDeRepresentacion = plataforma::json::casos<Representacion::Tipo>(
    {{Representacion::Tipo::embajada, "embajada"}, {Representacion::Tipo::consulado, "consulado"}});
constexpr const auto& casosDe(Representacion::Tipo) { return kCasosDeTipoDeRepresentacion; }

struct Embajadas {
  // The whole resource, as decoded.
  struct Fichero {
    std::string fecha;
    std::map<std::string, std::vector<Representacion>> paises;  // by country code, file order within

    friend bool operator==(const Fichero&, const Fichero&) = default;

    // The catalogue that `bytes` hold. Pure; throws FalloJSON for a document it refuses.
    static Fichero decodificar(std::string_view bytes);

    static constexpr auto describir() {
      using plataforma::json::campo;
      return plataforma::json::registro("embajadas", campo("fecha", &Fichero::fecha),
                                        campo("paises", &Fichero::paises));
    }
  };

  // The offices stored under exactly `codigo` (no change of case; nothing for a code the file
  // does not hold), in ordenar()'s order under the current locale.
  static std::vector<Representacion> de(std::string_view codigo);
  // The file's date text, as written.
  static const std::string& fecha();
  // The page of Spain's national tourism portal that lists the foreign embassies in Spain.
  static std::string extranjerasEnEspana();

  // Sorts `lista` stably: embassies before consulates, then by `ciudad` in `orden` (an absent
  // city as empty text, so before any named one); equal keys keep their order.
  static void ordenar(std::vector<Representacion>& lista, const plataforma::texto::Comparador& orden);
};

}  // namespace sirel

template <>
struct std::hash<sirel::Representacion> : plataforma::json::HashPorCampos<sirel::Representacion> {};
