// The destinations of one trip: named lists of places, kept as one sealed JSON document
// "destinos.sirel" in the trip's folder. A plain value: the caller reads the file, changes the
// value through the operations below and writes it back whole; nothing here touches the file.
//
// The operations never throw. An id that names nothing, or a name that is empty once trimmed
// of white space and line breaks, leaves the value as it was and reports nothing. Lookups by id
// take the first match in list order; ids are meant to be unique but reading does not check.
//
// JSON, read all or nothing: one destination or place that does not decode (an unknown kind, a
// missing required key, a malformed UUID) fails the whole document with Fallo<ErrorJSON>.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

// One destination, identified by `id`; equality and hashing over all four fields.
struct Destino {
  plataforma::base::Uuid id;
  std::string nombre;
  std::vector<Sitio> sitios;                 // in the user's order, new ones last
  std::optional<std::string> compartidoPor;  // who sent it; absent for the user's own

  Destino() = default;
  Destino(plataforma::base::Uuid id_, std::string nombre_, std::vector<Sitio> sitios_,
          std::optional<std::string> compartidoPor_ = std::nullopt)
      : id(id_), nombre(std::move(nombre_)), sitios(std::move(sitios_)), compartidoPor(std::move(compartidoPor_)) {}

  // The plain mean of the latitudes and of the longitudes of the places whose position is
  // valid (no wrapping at ±180: 179 and -179 give 0); nothing when no place has one.
  std::optional<Coordenadas> centro() const;
  // The places of that kind, in stored order.
  std::vector<Sitio> sitiosDe(TipoDeSitio tipo) const;

  friend bool operator==(const Destino&, const Destino&) = default;

  // "id", "nombre" and "sitios" required ("sitios" may be empty); "compartidoPor" optional.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("destino", campo("id", &Destino::id), campo("nombre", &Destino::nombre),
                                      campo("sitios", &Destino::sitios),
                                      campo("compartidoPor", &Destino::compartidoPor));
  }
};

struct MisDestinos {
  static constexpr const char* kNombreDeFichero = "destinos.sirel";

  std::vector<Destino> destinos;  // in the user's order, new ones last

  // The sealed file `carpeta`/"destinos.sirel" under `cifrado`. Builds the value only.
  static FicheroCifrado<MisDestinos> fichero(const plataforma::ficheros::Ruta& carpeta, const Cifrado& cifrado);

  // The first destination with that id, or nothing.
  std::optional<Destino> destino(const plataforma::base::Uuid& id) const;

  // Appends a destination with a new random id, the trimmed name, no places and
  // `compartidoPor` as given (untrimmed), and gives its id; nothing, and no change, when the
  // name trims to nothing. Names need not be unique.
  std::optional<plataforma::base::Uuid> crearDestino(std::string_view nombre,
                                                     std::optional<std::string> compartidoPor = std::nullopt);
  // Gives the first destination with that id the trimmed name.
  void renombrar(const plataforma::base::Uuid& id, std::string_view nombre);
  // Removes every destination with that id; their places' photos are the photo store's to
  // clean up.
  void borrarDestino(const plataforma::base::Uuid& id);
  // A copy of `sitio` with its name trimmed, in place of the first place with its id in the
  // first destination with id `destino`, or last there when it has none. Nothing else of the
  // place is checked.
  void guardarSitio(const Sitio& sitio, const plataforma::base::Uuid& destino);
  // Removes every place with id `sitio` from the first destination with id `destino`.
  void borrarSitio(const plataforma::base::Uuid& sitio, const plataforma::base::Uuid& destino);
  // Moves the first place with id `sitio` of the first destination `de`, unchanged, to the end
  // of the first destination `a`. Nothing when `de` and `a` are equal, when either names no
  // destination or when `de` has no such place. `a` is not searched for the same id.
  void moverSitio(const plataforma::base::Uuid& sitio, const plataforma::base::Uuid& de, const plataforma::base::Uuid& a);

  friend bool operator==(const MisDestinos&, const MisDestinos&) = default;

  // {"destinos": [...]}, required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("destinos", campo("destinos", &MisDestinos::destinos));
  }

 private:
  Destino* buscar(const plataforma::base::Uuid& id);
};

}  // namespace sirel

template <>
struct std::hash<sirel::Destino> : plataforma::json::HashPorCampos<sirel::Destino> {};
