// The user's recorded routes: one sealed file per route, "<ID>.sirel" (the id in upper case) in
// the folder "montana", each holding the route's JSON sealed with one 256-bit key kept in the
// key store as "montana" (made on first need, never written to a file).
//
// Nothing is cached: every call works on the disk and the key store as they stand. The store
// takes no lock; callers serialise calls on one folder (two first uses at once could each make
// a key, and the routes sealed with the losing one would no longer list).
#pragma once

#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Montana/Recorrido.h"

namespace sirel {

class AlmacenDeRecorridos {
 public:
  static constexpr const char* nombreDeLlave = "montana";

  // The store in `carpeta`/"montana", keyed from `llaves`, which must outlive it. Touches nothing.
  AlmacenDeRecorridos(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves);

  const plataforma::ficheros::Ruta& carpeta() const { return carpeta_; }

  // The key under "montana", made and saved first when there is none. Throws the key store's
  // error, or Fallo<ErrorCifrado> formatoDesconocido for a stored key that is not 32 bytes.
  Cifrado cifrado() const;

  // Every route that reads, the latest `inicio` first; equal starts keep the order of their file
  // names. Without the folder: nothing, and the key store is not touched. A file that vanishes,
  // cannot be read, does not open with the key or does not decode is left out; names that are
  // not "<UUID>.sirel" are ignored. Throws the key store's and the cipher's errors and
  // Fallo<ErrorDeFichero> when the folder cannot be listed.
  std::vector<Recorrido> lista() const;

  // Replaces the route's file whole (an atomic write: on failure the previous file stays),
  // creating the folder first. A route that does not encode (a non-finite number) throws
  // Fallo<ErrorJSON> and writes nothing; the file system's, the key store's and the cipher's
  // errors pass as they come.
  void guardar(const Recorrido& recorrido) const;

  // Removes the route's file; none is no error. The folder and the key stay. Throws the file
  // system's error from the removal.
  void borrar(const plataforma::base::Uuid& id) const;

 private:
  plataforma::ficheros::Ruta rutaDe(const plataforma::base::Uuid& id) const;

  plataforma::ficheros::Ruta carpeta_;
  AlmacenDeLlaves* llaves_;
};

}  // namespace sirel
