/*
 * Keeps each route in its own sealed file, whose name is derived from the route's id, so saving or
 * deleting one leaves the others alone. Writing and listing get their cipher from the same stored
 * key, while deleting needs none. Listing treats the folder as the index: it parses ids out of the
 * names, opens and decodes each file separately, and sorts the result.
 */
#include "SirelNucleo/Montana/AlmacenDeRecorridos.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel {

namespace ficheros = plataforma::ficheros;
using plataforma::base::Uuid;

namespace {
constexpr std::string_view kSufijo = ".sirel";
}

AlmacenDeRecorridos::AlmacenDeRecorridos(const ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves)
    : carpeta_(carpeta / "montana"), llaves_(&llaves) {}

ficheros::Ruta AlmacenDeRecorridos::rutaDe(const Uuid& id) const {
  return carpeta_ / (id.texto() + std::string(kSufijo));
}

Cifrado AlmacenDeRecorridos::cifrado() const {
  return Cifrado::desdeBytes(llaves_->llaveCreadaSiFalta(nombreDeLlave));
}

std::vector<Recorrido> AlmacenDeRecorridos::lista() const {
  if (!ficheros::existe(carpeta_)) return {};
  // Obtained once and outside the try below, so a key store failure reaches the caller and is not
  // taken for a set of unreadable files.
  const Cifrado c = cifrado();
  std::vector<Recorrido> recorridos;
  // nombresEn gives byte order, so routes that start at the same instant never list in an
  // order that depends on the disk.
  for (const std::string& nombre : ficheros::nombresEn(carpeta_)) {
    if (nombre.size() < kSufijo.size() || !std::string_view(nombre).ends_with(kSufijo)) continue;
    const std::optional<Uuid> id = Uuid::desdeTexto(std::string_view(nombre).substr(0, nombre.size() - kSufijo.size()));
    if (!id) continue;
    try {
      const std::optional<Bytes> claro = fichero_cifrado::leerAbierto(rutaDe(*id), c);
      // The file can disappear between the listing and this read.
      if (!claro) continue;
      recorridos.push_back(plataforma::json::decodificar<Recorrido>(
          std::string_view(reinterpret_cast<const char*>(claro->data()), claro->size())));
    } catch (const ficheros::FalloDeFichero&) {
    } catch (const FalloCifrado&) {
    } catch (const plataforma::json::FalloJSON&) {
    }
  }
  // Stability is what keeps the byte order of names among equal starts.
  std::stable_sort(recorridos.begin(), recorridos.end(),
                   [](const Recorrido& a, const Recorrido& b) { return b.inicio < a.inicio; });
  return recorridos;
}

void AlmacenDeRecorridos::guardar(const Recorrido& recorrido) const {
  ficheros::crearCarpetas(carpeta_);
  // The first save may create the key here; the file is replaced only after the key is at hand.
  FicheroCifrado<Recorrido>(rutaDe(recorrido.id), cifrado()).guardar(recorrido);
}

void AlmacenDeRecorridos::borrar(const Uuid& id) const { fichero_cifrado::quitarSiExiste(rutaDe(id)); }

}  // namespace sirel
