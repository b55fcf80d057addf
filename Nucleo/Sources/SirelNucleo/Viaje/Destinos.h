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
#include <variant>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

struct Candidato;
struct FicheroDeDestino;
struct Reserva;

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

// How a received destination is stored (MisDestinos::importar). Equal when the same case holds
// equal values.
struct ComoGuardar {
  // Merge the received places into this destination of the user's.
  struct EnMiDestino {
    plataforma::base::Uuid destino;
    friend bool operator==(const EnMiDestino&, const EnMiDestino&) = default;
  };
  // A new destination of the user's own under this name or, when absent or blank, the
  // received one's.
  struct EnDestinoNuevo {
    std::optional<std::string> nombre;
    friend bool operator==(const EnDestinoNuevo&, const EnDestinoNuevo&) = default;
  };
  // The received destination as it came, under its own id, marked with its sender.
  struct TalCual {
    friend bool operator==(const TalCual&, const TalCual&) = default;
  };

  std::variant<EnMiDestino, EnDestinoNuevo, TalCual> caso;

  static ComoGuardar enMiDestino(const plataforma::base::Uuid& destino) { return {EnMiDestino{destino}}; }
  static ComoGuardar enDestinoNuevo(std::optional<std::string> nombre = std::nullopt) {
    return {EnDestinoNuevo{std::move(nombre)}};
  }
  static ComoGuardar talCual() { return {TalCual{}}; }

  friend bool operator==(const ComoGuardar&, const ComoGuardar&) = default;
};

// Where a found place is kept, and the place.
struct SitioGuardado {
  plataforma::base::Uuid destino;
  Sitio sitio;

  friend bool operator==(const SitioGuardado&, const SitioGuardado&) = default;
};

struct MisDestinos {
  static constexpr const char* kNombreDeFichero = "destinos.sirel";
  // The destination of places found with neither city nor country, looked up for translation
  // in the core's texts.
  static constexpr const char* kMisSitios = "Mis sitios";
  // The sender of a received destination that names none usable; never translated.
  static constexpr const char* kAlguien = "Alguien";
  // The longest sender text kept, in user-perceived characters.
  static constexpr std::size_t kLargoDeQuien = 60;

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

  // --- Places found by the map search and destinations received from others -------------------
  //
  // Both ask, place by place, whether a place is already there (MismoSitio.h: the same id, or
  // the same kind and name at nearly the same spot); the first such place in list order is
  // taken. Nothing is removed or reordered.

  // Saves the candidate's new place (Candidato::sitio) unless the same place is saved in any
  // destination already; then that one and its destination are given back, and nothing
  // changes. Otherwise the place goes last into the destination `en` names or, when it names
  // none, into the first destination named like the candidate's city, else like its country
  // (folded, untrimmed), else a new one under the first of the two not blank, else "Mis
  // sitios". A candidate whose name is blank gives nothing and changes nothing.
  std::optional<SitioGuardado> guardarEncontrado(const Candidato& candidato,
                                                 const std::optional<plataforma::base::Uuid>& en = std::nullopt);

  // Stores a received destination's places as `como` says and gives the id of the destination
  // that took them: EnMiDestino merges them into that destination (nothing when it names
  // none); EnDestinoNuevo creates one, with a fresh id and no sender, under the given name,
  // else the received one (nothing when both are blank); TalCual keeps the received id and,
  // when the destination is new, its name as received with the sender (quien) as
  // compartidoPor; when it is there, a received one's sender is replaced and the user's own
  // stays without one.
  std::optional<plataforma::base::Uuid> importar(const FicheroDeDestino& fichero, const ComoGuardar& como);

  // Merges `sitios`, in order, into the first destination with id `destino`: each completes
  // (Sitio::completar) the first place there that is the same place, counting those merged
  // before it, or is saved last as guardarSitio saves it. Nothing when no destination has the
  // id.
  void juntar(const std::vector<Sitio>& sitios, const plataforma::base::Uuid& destino);

  // The sender text of a received destination: `enviadoPor` trimmed of white space and line
  // breaks, cut to its first kLargoDeQuien user-perceived characters; "Alguien" when that is
  // empty or nothing is given.
  static std::string quien(const std::optional<std::string>& enviadoPor);

  // --- Bookings among the places -----------------------------------------------------------
  // A booking stands under a destination as its place (Reserva::comoSitio), which keeps the
  // booking's id; it stands under one destination at most. None of these throws.

  // A place counts as near a position when it lies less than this, on the arc-sine
  // great-circle distance; a NaN distance is never near.
  static constexpr double kRadioCercano = 50'000.0;  // metres
  static constexpr bool cerca(double metros) { return metros < kRadioCercano; }

  // True when a place of any destination has that id.
  bool tiene(const plataforma::base::Uuid& reserva) const;
  // The id of the first destination, in list order, with a place near `a` (places without a
  // position skipped; neither position is checked for validity), or nothing. The first one
  // wins, not the nearest.
  std::optional<plataforma::base::Uuid> destinoCercano(const Coordenadas& a) const;
  // Files `reserva` under the first destination whose name has the comparison form
  // (formaDeComparacion) of `aDestino` trimmed, creating one with the trimmed name when none
  // has, and gives that destination's id. Its place is taken out of every other destination
  // and put in place of one with its id in the target, or last there. The plan day, visited
  // flag, photos, web address, hours and note that the user gave the place it replaces (or,
  // failing that, the first one taken out) stay with it. Nothing, and no change, when the name
  // or the booking's title trims to nothing.
  std::optional<plataforma::base::Uuid> anadir(const Reserva& reserva, std::string_view aDestino);
  // Files a booking not yet among the places, with a valid position, under the name of the
  // destination near it (destinoCercano, then anadir by that name), and gives that name.
  // Nothing, and no change, when it is already filed, has no valid position, nothing is near,
  // or nothing was filed (a blank destination name or booking title).
  std::optional<std::string> ponerEnSuDestino(const Reserva& reserva);

  friend bool operator==(const MisDestinos&, const MisDestinos&) = default;

  // {"destinos": [...]}, required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("destinos", campo("destinos", &MisDestinos::destinos));
  }

 private:
  Destino* buscar(const plataforma::base::Uuid& id);
  // A copy of `sitio` with its name trimmed, last in `destino`; false, and nothing, when the
  // name trims to nothing.
  static bool anadirSitio(Destino& destino, const Sitio& sitio);
  // The destination for a candidate not saved yet, by its city or country; may create one.
  plataforma::base::Uuid destinoDe(const Candidato& candidato);
};

}  // namespace sirel

template <>
struct std::hash<sirel::Destino> : plataforma::json::HashPorCampos<sirel::Destino> {};
