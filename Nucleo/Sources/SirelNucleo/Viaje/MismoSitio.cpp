/*
 * Decides whether two places are one, either pair by pair through mismo or over a whole list
 * through Indice. The index answers as a scan with mismo would: it looks up the id and the
 * kind-and-name key, then takes the lower qualifying position.
 */
#include "SirelNucleo/Viaje/MismoSitio.h"

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Distancia.h"

namespace sirel::MismoSitio {

namespace {

bool cerca(const Sitio& existente, const Sitio& nuevo) {
  if (!existente.coordenadas || !nuevo.coordenadas) return true;
  const Coordenadas& e = *existente.coordenadas;
  const Coordenadas& n = *nuevo.coordenadas;
  return distancia::porArcoseno(e.latitud, e.longitud, n.latitud, n.longitud) < kRadio;
}

// The kind and the comparable name in one key.
std::string clave(TipoDeSitio tipo, std::string_view nombre) {
  // The kind takes exactly one character, so keys of different kinds cannot collide whatever the
  // names hold.
  std::string c(1, static_cast<char>('a' + static_cast<int>(tipo)));
  c += nombre;
  return c;
}

}  // namespace

std::string nombreComparable(std::string_view nombre) {
  return plataforma::texto::plegar(plataforma::texto::recortarBlancos(nombre));
}

bool mismo(const Sitio& existente, const Sitio& nuevo, std::string_view nombreDelNuevo) {
  if (existente.id == nuevo.id) return true;
  return existente.tipo == nuevo.tipo && nombreComparable(existente.nombre) == nombreDelNuevo &&
         cerca(existente, nuevo);
}

Indice::Indice(const std::vector<Sitio>& sitios) : sitios_(sitios) {
  porId_.reserve(sitios.size());
  porNombre_.reserve(sitios.size());
  for (std::size_t i = 0; i < sitios.size(); ++i) indexar(i);
}

void Indice::indexar(std::size_t i) {
  const Sitio& s = sitios_[i];
  // emplace leaves an existing entry alone, so a repeated id keeps its first position.
  porId_.emplace(s.id, i);
  porNombre_[clave(s.tipo, nombreComparable(s.nombre))].push_back(i);
}

void Indice::anadido() { indexar(sitios_.size() - 1); }

std::optional<std::size_t> Indice::primero(const Sitio& nuevo) const {
  std::optional<std::size_t> elegido;
  if (const auto id = porId_.find(nuevo.id); id != porId_.end()) elegido = id->second;
  const auto mismos = porNombre_.find(clave(nuevo.tipo, nombreComparable(nuevo.nombre)));
  if (mismos == porNombre_.end()) return elegido;
  for (const std::size_t i : mismos->second) {
    // Positions ascend, so with an id match at 5 and equal names at 2 and 7, 2 wins if near;
    // otherwise 7 ends the search and 5 stands.
    if (elegido && i >= *elegido) break;
    if (cerca(sitios_[i], nuevo)) return i;
  }
  return elegido;
}

}  // namespace sirel::MismoSitio
