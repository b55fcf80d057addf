// The common mechanics of the sealed record-and-photo stores (documents, vaccinations, place
// photos, map plans): one folder per store, a key of the store's own in the key store, an
// optional sealed list file of records and one sealed file ("blob") per photo or image, named
// after an id. Each member configures one `AlmacenSellado` and runs these procedures in the
// order its own operations need; that order decides what a failure part-way leaves behind.
//
// Nothing is rolled back and nothing is cached: every procedure reads what it needs from the
// folder and the key store. Both kinds of file are written atomically, so an interruption
// leaves the old or the new file whole. Errors of the key store, of the sealer
// (Fallo<ErrorCifrado>), of the file system (Fallo<ErrorDeFichero>) and of the JSON coding
// (Fallo<ErrorJSON>) reach the caller unchanged. No locks: the caller serialises the use of one
// folder (two overlapping saves can lose a record). After each list write the members sweep
// (barrer) what killed saves left: the temporaries of dead writers and the files no record names.
#pragma once

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel {

class AlmacenSellado {
 public:
  // How one member is configured. `lista` is empty for a store without a list file.
  struct Forma {
    const char* carpeta;
    const char* nombreDeLlave;
    const char* lista;
    const char* extension;  // with its dot: ".foto"
  };

  // `padre`/`forma.carpeta`, keyed from `llaves`, which must outlive the store. Touches neither
  // the disk nor the key store.
  AlmacenSellado(const plataforma::ficheros::Ruta& padre, AlmacenDeLlaves& llaves, const Forma& forma)
      : carpeta_(padre / forma.carpeta), llaves_(&llaves), forma_(forma) {}

  const plataforma::ficheros::Ruta& carpeta() const { return carpeta_; }
  AlmacenDeLlaves& llaves() const { return *llaves_; }

  // The sealer over the key under `nombreDeLlave`: a missing key is made (32 random bytes) and
  // stored first. A failing read or store of the key store is thrown as it comes (a failed
  // store leaves no key, so the next call tries again); stored bytes that are not 32 long throw
  // formatoDesconocido and stay as they are.
  Cifrado cifrado() const;

  plataforma::ficheros::Ruta rutaDeLaLista() const { return carpeta_ / forma_.lista; }
  // The id's upper-case text and the extension. A parsed id is hexadecimal digits and hyphens,
  // so it names nothing outside the folder.
  plataforma::ficheros::Ruta rutaDe(const plataforma::base::Uuid& id) const {
    return carpeta_ / (id.texto() + forma_.extension);
  }

  // Creates the store's folder and the missing ones above it.
  void crearCarpeta() const { plataforma::ficheros::crearCarpetas(carpeta_); }

  // The sealer first (so a first listing creates the key), then the list: empty without a list
  // file; a file that does not open or decode (one bad record included) throws.
  template <typename T>
  std::vector<T> leerLista() const {
    const FicheroCifrado<std::vector<T>> lista(rutaDeLaLista(), cifrado());
    return lista.leer().value_or(std::vector<T>{});
  }
  // The sealer, then the whole list sealed and written atomically, folders created.
  template <typename T>
  void escribirLista(const std::vector<T>& registros) const {
    const FicheroCifrado<std::vector<T>> lista(rutaDeLaLista(), cifrado());
    lista.guardar(registros);
  }
  // List read, every record with that id dropped, `registro` appended, list write. Gives the
  // list written.
  template <typename T>
  std::vector<T> guardarRegistro(const T& registro) const {
    auto registros = leerLista<T>();
    std::erase_if(registros, [&](const T& r) { return r.id == registro.id; });
    registros.push_back(registro);
    escribirLista(registros);
    return registros;
  }
  // List read, every record with that id dropped, list write: always, so a store without a
  // list gets its folder and an empty list. Gives the list written.
  template <typename T>
  std::vector<T> quitarRegistro(const plataforma::base::Uuid& id) const {
    auto registros = leerLista<T>();
    std::erase_if(registros, [&](const T& r) { return r.id == id; });
    escribirLista(registros);
    return registros;
  }
  // Once `registros` is the list written: ficheros::barrer over the folder, the files named
  // being those of the records that `nombra` says have one.
  template <typename T, typename Nombra>
  void barrer(const std::vector<T>& registros, Nombra nombra) const {
    std::set<std::string> nombrados;
    for (const T& r : registros)
      if (nombra(r)) nombrados.insert(r.id.texto());
    plataforma::ficheros::barrer(carpeta_, forma_.extension, plataforma::ficheros::Registro::fichero, nombrados);
  }

  // The sealer, then `datos` sealed whole and written atomically over the id's file. The folder
  // must exist (crearCarpeta).
  void escribirBlob(const plataforma::base::Uuid& id, VistaDeBytes datos) const;
  // Nothing when there is no file for the id (the key store is not asked then); otherwise the
  // sealer opens the whole file, and a file that does not open throws.
  std::optional<Bytes> leerBlob(const plataforma::base::Uuid& id) const;
  // Removes the id's file when there is one; a failing removal throws.
  void quitarBlob(const plataforma::base::Uuid& id) const;

 private:
  plataforma::ficheros::Ruta carpeta_;
  AlmacenDeLlaves* llaves_;
  Forma forma_;
};

}  // namespace sirel
