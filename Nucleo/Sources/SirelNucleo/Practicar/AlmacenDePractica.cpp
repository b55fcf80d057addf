/*
 * Reads and writes one sealed profile, and judges a missing key or file on the way. leer and
 * cambiar share leerSinCerrojo, so both start from the same profile when half of the store is
 * gone. guardar replaces whatever is stored, while cambiar keeps one exclusive lock from its read
 * to its write.
 */
#include "SirelNucleo/Practicar/AlmacenDePractica.h"

#include <optional>

#include "Plataforma/ficheros/Coordinacion.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel {

namespace ficheros = plataforma::ficheros;

AlmacenDePractica::AlmacenDePractica(const ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves)
    : carpeta_(carpeta / "practica"), llaves_(&llaves) {}

ficheros::Ruta AlmacenDePractica::fichero() const { return carpeta_ / "practica.sirel"; }

Cifrado AlmacenDePractica::cifrado() const { return Cifrado::desdeBytes(llaves_->llaveCreadaSiFalta(nombreDeLlave)); }

PerfilDePractica AlmacenDePractica::leer() const {
  // The existence check and the read see one version of the file.
  const std::optional<ficheros::Cerrojo> cerrojo = ficheros::Cerrojo::tomarParaLeer(fichero());
  return leerSinCerrojo();
}

// Expects the caller to have dealt with the lock: cambiar already holds it exclusively here. The
// key is looked up with leer, not through cifrado(), which would create a missing one and hide the
// loss.
PerfilDePractica AlmacenDePractica::leerSinCerrojo() const {
  const bool hayFichero = ficheros::existe(fichero());
  const std::optional<BytesSecretos> llave = llaves_->leer(nombreDeLlave);
  if (!llave) return hayFichero ? PerfilDePractica::restrictivo() : PerfilDePractica{};
  if (!hayFichero) return PerfilDePractica::restrictivo();
  const FicheroCifrado<PerfilDePractica> sellado(fichero(), Cifrado::desdeBytes(*llave));
  return sellado.leer().value_or(PerfilDePractica::restrictivo());
}

void AlmacenDePractica::guardar(const PerfilDePractica& perfil) const {
  const FicheroCifrado<PerfilDePractica> sellado(fichero(), cifrado());  // the key first, as ever
  ficheros::crearCarpetas(carpeta_);
  const ficheros::Cerrojo cerrojo = ficheros::Cerrojo::tomar(fichero(), ficheros::Acceso::exclusivo);
  sellado.guardar(perfil);
}

PerfilDePractica AlmacenDePractica::cambiar(const std::function<void(PerfilDePractica&)>& cambio) const {
  // The folder comes first because the lock is taken on a path inside it.
  ficheros::crearCarpetas(carpeta_);
  const ficheros::Cerrojo cerrojo = ficheros::Cerrojo::tomar(fichero(), ficheros::Acceso::exclusivo);
  PerfilDePractica perfil = leerSinCerrojo();
  cambio(perfil);
  // After a lost key, the change starts from the restrictive profile and is sealed here under a
  // newly created key.
  FicheroCifrado<PerfilDePractica>(fichero(), cifrado()).guardar(perfil);
  return perfil;
}

void AlmacenDePractica::borrarTodo() const {
  std::optional<ficheros::Cerrojo> cerrojo;
  // Without the folder there is no file to guard, but a key may still be left to remove.
  if (ficheros::esCarpeta(carpeta_)) cerrojo = ficheros::Cerrojo::tomar(fichero(), ficheros::Acceso::exclusivo);
  fichero_cifrado::quitarSiExiste(fichero());
  llaves_->borrar(nombreDeLlave);
}

}  // namespace sirel
