// The user's trips: the trips index "viajes.sirel" (which trips there are, which one is open,
// which are finished) and the two folders of each trip, one below the synchronised base folder
// and one below the device-only one. The root trip keeps its files in the base folders
// themselves; every other trip under "viajes/<ID>" in each. Paths are made only from fixed
// names and the trip's id as a UUID, never from a name the user gave.
//
// The index is a value the caller owns: it reads it with lista(), changes it (opens another
// trip, renames one, marks one finished) and writes it back with guardar(); nuevo() and
// borrar() change the caller's value and write it themselves. No locks are taken; callers do
// not share one index between threads.
//
// JSON of an entry: "id" (upper-case UUID), "nombre", "creado" (seconds since 2001),
// "terminado" and "enLaRaiz", all five always written; the last two read as false when missing.
// The index: "viajes" (required) and "abierto" (left out when absent). Read all or nothing: one
// entry that does not decode fails the whole index with Fallo<ErrorJSON>.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Datos/Cifrado.h"

namespace sirel {

// One trip of the index. Equality and hashing over all five fields.
struct ViajeGuardado {
  plataforma::base::Uuid id;
  std::string nombre;
  plataforma::tiempo::Fecha creado;  // orders the trip lists
  bool terminado = false;            // a past trip
  bool enLaRaiz = false;             // its files lie directly in the base folders

  friend bool operator==(const ViajeGuardado&, const ViajeGuardado&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("viaje", campo("id", &ViajeGuardado::id),
                                      campo("nombre", &ViajeGuardado::nombre),
                                      campo("creado", &ViajeGuardado::creado),
                                      campo("terminado", &ViajeGuardado::terminado).conDefecto(),
                                      campo("enLaRaiz", &ViajeGuardado::enLaRaiz).conDefecto());
  }
};

// The trips index, as stored: nothing is repaired on reading (an empty list, an `abierto`
// that names no trip stay as they are).
struct MisViajes {
  std::vector<ViajeGuardado> viajes;  // stored order, new trips last
  std::optional<plataforma::base::Uuid> abierto;

  // The first trip whose id is `abierto`; when it names none (or is absent), the first trip;
  // nothing for an empty list.
  std::optional<ViajeGuardado> elAbierto() const;
  // The trips not finished, or finished, newest `creado` first; equal instants keep their
  // stored order.
  std::vector<ViajeGuardado> enCurso() const;
  std::vector<ViajeGuardado> pasados() const;

  friend bool operator==(const MisViajes&, const MisViajes&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("viajes", campo("viajes", &MisViajes::viajes),
                                      campo("abierto", &MisViajes::abierto));
  }
};

// Where the trips lie and the store of their index. Built member by member: both folders and
// the sealer are the caller's.
struct CarpetasDeViajes {
  static constexpr const char* kIndice = "viajes.sirel";
  static constexpr const char* kViajes = "viajes";
  // What a trip owns in its synchronised folder, and in its device folder, in this order.
  static constexpr std::array<const char*, 5> delViaje{"viaje.sirel", "destinos.sirel", "cuaderno.sirel", "tiques",
                                                       "carteles"};
  static constexpr std::array<const char*, 3> delAparato{"diario", "fotos-sitios", "planos"};

  plataforma::ficheros::Ruta base;     // synchronised: the index and every trip's synchronised files
  plataforma::ficheros::Ruta aparato;  // this device only
  Cifrado cifrado;                     // seals the index

  // The trip's synchronised folder: `base` itself for the root trip, else
  // `base`/"viajes"/<ID> with the id in upper-case canonical text. Touches nothing.
  plataforma::ficheros::Ruta carpeta(const ViajeGuardado& viaje) const;
  // The same below `aparato`.
  plataforma::ficheros::Ruta carpetaDelAparato(const ViajeGuardado& viaje) const;

  // The index as stored. Without an index file, makes one holding a root trip (a new id,
  // `nombreDeAntes` as its name untouched, created `ahora`, open) and writes it first. An index
  // that cannot be read, opened or decoded throws (Fallo<ErrorDeFichero>, <ErrorCifrado>,
  // <ErrorJSON>): it is never taken for a missing one. A root trip that cannot be written
  // throws, and nothing is returned.
  MisViajes lista(std::string_view nombreDeAntes, plataforma::tiempo::Fecha ahora) const;
  // Writes `indice` as the sealed index, atomically, creating `base` and the folders above
  // it. On failure the old file (or none) stays. Throws Fallo<ErrorDeFichero>. Then removes
  // the trip folders below `base`/"viajes" that no trip of `indice` names and that are empty
  // (what a new trip killed before its index leaves); one holding anything stays.
  void guardar(const MisViajes& indice) const;
  // A new trip named `nombre` trimmed of white space and line breaks (the core's "Viaje nuevo"
  // when that leaves nothing), created `ahora`, with its synchronised folder made (the device
  // folder is left to the stores that use it); appended to `indice` and opened there, then the
  // index is written. A folder that cannot be made throws before `indice` changes; a failed
  // write throws with `indice` already changed.
  ViajeGuardado nuevo(std::string_view nombre, MisViajes& indice, plataforma::tiempo::Fecha ahora) const;
  // Removes what the trip `id` owns, drops it from `indice` and writes the index. The root
  // trip owns the eight names of delViaje in `base` and delAparato in `aparato`; another trip
  // its two folders, each whole. What is missing is skipped; links are removed, never followed.
  // An id not in the index removes and writes nothing. The first removal that fails throws
  // (Fallo<ErrorDeFichero>): what went before stays removed, `indice` is unchanged and nothing
  // is written, so calling again finishes the work, also after a process killed part way. A
  // failed write of the index throws with `indice` already changed. If the trip was open, the
  // newest trip in progress is opened, else the first one left, else none.
  void borrar(const plataforma::base::Uuid& id, MisViajes& indice) const;
};

}  // namespace sirel

template <>
struct std::hash<sirel::ViajeGuardado> : plataforma::json::HashPorCampos<sirel::ViajeGuardado> {};
