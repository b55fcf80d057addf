/*
 * Seals and opens one file per id, building the sealer anew from the key store on each write and
 * on each read that finds a file.
 */
#include "SirelNucleo/Viaje/AlmacenSellado.h"

namespace sirel {

namespace ficheros = plataforma::ficheros;

Cifrado AlmacenSellado::cifrado() const {
  return Cifrado::desdeBytes(llaves_->llaveCreadaSiFalta(forma_.nombreDeLlave));
}

void AlmacenSellado::escribirBlob(const plataforma::base::Uuid& id, VistaDeBytes datos) const {
  // The sealer comes before the write, so a key store failure leaves the previous file untouched.
  const Cifrado c = cifrado();
  ficheros::escribirAtomico(rutaDe(id), c.cerrar(datos));
}

std::optional<Bytes> AlmacenSellado::leerBlob(const plataforma::base::Uuid& id) const {
  const auto ruta = rutaDe(id);
  if (!ficheros::existe(ruta)) return std::nullopt;
  const Cifrado c = cifrado();
  return c.abrir(ficheros::leerTodo(ruta));
}

void AlmacenSellado::quitarBlob(const plataforma::base::Uuid& id) const {
  ficheros::quitarSiExiste(rutaDe(id));
}

}  // namespace sirel
