// The practice store: the device's one learner profile, sealed in "practica.sirel" in the
// folder "practica", under a 256-bit key kept in the key store as "practica".
//
// What a read gives when something is missing tells a new installation from a profile that has
// lost its file or its key: neither there gives the open PerfilDePractica{}; only one of them
// there gives PerfilDePractica::restrictivo(), so that a learner's band cannot be undone by
// removing one of the two.
//
// Every failure reaches the caller unchanged: the key store's, Fallo<ErrorCifrado>
// (formatoDesconocido for a key that is not 32 bytes or a file without the sealed header,
// noSeAbre for a box that does not open), Fallo<ErrorDeFichero> and Fallo<ErrorJSON>. A file that
// exists but cannot be read, opened or decoded is an error, never a default. Writes are atomic:
// a failed save leaves the previous file. The store keeps no state between calls.
//
// Writers of the file, in this process or another, take turns on its lock (Cerrojo, in
// exclusive access; readers in shared access), so a change made with `cambiar` is never lost to
// one made at the same moment; FalloDeCoordinacion when the lock cannot be taken.
#pragma once

#include <functional>

#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Practicar/PerfilDePractica.h"

namespace sirel {

class AlmacenDePractica {
 public:
  static constexpr const char* nombreDeLlave = "practica";

  // The store in `carpeta`/"practica", keyed from `llaves`, which must outlive it. Touches nothing.
  AlmacenDePractica(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves);

  const plataforma::ficheros::Ruta& carpeta() const { return carpeta_; }

  // The stored profile, or by what is there: no key and no file, PerfilDePractica{}; no key
  // beside a file, a key without a file, or a file gone between the two looks,
  // PerfilDePractica::restrictivo(). Never creates a key or a file.
  PerfilDePractica leer() const;
  // Replaces the stored profile; the first save creates the key, and the folder when missing.
  void guardar(const PerfilDePractica& perfil) const;
  // Reads the profile as `leer` does, lets `cambio` change it and saves it as `guardar` does,
  // holding off every other writer from the read to the write: two processes adding minutes at
  // once keep all of them. Gives the profile saved. When `cambio` or the read throws, nothing
  // is saved and the failure passes.
  PerfilDePractica cambiar(const std::function<void(PerfilDePractica&)>& cambio) const;
  // Removes the file, then the key; an empty store is no error. When the file cannot be
  // removed, the key stays. Afterwards leer() gives PerfilDePractica{}.
  void borrarTodo() const;

 private:
  plataforma::ficheros::Ruta fichero() const;
  Cifrado cifrado() const;
  PerfilDePractica leerSinCerrojo() const;

  plataforma::ficheros::Ruta carpeta_;
  AlmacenDeLlaves* llaves_;
};

}  // namespace sirel
