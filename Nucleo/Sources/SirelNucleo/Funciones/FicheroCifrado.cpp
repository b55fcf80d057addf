/*
 * Moves sealed bytes between disk and memory for the FicheroCifrado template, which does the JSON
 * coding around these calls.
 */
#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel::fichero_cifrado {

namespace ficheros = plataforma::ficheros;

std::optional<Bytes> leerAbierto(const ficheros::Ruta& fichero, const Cifrado& cifrado) {
  if (!ficheros::existe(fichero)) return std::nullopt;
  Bytes sellado;
  try {
    sellado = ficheros::leerTodo(fichero);
  } catch (const ficheros::FalloDeFichero& fallo) {
    // Removed since it was seen, or a dangling link: absence, not a failure.
    if (fallo.caso() == ficheros::ErrorDeFichero::noExiste) return std::nullopt;
    // Only absence reads as nothing; hiding other failures would make an unreadable file look like
    // one never written.
    throw;
  }
  return cifrado.abrir(sellado);
}

void prepararCarpeta(const ficheros::Ruta& fichero) { ficheros::crearCarpetas(fichero.parent_path()); }

void cerrarYEscribir(const ficheros::Ruta& fichero, const Cifrado& cifrado, std::string_view claro) {
  // Sealing finishes before the file is touched, so a failure here leaves the old contents.
  const Bytes sellado = cifrado.cerrar(VistaDeBytes(reinterpret_cast<const std::uint8_t*>(claro.data()), claro.size()));
  ficheros::escribirAtomico(fichero, sellado);
}

void quitarSiExiste(const ficheros::Ruta& fichero) { ficheros::quitarSiExiste(fichero); }

}  // namespace sirel::fichero_cifrado
