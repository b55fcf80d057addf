/*
 * Answers questions about Spain's offices abroad from one catalogue that is loaded on first use
 * and then shared. A lookup copies the stored list and sorts only the copy, so the shared data
 * keeps its decoded order and the caller owns the result. Turning an office into a place is left
 * to Consulado, which gets the fields the two have in common.
 */
#include "SirelNucleo/Viaje/Embajadas.h"

#include <algorithm>
#include <numeric>

#include "Plataforma/texto/Locales.h"
#include "SirelNucleo/Viaje/OrdenDeNombres.h"
#include "SirelNucleo/Viaje/Pais.h"
#include "SirelNucleo/Viaje/Recursos.h"
#include "SirelNucleo/Viaje/Sedes.h"

namespace sirel {

namespace {

const Embajadas::Fichero& fichero() {
  static const Embajadas::Fichero f = recursos::cargar("embajadas", Embajadas::Fichero::decodificar);
  return f;
}

}  // namespace

std::optional<Sitio> Representacion::comoSitio(std::string_view locale) const {
  const Consulado oficina{.nombre = nombre, .ciudad = ciudad, .direccion = direccion, .telefono = telefono, .web = web};
  return oficina.comoSitio(locale);
}

std::optional<Sitio> Representacion::comoSitio() const { return comoSitio(plataforma::texto::localeActual()); }

Embajadas::Fichero Embajadas::Fichero::decodificar(std::string_view bytes) {
  return plataforma::json::decodificar<Fichero>(bytes);
}

std::vector<Representacion> Embajadas::de(std::string_view codigo) {
  const auto& paises = fichero().paises;
  // The map is keyed by std::string with the default comparison, so the view has to become a
  // string before find() can take it.
  const auto it = paises.find(std::string(codigo));
  if (it == paises.end()) return {};
  std::vector<Representacion> lista = it->second;
  ordenar(lista, ordenDeNombres());
  return lista;
}

const std::string& Embajadas::fecha() { return fichero().fecha; }

std::string Embajadas::extranjerasEnEspana() { return std::string(sedes::kTurismo) + "/es/consulta/embajadas-espana/"; }

void Embajadas::ordenar(std::vector<Representacion>& lista, const plataforma::texto::Comparador& orden) {
  // One sort key per city, then a stable sort by kind and key.
  std::vector<std::string> claves;
  claves.reserve(lista.size());
  for (const Representacion& r : lista) claves.push_back(orden.clave(r.ciudad.value_or("")));
  // Positions are sorted instead of records, so claves[i] goes on belonging to lista[i] during the
  // sort. A consulate in Roma, one in Milán and an embassy in Roma, at 0, 1 and 2, come out as 2,
  // 1, 0.
  std::vector<std::size_t> posiciones(lista.size());
  std::iota(posiciones.begin(), posiciones.end(), std::size_t{0});
  std::stable_sort(posiciones.begin(), posiciones.end(), [&](std::size_t a, std::size_t b) {
    if (lista[a].tipo != lista[b].tipo) return lista[a].tipo == Representacion::Tipo::embajada;
    return claves[a] < claves[b];
  });
  std::vector<Representacion> ordenada;
  ordenada.reserve(lista.size());
  // Records are moved out only now, because the comparison above reads `tipo` from `lista`. Each
  // position occurs once, so no record is moved twice.
  for (std::size_t i : posiciones) ordenada.push_back(std::move(lista[i]));
  lista = std::move(ordenada);
}

}  // namespace sirel
