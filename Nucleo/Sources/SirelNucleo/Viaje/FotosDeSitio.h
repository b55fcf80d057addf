// The photos of saved places: one sealed ".foto" file per photo in "fotos-sitios", keyed under
// "fotosSitio". There is no list: a place names its photos by id in `Sitio::fotos`, and a photo
// goes away only when a cleaning finds no place naming it.
#pragma once

#include <optional>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "SirelNucleo/Viaje/AlmacenSellado.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

class AlmacenDeFotosDeSitio {
 public:
  static constexpr const char* nombreDeLlave = "fotosSitio";

  // The store in `carpeta`/"fotos-sitios"; `llaves` must outlive it. Touches nothing.
  AlmacenDeFotosDeSitio(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves);

  const plataforma::ficheros::Ruta& carpeta() const { return almacen_.carpeta(); }
  Cifrado cifrado() const { return almacen_.cifrado(); }

  // Seals the photo under a new id and gives the id, for the caller to add to its place. The
  // same bytes saved twice make two files. On failure no id is given; the folder, made first,
  // stays.
  plataforma::base::Uuid guardar(VistaDeBytes foto) const;
  // The opened photo, or nothing when there is no file for the id (the key store is not asked
  // then). A file that is there and does not open throws.
  std::optional<Bytes> datos(const plataforma::base::Uuid& id) const;
  // Removes every ".foto" file of the folder that none of `sitios` names (names compared
  // exactly, upper-case id and extension). The caller passes EVERY place whose photos must
  // survive, those of the whole trip: a photo of a place left out is deleted for good. Other
  // files are never touched; a folder that cannot be listed (or does not exist) is left alone
  // without an error; the first removal that fails is thrown, what went before stays removed.
  void limpiar(const std::vector<Sitio>& dejando) const;

 private:
  AlmacenSellado almacen_;
};

}  // namespace sirel
