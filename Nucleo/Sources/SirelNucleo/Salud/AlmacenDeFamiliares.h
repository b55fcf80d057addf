// The store of family contacts: one list of Familiar sealed in the folder "familiares" under
// one 256-bit key kept in the key store as "familiares" (made on the first operation, never
// written to a file, never removed). The file, "lista.sirel", is the JSON array of the
// contacts, sealed and replaced by atomic writes, so a failed write leaves the previous list
// whole; an absent file reads as the empty list.
//
// The list is given in display order: emergency contacts first, then by full name under the
// store's name order (by default the process's locale, tertiary strength, numeric: letter
// case decides only between names that differ in nothing else, "9" sorts before "10");
// contacts that compare the same keep their stored order.
//
// Every failure reaches the caller as it comes and stops the operation there: the key store's,
// Fallo<ErrorCifrado> (formatoDesconocido for a stored key that is not 32 bytes or a file
// without the sealed header, noSeAbre for another key or a damaged file), Fallo<ErrorDeFichero>
// from the file system and Fallo<ErrorJSON> for a list in which one contact lacks a key or holds
// a value of another kind (nothing is then written). Nothing is repaired.
//
// No state besides the folder, the key store and the name order; no lock: each change reads
// the whole list and writes it back, so of two writers at once the later one wins.
#pragma once

#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/texto/Comparador.h"
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Salud/Familiar.h"

namespace sirel {

class AlmacenDeFamiliares {
 public:
  static constexpr const char* nombreDeLlave = "familiares";
  // How names are compared: case below accents below letters, runs of digits by value.
  static constexpr plataforma::texto::OpcionesDeOrden ordenDeNombres{plataforma::texto::Fuerza::terciaria, true};

  // The store in `carpeta`/"familiares", keyed from `llaves`, which must outlive it, listing
  // names in the order of `orden` (the process's locale when not given). Touches nothing.
  AlmacenDeFamiliares(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves);
  AlmacenDeFamiliares(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves,
                      plataforma::texto::Comparador orden);

  const plataforma::ficheros::Ruta& carpeta() const { return carpeta_; }

  // The store's sealed file, "lista.sirel" in the folder, with the key under "familiares"
  // made and saved first when there is none.
  FicheroCifrado<std::vector<Familiar>> indice() const;

  // Every contact, in display order. Leaves a key behind on a new store; creates no file.
  std::vector<Familiar> lista() const;
  // Writes the list in display order without any contact of the same `id`, then `familiar`
  // last. Creates the folder when missing.
  void guardar(const Familiar& familiar) const;
  // Writes the list in display order without any contact of that `id`; also when there is
  // none, and on a new store (which is then left with a key and a file of the empty list).
  void borrar(const plataforma::base::Uuid& id) const;

  // Sorts `lista` into display order under `orden`, stably.
  static void ordenar(std::vector<Familiar>& lista, const plataforma::texto::Comparador& orden);

 private:
  std::vector<Familiar> enOrden(const FicheroCifrado<std::vector<Familiar>>& fichero) const;

  plataforma::ficheros::Ruta carpeta_;
  AlmacenDeLlaves* llaves_;
  plataforma::texto::Comparador orden_;
};

}  // namespace sirel
