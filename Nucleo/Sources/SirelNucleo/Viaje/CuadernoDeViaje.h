// The travel notebook of one trip: its world-clock cities, the pre-departure checklist, the
// expenses, the trip's country and who set it, the converter's currency pair, the positions
// already proposed for a clock, the departure city and the on-screen signs. Kept as one sealed
// JSON document "cuaderno.sirel" in the trip's folder; a plain value that the caller reads,
// changes and writes back whole (the last write wins). Nothing here touches the file.
//
// The operations never throw: input that does not qualify (a blank task, an id that names
// nothing) leaves the notebook as it was.
//
// JSON, read strictly and as a whole: "ciudades", "antesDeSalir" and "gastos" are required;
// the six optional fields are written only when present, and a missing or null key reads as
// absent. An element of any list that does not read as its record, or an optional value of the
// wrong shape, fails the whole notebook with Fallo<ErrorJSON>. `pais` is read as stored, in
// whatever case; instants are seconds since 2001-01-01, ids upper-case UUID text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Viaje/Cartel.h"
#include "SirelNucleo/Viaje/CiudadDelReloj.h"
#include "SirelNucleo/Viaje/Gasto.h"
#include "SirelNucleo/Viaje/ParejaDeMonedas.h"
#include "SirelNucleo/Viaje/PuestoPor.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

// One task of the pre-departure checklist, identified by `id`; built from every field as given.
struct TareaAntesDeSalir {
  plataforma::base::Uuid id;
  std::string texto;
  bool hecha = false;

  friend bool operator==(const TareaAntesDeSalir&, const TareaAntesDeSalir&) = default;

  // All three keys required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("tarea", campo("id", &TareaAntesDeSalir::id),
                                      campo("texto", &TareaAntesDeSalir::texto),
                                      campo("hecha", &TareaAntesDeSalir::hecha));
  }
};

// The euro total of a notebook's expenses.
struct TotalEnEuros {
  plataforma::decimal::Decimal euros;  // the sum of every expense that converts, not rounded again
  std::vector<Gasto> sinCambio;        // the expenses that do not, in list order
  friend bool operator==(const TotalEnEuros&, const TotalEnEuros&) = default;
};

class CuadernoDeViaje {
 public:
  static constexpr const char* kNombreDeFichero = "cuaderno.sirel";

  std::vector<CiudadDelReloj> ciudades;         // in the order they were added
  std::vector<TareaAntesDeSalir> antesDeSalir;  // in the order they were added
  std::vector<Gasto> gastos;
  std::optional<ParejaDeMonedas> pareja;
  // How `pais` was set: proposed from the trip, or from the device's location; absent when the
  // user chose it or there is no country.
  std::optional<PuestoPor> paisPuestoPor;
  // Positions for which a clock city was already proposed.
  std::optional<std::vector<Coordenadas>> relojesPropuestos;
  // The reference city of the hour differences under the clocks.
  std::optional<CiudadDelReloj> partida;
  std::optional<std::vector<Cartel>> carteles;  // absent: none

  // Three empty lists, every optional field absent.
  CuadernoDeViaje() = default;

  // The sealed file `carpeta`/"cuaderno.sirel" under `cifrado`. Builds the value only.
  static FicheroCifrado<CuadernoDeViaje> fichero(const plataforma::ficheros::Ruta& carpeta, const Cifrado& cifrado);

  // The trip's country, an ISO 3166 alpha-2 code.
  const std::optional<std::string>& pais() const { return pais_; }
  // Sets the country, upper-cased by the Unicode rules without a locale ("fr" gives "FR").
  void ponerPais(std::optional<std::string_view> pais);

  // Sets the country (upper-cased) and who set it; with no country, both become absent
  // whatever `por` says.
  void elegirPais(std::optional<std::string_view> pais, std::optional<PuestoPor> por);
  // Appends the city unless one with a canonically equal `nombre` and `zona` is already there
  // (case and accents count; id, position and `puestaSola` do not).
  void anadirCiudad(const CiudadDelReloj& ciudad);
  // Removes every city with that id; `partida` is left as it is.
  void borrarCiudad(const plataforma::base::Uuid& id);
  // Appends a task not done, with a new random id and the text trimmed of white space and line
  // breaks; nothing when that leaves it empty. Duplicates are allowed.
  void anadirTarea(std::string_view texto);
  // Turns round `hecha` of the first task with that id.
  void marcar(const plataforma::base::Uuid& id);
  // Removes every task with that id.
  void borrarTarea(const plataforma::base::Uuid& id);

  // The number of tasks not done.
  std::int64_t pendientes() const;

  // Replaces the first expense with the same id, in its place, by `gasto` as given (its
  // `concepto` untrimmed), or appends it. Ignored when `concepto` trimmed of white space and
  // line breaks is empty, when `cantidad` is not above zero, and when cantidadAdmitida refuses
  // it (a notebook holding it would not read back).
  void guardarGasto(const Gasto& gasto);
  // Removes every expense with that id; a receipt photo it names is left alone.
  void borrarGasto(const plataforma::base::Uuid& id);
  // Every expense's Gasto::enEuros(con), in list order: the present ones summed, exactly, the
  // others returned apart. Euro expenses count even without rates. Never throws.
  TotalEnEuros totalEnEuros(const std::optional<CambiosDelDia>& con) const;

  // `carteles`, or none when absent.
  std::vector<Cartel> listaDeCarteles() const;
  // Stores a copy of `cartel` with `texto` trimmed of white space and line breaks, and
  // `traduccion` trimmed too (absent when that leaves it empty): in place of the first sign
  // with the same id, else at the end; `carteles` is present from then on. Size and speed are
  // stored as they come. A copy that is Cartel::vacio changes nothing at all.
  void guardarCartel(const Cartel& cartel);
  // Removes every sign with that id; `carteles` is present from then on, empty perhaps.
  void borrarCartel(const plataforma::base::Uuid& id);

  friend bool operator==(const CuadernoDeViaje&, const CuadernoDeViaje&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    using C = CuadernoDeViaje;
    return plataforma::json::registro(
        "cuaderno", campo("ciudades", &C::ciudades), campo("antesDeSalir", &C::antesDeSalir),
        campo("gastos", &C::gastos), campo("pais", &C::pais_), campo("pareja", &C::pareja),
        campo("paisPuestoPor", &C::paisPuestoPor), campo("relojesPropuestos", &C::relojesPropuestos),
        campo("partida", &C::partida), campo("carteles", &C::carteles));
  }

 private:
  std::optional<std::string> pais_;  // upper-cased whenever it is set, not when it is read
};

}  // namespace sirel

template <>
struct std::hash<sirel::TareaAntesDeSalir> : plataforma::json::HashPorCampos<sirel::TareaAntesDeSalir> {};
