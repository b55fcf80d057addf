// The country card: the reference record the travel features show for a destination (its
// Spanish name, currency, emergency numbers, plugs and mains electricity, driving side, tipping
// custom, the Spanish consulate or embassy that serves travellers there) and, for each of those
// facts, the address of the page it was taken from. The built-in cards are in Paises.h.
//
// Plain values with equality and hashing over every field. JSON, read strictly: the keys are
// the field names; "codigo", "nombre", "moneda", "emergencias", "enchufes",
// "conduceFuenteOficial", "fuentes" and "electricidadFuenteOficial" are required, the other
// fields of a card optional (written only when present; a missing or null key reads as absent);
// in "emergencias" every key is optional, in "consulado" only "nombre" is required. A missing
// required key, a value of the wrong kind, an unknown "conduce" or a malformed "fuentes" fails
// with Fallo<ErrorJSON>, and with it whatever holds the card. Unknown keys are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

// The numbers to call. Texts, shown as written: "999 / 112", "1155 (policía turística)".
struct Emergencias {
  std::optional<std::string> general;
  std::optional<std::string> policia;
  std::optional<std::string> ambulancia;
  std::optional<std::string> bomberos;

  // The number to dial: `general`, else `policia`, else `ambulancia` (perhaps absent); never
  // `bomberos`. A present empty text is chosen like any other.
  std::optional<std::string> aMarcar() const;

  friend bool operator==(const Emergencias&, const Emergencias&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("emergencias", campo("general", &Emergencias::general),
                                      campo("policia", &Emergencias::policia),
                                      campo("ambulancia", &Emergencias::ambulancia),
                                      campo("bomberos", &Emergencias::bomberos));
  }
};

// The Spanish consulate, consular section or embassy that serves travellers in a country.
struct Consulado {
  // Each member initialised, so that rows may name only the fields they have.
  std::string nombre{};  // "Consulado General de España en París"
  std::optional<std::string> ciudad{};
  std::optional<std::string> direccion{};
  std::optional<std::string> telefono{};  // international form, "+" and the calling code
  std::optional<std::string> telefonoEmergenciaConsular{};  // for Spaniards in trouble
  std::optional<std::string> web{};

  // The office as a place of the travel notebook, or nothing when `direccion` is absent or
  // holds only spaces and tabs. The place's address is `direccion` without its leading and
  // trailing spaces and tabs (line breaks stay), followed by ", " and `ciudad` when there is a
  // city that the address does not already hold (compared with letter case ignored under
  // `locale`, accents counting: "Paris" does not hold "París"). Kind `otros`, a new random id
  // on each call, `nombre`, `telefono` and `web` as they are; every other field of the place
  // absent (the consular emergency line is not carried over). Any thread.
  std::optional<Sitio> comoSitio(std::string_view locale) const;
  // The same under the user's current locale.
  std::optional<Sitio> comoSitio() const;

  friend bool operator==(const Consulado&, const Consulado&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "consulado", campo("nombre", &Consulado::nombre), campo("ciudad", &Consulado::ciudad),
        campo("direccion", &Consulado::direccion), campo("telefono", &Consulado::telefono),
        campo("telefonoEmergenciaConsular", &Consulado::telefonoEmergenciaConsular), campo("web", &Consulado::web));
  }
};

// The side of the road traffic keeps to, coded as the case name.
enum class LadoDeConducir { izquierda, derecha };

inline constexpr auto kCasosDeLadoDeConducir = plataforma::json::casos<LadoDeConducir>(
    {{LadoDeConducir::izquierda, "izquierda"}, {LadoDeConducir::derecha, "derecha"}});
constexpr const auto& casosDe(LadoDeConducir) { return kCasosDeLadoDeConducir; }

// The card fields that carry a source, coded as the case name. The declared order is the
// order in which cards are walked for missing data and in which their sources are written.
// Frequency and the electricity remark share the source of plugs and voltage.
enum class CampoDePais { moneda, emergencias, enchufes, voltaje, conduce, propina, consulado };

inline constexpr auto kCasosDeCampoDePais =
    plataforma::json::casos<CampoDePais>({{CampoDePais::moneda, "moneda"},
                                          {CampoDePais::emergencias, "emergencias"},
                                          {CampoDePais::enchufes, "enchufes"},
                                          {CampoDePais::voltaje, "voltaje"},
                                          {CampoDePais::conduce, "conduce"},
                                          {CampoDePais::propina, "propina"},
                                          {CampoDePais::consulado, "consulado"}});
constexpr const auto& casosDe(CampoDePais) { return kCasosDeCampoDePais; }

inline constexpr auto kCamposDePais = kCasosDeCampoDePais.todos();

// For each field that has a source, the web address of the page its value was taken from.
//
// JSON: not an object but a flat list, each field's case name followed by its address
// ["moneda", "https://…", "conduce", "https://…"], written in the fields' declared order.
// Reading takes the pairs in any order and fails with valorNoValido for a list of odd length,
// an unknown or repeated name, and tipoEquivocado for a value that is not a list or an element
// that is not a text.
struct FuentesDePais {
  std::map<CampoDePais, std::string> direcciones;

  // The address for `campo`, created empty when there is none.
  std::string& operator[](CampoDePais campo) { return direcciones[campo]; }
  // The address for `campo`, or nothing.
  std::optional<std::string> de(CampoDePais campo) const;

  friend bool operator==(const FuentesDePais&, const FuentesDePais&) = default;
};

void aJson(plataforma::json::Json& j, const FuentesDePais& fuentes, const plataforma::json::Forma& forma);
void desdeJson(const plataforma::json::Json& j, FuentesDePais& fuentes, const plataforma::json::Forma& forma);

struct Pais {
  std::string codigo;  // ISO 3166-1 alpha-2, upper case: "FR"; the card's identity
  std::string nombre;  // in Spanish: "Francia"
  std::string moneda;  // ISO 4217: "EUR"
  Emergencias emergencias;
  std::vector<std::string> enchufes;  // plug type letters: "C", "F"
  std::optional<std::int64_t> voltaje;     // volts
  std::optional<std::int64_t> frecuencia;  // hertz
  std::optional<LadoDeConducir> conduce;
  bool conduceFuenteOficial = false;  // from a government or national tourism page
  std::optional<std::string> propina;  // the tipping custom, in Spanish
  std::optional<Consulado> consulado;
  FuentesDePais fuentes;
  bool electricidadFuenteOficial = false;
  std::optional<std::string> notaElectricidad;  // shown with plugs and voltage

  const std::string& id() const { return codigo; }

  // The fields with data: `moneda` when not empty, `emergencias` when one of its numbers is
  // present (an empty text counts), `enchufes` when the list is not empty, and `voltaje`,
  // `conduce`, `propina`, `consulado` when present.
  std::set<CampoDePais> camposRellenos() const;

  // The flag image's name: `codigo` in lower case ("fr").
  std::string bandera() const;

  // The country's name to show under the locale `idioma`: `enEspanol` when the locale's
  // language is Spanish (any region), else the locale's own name for the region `codigo`, or
  // `enEspanol` when the locale has none. Any thread.
  static std::string nombreAMostrar(std::string_view codigo, std::string_view enEspanol, std::string_view idioma);

  friend bool operator==(const Pais&, const Pais&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "pais", campo("codigo", &Pais::codigo), campo("nombre", &Pais::nombre), campo("moneda", &Pais::moneda),
        campo("emergencias", &Pais::emergencias), campo("enchufes", &Pais::enchufes),
        campo("voltaje", &Pais::voltaje), campo("frecuencia", &Pais::frecuencia), campo("conduce", &Pais::conduce),
        campo("conduceFuenteOficial", &Pais::conduceFuenteOficial), campo("propina", &Pais::propina),
        campo("consulado", &Pais::consulado), campo("fuentes", &Pais::fuentes),
        campo("electricidadFuenteOficial", &Pais::electricidadFuenteOficial),
        campo("notaElectricidad", &Pais::notaElectricidad));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::Emergencias> : plataforma::json::HashPorCampos<sirel::Emergencias> {};
template <>
struct std::hash<sirel::Consulado> : plataforma::json::HashPorCampos<sirel::Consulado> {};
// The number of sources, then each field and its address in the fields' order.
template <>
struct std::hash<sirel::FuentesDePais> {
  std::size_t operator()(const sirel::FuentesDePais& fuentes) const noexcept;
};
template <>
struct std::hash<sirel::Pais> : plataforma::json::HashPorCampos<sirel::Pais> {};
