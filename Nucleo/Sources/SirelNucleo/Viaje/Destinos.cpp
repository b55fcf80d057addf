/*
 * Edits the in-memory list of destinations and the places inside them. Renaming and the place
 * operations reach their target through buscar, which hands out a pointer into the vector, while
 * destino gives a copy detached from the list. Names are trimmed before anything is changed, so a
 * blank one leaves the list as it was.
 */
#include "SirelNucleo/Viaje/Destinos.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"

namespace sirel {

using plataforma::base::Uuid;

FicheroCifrado<MisDestinos> MisDestinos::fichero(const plataforma::ficheros::Ruta& carpeta, const Cifrado& cifrado) {
  return FicheroCifrado<MisDestinos>(carpeta / kNombreDeFichero, cifrado);
}

std::vector<Sitio> Destino::sitiosDe(TipoDeSitio tipo) const {
  std::vector<Sitio> lista;
  for (const Sitio& s : sitios)
    if (s.tipo == tipo) lista.push_back(s);
  return lista;
}

// The pointer aims into `destinos`, so adding or removing a destination may leave it dangling; use
// it before any such change.
Destino* MisDestinos::buscar(const Uuid& id) {
  const auto d = std::find_if(destinos.begin(), destinos.end(), [&](const Destino& x) { return x.id == id; });
  return d == destinos.end() ? nullptr : &*d;
}

std::optional<Destino> MisDestinos::destino(const Uuid& id) const {
  for (const Destino& d : destinos)
    if (d.id == id) return d;
  return std::nullopt;
}

std::optional<Uuid> MisDestinos::crearDestino(std::string_view nombre, std::optional<std::string> compartidoPor) {
  std::string recortado = plataforma::texto::recortarEspacios(nombre);
  if (recortado.empty()) return std::nullopt;
  const Uuid id = Uuid::nuevo();
  destinos.emplace_back(id, std::move(recortado), std::vector<Sitio>{}, std::move(compartidoPor));
  return id;
}

void MisDestinos::renombrar(const Uuid& id, std::string_view nombre) {
  std::string recortado = plataforma::texto::recortarEspacios(nombre);
  if (recortado.empty()) return;
  if (Destino* d = buscar(id)) d->nombre = std::move(recortado);
}

void MisDestinos::borrarDestino(const Uuid& id) {
  std::erase_if(destinos, [&](const Destino& d) { return d.id == id; });
}

bool MisDestinos::anadirSitio(Destino& destino, const Sitio& sitio) {
  std::string nombre = plataforma::texto::recortarEspacios(sitio.nombre);
  if (nombre.empty()) return false;
  destino.sitios.push_back(sitio);
  // The place is copied whole first and only its name overwritten, so the other fields keep the
  // caller's values.
  destino.sitios.back().nombre = std::move(nombre);
  return true;
}

void MisDestinos::guardarSitio(const Sitio& sitio, const Uuid& destino) {
  Destino* d = buscar(destino);
  if (!d) return;
  const auto mismo = std::find_if(d->sitios.begin(), d->sitios.end(), [&](const Sitio& s) { return s.id == sitio.id; });
  if (mismo == d->sitios.end()) {
    anadirSitio(*d, sitio);
    return;
  }
  // Tested before the assignment below, so a blank name keeps the stored place whole.
  std::string nombre = plataforma::texto::recortarEspacios(sitio.nombre);
  if (nombre.empty()) return;
  *mismo = sitio;
  mismo->nombre = std::move(nombre);
}

void MisDestinos::borrarSitio(const Uuid& sitio, const Uuid& destino) {
  if (Destino* d = buscar(destino)) std::erase_if(d->sitios, [&](const Sitio& s) { return s.id == sitio; });
}

void MisDestinos::moverSitio(const Uuid& sitio, const Uuid& de, const Uuid& a) {
  // Without this, a move within one destination would send the place to the end of its own list.
  if (de == a) return;
  Destino* origen = buscar(de);
  Destino* destino = buscar(a);
  if (!origen || !destino) return;
  const auto s = std::find_if(origen->sitios.begin(), origen->sitios.end(), [&](const Sitio& x) { return x.id == sitio; });
  if (s == origen->sitios.end()) return;
  // Taken out before the erase, which invalidates `s` and closes the gap: moving B out of [A, B,
  // C] leaves [A, C].
  Sitio movido = std::move(*s);
  origen->sitios.erase(s);
  destino->sitios.push_back(std::move(movido));
}

}  // namespace sirel
