/*
 * Keeps the family contacts as one sealed list that is read, changed and written back whole.
 * lista, guardar and borrar each build the sealed file anew through indice, so the key is asked of
 * the key store on every call, and they read it through enOrden, which sorts what it finds.
 * Because reading sorts, the list on disk need not be in display order.
 */
#include "SirelNucleo/Salud/AlmacenDeFamiliares.h"

#include <algorithm>
#include <utility>

namespace sirel {

namespace ficheros = plataforma::ficheros;
using plataforma::texto::Comparador;

AlmacenDeFamiliares::AlmacenDeFamiliares(const ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves)
    : AlmacenDeFamiliares(carpeta, llaves, Comparador::delLocaleActual(ordenDeNombres)) {}

AlmacenDeFamiliares::AlmacenDeFamiliares(const ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves, Comparador orden)
    : carpeta_(carpeta / "familiares"), llaves_(&llaves), orden_(std::move(orden)) {}

FicheroCifrado<std::vector<Familiar>> AlmacenDeFamiliares::indice() const {
  return FicheroCifrado<std::vector<Familiar>>(carpeta_ / "lista.sirel",
                                               Cifrado::desdeBytes(llaves_->llaveCreadaSiFalta(nombreDeLlave)));
}

void AlmacenDeFamiliares::ordenar(std::vector<Familiar>& lista, const Comparador& orden) {
  // By name, stably; then the emergency contacts ahead, each part keeping its order: the
  // same as one stable sort by mark and then name.
  orden.ordenar(lista, [](const Familiar& f) { return f.nombreCompleto(); });
  // Stable, or the name order just made would be lost: Ana, Bea (emergency), Zoe (emergency)
  // becomes Bea, Zoe, Ana.
  std::stable_partition(lista.begin(), lista.end(), [](const Familiar& f) { return f.emergencia; });
}

std::vector<Familiar> AlmacenDeFamiliares::enOrden(const FicheroCifrado<std::vector<Familiar>>& fichero) const {
  std::vector<Familiar> lista = fichero.leer().value_or(std::vector<Familiar>{});
  ordenar(lista, orden_);
  return lista;
}

std::vector<Familiar> AlmacenDeFamiliares::lista() const { return enOrden(indice()); }

void AlmacenDeFamiliares::guardar(const Familiar& familiar) const {
  ficheros::crearCarpetas(carpeta_);
  const auto fichero = indice();
  std::vector<Familiar> lista = enOrden(fichero);
  std::erase_if(lista, [&](const Familiar& f) { return f.id == familiar.id; });
  // Goes last whatever its name, as the next read sorts again; among contacts of equal mark and
  // name, the one just saved therefore comes after the others.
  lista.push_back(familiar);
  fichero.guardar(lista);
}

void AlmacenDeFamiliares::borrar(const plataforma::base::Uuid& id) const {
  const auto fichero = indice();
  std::vector<Familiar> lista = enOrden(fichero);
  std::erase_if(lista, [&](const Familiar& f) { return f.id == id; });
  fichero.guardar(lista);
}

}  // namespace sirel
