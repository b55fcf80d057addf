/*
 * Builds paths and cipher anew on each call, from the folder and the key store. The profile goes
 * through FicheroCifrado, which turns it to and from its sealed form; the photo skips that class,
 * and its bare bytes are sealed with the same cipher.
 */
#include "SirelNucleo/Perfil/AlmacenDePerfil.h"

#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel {

namespace ficheros = plataforma::ficheros;

AlmacenDePerfil::AlmacenDePerfil(const ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves)
    : carpeta_(carpeta / "perfil"), llaves_(&llaves) {}

ficheros::Ruta AlmacenDePerfil::rutaDelPerfil() const { return carpeta_ / "perfil.sirel"; }

ficheros::Ruta AlmacenDePerfil::rutaDeLaFoto() const { return carpeta_ / "foto.foto"; }

Cifrado AlmacenDePerfil::cifrado() const { return Cifrado::desdeBytes(llaves_->llaveCreadaSiFalta(nombreDeLlave)); }

MiPerfil AlmacenDePerfil::leer() const {
  const FicheroCifrado<MiPerfil> fichero(rutaDelPerfil(), cifrado());
  return fichero.leer().value_or(MiPerfil{});
}

void AlmacenDePerfil::guardar(const MiPerfil& perfil) const {
  FicheroCifrado<MiPerfil>(rutaDelPerfil(), cifrado()).guardar(perfil);
}

std::optional<Bytes> AlmacenDePerfil::foto() const {
  const ficheros::Ruta ruta = rutaDeLaFoto();
  // Has to come before cifrado(), which would create a key just to report that there is no photo.
  if (!ficheros::existe(ruta)) return std::nullopt;
  return fichero_cifrado::leerAbierto(ruta, cifrado());
}

void AlmacenDePerfil::guardarFoto(const std::optional<Bytes>& foto) const {
  const ficheros::Ruta ruta = rutaDeLaFoto();
  if (!foto) {
    fichero_cifrado::quitarSiExiste(ruta);
    return;
  }
  // The photo is written without FicheroCifrado, so its folder is made here, ahead of the write
  // that needs it.
  ficheros::crearCarpetas(carpeta_);
  const Cifrado c = cifrado();
  ficheros::escribirAtomico(ruta, c.cerrar(*foto));
}

void AlmacenDePerfil::borrarTodo() const {
  fichero_cifrado::quitarSiExiste(rutaDelPerfil());
  fichero_cifrado::quitarSiExiste(rutaDeLaFoto());
}

}  // namespace sirel
