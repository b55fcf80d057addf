/*
 * Keeps medicines, their photos and one health card as sealed files in one folder. guardar and
 * borrar read the list, change it in memory, write it back and then sweep the photo files that no
 * listed medicine owns. Both obtain the cipher once and hand it to the list helpers, so one call
 * uses one key throughout. The card has its own file and takes no part in the sweep.
 */
#include "SirelNucleo/Salud/AlmacenDeSalud.h"

#include <algorithm>
#include <set>
#include <string>

#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel {

namespace ficheros = plataforma::ficheros;
using plataforma::base::Uuid;

AlmacenDeSalud::AlmacenDeSalud(const ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves)
    : carpeta_(carpeta / "salud"), llaves_(&llaves) {}

ficheros::Ruta AlmacenDeSalud::rutaDeLaLista() const { return carpeta_ / "medicinas.sirel"; }

ficheros::Ruta AlmacenDeSalud::rutaDeLaFoto(const Uuid& id) const { return carpeta_ / (id.texto() + ".foto"); }

Cifrado AlmacenDeSalud::cifrado() const { return Cifrado::desdeBytes(llaves_->llaveCreadaSiFalta(nombreDeLlave)); }

std::vector<Medicina> AlmacenDeSalud::listaCon(const Cifrado& cifrado) const {
  // Only an absent file counts as empty; one that fails to open or decode throws, which stops
  // guardar and borrar before they write a shorter list over it.
  return FicheroCifrado<std::vector<Medicina>>(rutaDeLaLista(), cifrado).leer().value_or(std::vector<Medicina>{});
}

void AlmacenDeSalud::escribirLista(const std::vector<Medicina>& lista, const Cifrado& cifrado) const {
  FicheroCifrado<std::vector<Medicina>>(rutaDeLaLista(), cifrado).guardar(lista);
}

void AlmacenDeSalud::quitarFoto(const Uuid& id) const { fichero_cifrado::quitarSiExiste(rutaDeLaFoto(id)); }

std::vector<Medicina> AlmacenDeSalud::lista() const { return listaCon(cifrado()); }

Medicina AlmacenDeSalud::guardar(const Medicina& medicina, const std::optional<Bytes>& foto) const {
  Medicina copia = medicina;
  copia.tieneFoto = foto.has_value();
  ficheros::crearCarpetas(carpeta_);
  const Cifrado c = cifrado();
  if (foto) ficheros::escribirAtomico(rutaDeLaFoto(copia.id), c.cerrar(*foto));

  std::vector<Medicina> lista = listaCon(c);
  const auto primera =
      std::find_if(lista.begin(), lista.end(), [&](const Medicina& m) { return m.id == copia.id; });
  // Kept as an index because erasing invalidates the iterator. Nothing ahead of the first match is
  // erased, so the index still marks the place: with ids A, B, C, B, saving B gives 1, the erase
  // leaves A, C and the insert makes A, B, C. With no match it equals the list's size, which
  // appends.
  const auto sitio = primera - lista.begin();
  std::erase_if(lista, [&](const Medicina& m) { return m.id == copia.id; });
  lista.insert(lista.begin() + std::min<std::ptrdiff_t>(sitio, std::ssize(lista)), copia);
  escribirLista(lista, c);

  // Only now that no stored medicine says it has one: removed before, a failed list write
  // would leave `tieneFoto` true beside no photo.
  if (!foto) quitarFoto(copia.id);
  barrer(lista);
  return copia;
}

std::optional<Bytes> AlmacenDeSalud::foto(const Uuid& id) const {
  const ficheros::Ruta ruta = rutaDeLaFoto(id);
  if (!ficheros::existe(ruta)) return std::nullopt;
  return fichero_cifrado::leerAbierto(ruta, cifrado());
}

void AlmacenDeSalud::borrar(const Uuid& id) const {
  const Cifrado c = cifrado();
  std::vector<Medicina> lista = listaCon(c);
  std::erase_if(lista, [&](const Medicina& m) { return m.id == id; });
  escribirLista(lista, c);
  quitarFoto(id);
  barrer(lista);
}

void AlmacenDeSalud::barrer(const std::vector<Medicina>& lista) const {
  // Whatever `tieneFoto` says, foto() gives the file of a listed id: it stays.
  std::set<std::string> listadas;
  // Must be the same text rutaDeLaFoto builds names from, or the photo of a listed medicine would
  // not be recognised as claimed.
  for (const Medicina& m : lista) listadas.insert(m.id.texto());
  ficheros::barrer(carpeta_, ".foto", ficheros::Registro::fichero, listadas);
}

FichaDeSalud AlmacenDeSalud::ficha() const {
  return FicheroCifrado<FichaDeSalud>(carpeta_ / "ficha.sirel", cifrado()).leer().value_or(FichaDeSalud{});
}

void AlmacenDeSalud::guardarFicha(const FichaDeSalud& ficha) const {
  FicheroCifrado<FichaDeSalud>(carpeta_ / "ficha.sirel", cifrado()).guardar(ficha);
}

}  // namespace sirel
