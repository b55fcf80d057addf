/*
 * Stores each photo through almacen_ under a fresh id, and deletes the photo files that no place
 * refers to. Cleaning works from file names alone and opens no photo.
 */
#include "SirelNucleo/Viaje/FotosDeSitio.h"

#include <set>
#include <string>

namespace sirel {

namespace ficheros = plataforma::ficheros;

namespace {
constexpr const char* kExtension = ".foto";
}

AlmacenDeFotosDeSitio::AlmacenDeFotosDeSitio(const ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves)
    : almacen_(carpeta, llaves, {"fotos-sitios", nombreDeLlave, "", kExtension}) {}

plataforma::base::Uuid AlmacenDeFotosDeSitio::guardar(VistaDeBytes foto) const {
  almacen_.crearCarpeta();
  const auto id = plataforma::base::Uuid::nuevo();
  almacen_.escribirBlob(id, foto);
  return id;
}

std::optional<Bytes> AlmacenDeFotosDeSitio::datos(const plataforma::base::Uuid& id) const {
  return almacen_.leerBlob(id);
}

void AlmacenDeFotosDeSitio::limpiar(const std::vector<Sitio>& dejando) const {
  // These names must be built just as the store names its files, or photos still in use would be
  // deleted below. Both sides therefore share kExtension.
  std::set<std::string> quedan;
  for (const Sitio& sitio : dejando) {
    if (!sitio.fotos) continue;
    for (const auto& id : *sitio.fotos) quedan.insert(id.texto() + kExtension);
  }
  std::vector<std::string> nombres;
  try {
    nombres = ficheros::nombresEn(carpeta());
  } catch (const ficheros::FalloDeFichero&) {
    return;
  }
  for (const std::string& nombre : nombres) {
    if (!nombre.ends_with(kExtension) || quedan.contains(nombre)) continue;
    ficheros::quitar(carpeta() / nombre);
  }
}

}  // namespace sirel
