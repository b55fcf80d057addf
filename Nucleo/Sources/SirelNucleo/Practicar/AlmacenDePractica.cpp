#include "SirelNucleo/Practicar/AlmacenDePractica.h"

#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel {

namespace ficheros = plataforma::ficheros;

AlmacenDePractica::AlmacenDePractica(const ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves)
    : carpeta_(carpeta / "practica"), llaves_(&llaves) {}

ficheros::Ruta AlmacenDePractica::fichero() const { return carpeta_ / "practica.sirel"; }

Cifrado AlmacenDePractica::cifrado() const { return Cifrado::desdeBytes(llaves_->llaveCreadaSiFalta(nombreDeLlave)); }

PerfilDePractica AlmacenDePractica::leer() const {
  const bool hayFichero = ficheros::existe(fichero());
  const std::optional<Bytes> llave = llaves_->leer(nombreDeLlave);
  if (!llave) return hayFichero ? PerfilDePractica::restrictivo() : PerfilDePractica{};
  if (!hayFichero) return PerfilDePractica::restrictivo();
  const FicheroCifrado<PerfilDePractica> sellado(fichero(), Cifrado::desdeBytes(*llave));
  return sellado.leer().value_or(PerfilDePractica::restrictivo());
}

void AlmacenDePractica::guardar(const PerfilDePractica& perfil) const {
  FicheroCifrado<PerfilDePractica>(fichero(), cifrado()).guardar(perfil);
}

void AlmacenDePractica::borrarTodo() const {
  fichero_cifrado::quitarSiExiste(fichero());
  llaves_->borrar(nombreDeLlave);
}

}  // namespace sirel
