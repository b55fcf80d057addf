// The photos of receipts: one sealed file per receipt in a folder the caller chooses, named
// with the receipt's UUID ("<UPPER-CASE UUID>.sirel") and holding Cifrado::cerrar of the
// photo's bytes, which are stored as given and never inspected. No index: a receipt exists
// exactly when its file does.
//
// Failures reach the caller as they come: Fallo<ErrorDeFichero> from the file system and
// Fallo<ErrorCifrado> from the cipher (formatoDesconocido for a file without the sealed header,
// noSeAbre for one that does not open under this key). A save that fails leaves the earlier
// photo of the receipt as it was and never half a file. No lock: two saves of one receipt at
// once leave one of the two photos whole. Any thread.
#pragma once

#include <optional>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/Cifrado.h"

namespace sirel {

struct FotosDeTiques {
  plataforma::ficheros::Ruta carpeta;
  Cifrado cifrado;

  // Seals `foto` and replaces the receipt's file with it atomically, creating the folder and
  // its parents first.
  void guardar(VistaDeBytes foto, const plataforma::base::Uuid& id) const;
  // The photo's bytes, or nothing when the receipt has no file.
  std::optional<Bytes> leer(const plataforma::base::Uuid& id) const;
  // Removes the receipt's file; every failure, a missing file included, is ignored.
  void borrar(const plataforma::base::Uuid& id) const noexcept;

  // `carpeta` / "<UUID>.sirel".
  plataforma::ficheros::Ruta fichero(const plataforma::base::Uuid& id) const;
};

}  // namespace sirel
