/*
 * Seals, opens and removes the photo of a receipt at a path worked out from its UUID alone, so
 * guardar, leer and borrar agree on the file with nothing else to keep in step.
 */
#include "SirelNucleo/Viaje/Tique/FotosDeTiques.h"

#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel {

namespace ficheros = plataforma::ficheros;

ficheros::Ruta FotosDeTiques::fichero(const plataforma::base::Uuid& id) const {
  return carpeta / (id.texto() + ".sirel");
}

void FotosDeTiques::guardar(VistaDeBytes foto, const plataforma::base::Uuid& id) const {
  ficheros::crearCarpetas(carpeta);
  // Sealed before the file is touched, so a cipher failure leaves the earlier photo alone.
  const Bytes sellado = cifrado.cerrar(foto);
  ficheros::escribirAtomico(fichero(id), sellado);
}

std::optional<Bytes> FotosDeTiques::leer(const plataforma::base::Uuid& id) const {
  return fichero_cifrado::leerAbierto(fichero(id), cifrado);
}

void FotosDeTiques::borrar(const plataforma::base::Uuid& id) const noexcept {
  try {
    ficheros::quitarSiExiste(fichero(id));
  } catch (...) {  // a receipt left behind is no failure of the caller's
  }
}

}  // namespace sirel
