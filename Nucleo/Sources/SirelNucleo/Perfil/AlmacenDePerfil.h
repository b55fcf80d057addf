// The profile store: the user's MiPerfil and one profile photo, each sealed in its own file in
// the folder "perfil", under one 256-bit key kept in the key store as "perfil" (created on first
// use, never written to a file, never removed by the store).
//
// Files: "perfil.sirel" (the profile's JSON, sealed) and "foto.foto" (the photo's bytes as given,
// sealed with the same key). Both are replaced by atomic writes, so a failed write leaves the
// previous file as it was.
//
// Every failure reaches the caller as it comes: the key store's, Fallo<ErrorCifrado>
// (formatoDesconocido for a stored key that is not 32 bytes or a file without the sealed header,
// noSeAbre for a wrong key or a damaged file), Fallo<ErrorDeFichero> from the file system and
// Fallo<ErrorJSON> for a profile document that does not decode. Nothing is repaired or replaced.
// The store keeps no state between calls and takes no lock.
#pragma once

#include <optional>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Perfil/MiPerfil.h"

namespace sirel {

class AlmacenDePerfil {
 public:
  static constexpr const char* nombreDeLlave = "perfil";

  // The store in `carpeta`/"perfil", keyed from `llaves`, which must outlive it. Touches nothing.
  AlmacenDePerfil(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves);

  const plataforma::ficheros::Ruta& carpeta() const { return carpeta_; }

  // The store's cipher: the key under "perfil", made and saved first when there is none.
  Cifrado cifrado() const;

  // The stored profile, or MiPerfil{} when none is stored. Gets the cipher first, so the first
  // read of a new store leaves a key behind; it never creates a file.
  MiPerfil leer() const;
  // Replaces the stored profile, creating the folder when missing.
  void guardar(const MiPerfil& perfil) const;

  // The stored photo's bytes, or nothing when there is none (the key store is then not read).
  std::optional<Bytes> foto() const;
  // Stores the photo's bytes unchanged, whatever they are; given nothing, removes the photo
  // (without touching the key store; no photo is no error).
  void guardarFoto(const std::optional<Bytes>& foto) const;

  // Removes the profile file, then the photo; the key and the folder stay. When the first
  // removal fails, the photo is left.
  void borrarTodo() const;

 private:
  plataforma::ficheros::Ruta rutaDelPerfil() const;
  plataforma::ficheros::Ruta rutaDeLaFoto() const;

  plataforma::ficheros::Ruta carpeta_;
  AlmacenDeLlaves* llaves_;
};

}  // namespace sirel
