/*
 * Keeps the list of trips in one encrypted index and works out where the files of each trip lie. A
 * trip has a folder named by its id under `base` and another under `aparato`, except one marked
 * enLaRaiz, which uses those two root folders themselves. lista, nuevo and borrar store their
 * changes through guardar.
 */
#include "SirelNucleo/Viaje/Viajes.h"

#include <algorithm>
#include <set>
#include <string>

#include "Plataforma/texto/Textos.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel {

using plataforma::base::Uuid;
using plataforma::ficheros::Ruta;
using plataforma::tiempo::Fecha;
namespace ficheros = plataforma::ficheros;

namespace {

std::vector<ViajeGuardado> porCreadoDe(const std::vector<ViajeGuardado>& viajes, bool terminados) {
  std::vector<ViajeGuardado> lista;
  for (const ViajeGuardado& v : viajes)
    if (v.terminado == terminados) lista.push_back(v);
  // Newest first; the stable sort keeps trips created at the same moment in index order.
  std::stable_sort(lista.begin(), lista.end(),
                   [](const ViajeGuardado& a, const ViajeGuardado& b) { return a.creado > b.creado; });
  return lista;
}

}  // namespace

std::optional<ViajeGuardado> MisViajes::elAbierto() const {
  if (abierto)
    for (const ViajeGuardado& v : viajes)
      if (v.id == *abierto) return v;
  // Also reached when `abierto` names a trip that is no longer in the list.
  if (viajes.empty()) return std::nullopt;
  return viajes.front();
}

std::vector<ViajeGuardado> MisViajes::enCurso() const { return porCreadoDe(viajes, false); }
std::vector<ViajeGuardado> MisViajes::pasados() const { return porCreadoDe(viajes, true); }

Ruta CarpetasDeViajes::carpeta(const ViajeGuardado& viaje) const {
  return viaje.enLaRaiz ? base : base / kViajes / viaje.id.texto();
}

Ruta CarpetasDeViajes::carpetaDelAparato(const ViajeGuardado& viaje) const {
  return viaje.enLaRaiz ? aparato : aparato / kViajes / viaje.id.texto();
}

MisViajes CarpetasDeViajes::lista(std::string_view nombreDeAntes, Fecha ahora) const {
  const FicheroCifrado<MisViajes> indice(base / kIndice, cifrado);
  if (std::optional<MisViajes> leido = indice.leer()) return *leido;
  const ViajeGuardado raiz{Uuid::nuevo(), std::string(nombreDeAntes), ahora, false, true};
  MisViajes nuevoIndice{{raiz}, raiz.id};
  // Saved at once, because the id is new: otherwise the next call would make the root trip again
  // under another one.
  guardar(nuevoIndice);
  return nuevoIndice;
}

void CarpetasDeViajes::guardar(const MisViajes& indice) const {
  FicheroCifrado<MisViajes>(base / kIndice, cifrado).guardar(indice);
  std::set<std::string> nombrados;
  for (const ViajeGuardado& v : indice.viajes) nombrados.insert(v.id.texto());
  // Runs after the index is written, so a write that throws never gets as far as the sweep.
  ficheros::barrer(base / kViajes, "", ficheros::Registro::carpeta, nombrados);
}

ViajeGuardado CarpetasDeViajes::nuevo(std::string_view nombre, MisViajes& indice, Fecha ahora) const {
  std::string recortado = plataforma::texto::recortarEspacios(nombre);
  if (recortado.empty()) recortado = plataforma::texto::traducir(plataforma::texto::kDominioNucleo, "Viaje nuevo");
  const ViajeGuardado viaje{Uuid::nuevo(), std::move(recortado), ahora, false, false};
  // The folder is made before the index names the trip, so a failure here leaves the index
  // unchanged.
  ficheros::crearCarpetas(carpeta(viaje));
  indice.viajes.push_back(viaje);
  indice.abierto = viaje.id;
  guardar(indice);
  return viaje;
}

void CarpetasDeViajes::borrar(const Uuid& id, MisViajes& indice) const {
  const auto viaje =
      std::find_if(indice.viajes.begin(), indice.viajes.end(), [&](const ViajeGuardado& v) { return v.id == id; });
  if (viaje == indice.viajes.end()) return;

  std::vector<Ruta> items;
  if (viaje->enLaRaiz) {
    // The root trip goes name by name, since `base` also holds the index and the folders of the
    // other trips.
    for (const char* nombre : delViaje) items.push_back(base / nombre);
    for (const char* nombre : delAparato) items.push_back(aparato / nombre);
  } else {
    items = {carpeta(*viaje), carpetaDelAparato(*viaje)};
  }
  // Removes a file, a link (never what it points to) or a folder whole; nothing there is no
  // error. Each removal is final, so a later call carries on where a failure stopped.
  for (const Ruta& item : items) ficheros::quitarCarpeta(item);

  // Reached only once the files are gone, so a removal that throws leaves the trip listed and the
  // call can be repeated. Working on a copy also keeps `id` valid if it refers to a trip inside
  // `indice`.
  MisViajes cambiado = indice;
  std::erase_if(cambiado.viajes, [&](const ViajeGuardado& v) { return v.id == id; });
  if (cambiado.abierto == id) {
    // When the open trip is the one removed, the newest trip in progress takes its place, else the
    // first in the index, else none.
    const std::vector<ViajeGuardado> enCurso = cambiado.enCurso();
    if (!enCurso.empty()) {
      cambiado.abierto = enCurso.front().id;
    } else if (!cambiado.viajes.empty()) {
      cambiado.abierto = cambiado.viajes.front().id;
    } else {
      cambiado.abierto.reset();
    }
  }
  indice = std::move(cambiado);
  guardar(indice);
}

}  // namespace sirel
