// The one search over every source: runs the sources with one query, puts their hits into one
// group per section, orders the groups by section and the hits by level and title, and keeps the
// best of each group. Keeps no state: any thread, several searches at once; the sources run one
// after another on the caller's thread. Nothing throws but what a source throws.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"

namespace sirel {

struct BuscadorUnico {
  static constexpr std::size_t maximoPorSeccion = 20;

  // The stored fields no source searches, each with the reason.
  static const std::map<std::string, std::string>& sinBuscar();

  // The groups for the text as typed, in section order (`orden`, then `id`), each with its
  // hits by level and then by the title's comparison form (ties keep arrival order: source
  // order, then the source's own), cut to maximoPorSeccion after sorting. A text without
  // words gives no groups and calls no source; a section without hits has no group.
  static std::vector<GrupoDeResultados> buscar(std::string_view texto, std::span<const ProveedorDeBusqueda* const> en);
  static std::vector<GrupoDeResultados> buscar(std::string_view texto,
                                               const std::vector<std::unique_ptr<ProveedorDeBusqueda>>& en);

  // Every section the sources may fill, each once, by `orden`.
  static std::vector<SeccionDeBusqueda> secciones(std::span<const ProveedorDeBusqueda* const> de);
  static std::vector<SeccionDeBusqueda> secciones(const std::vector<std::unique_ptr<ProveedorDeBusqueda>>& de);
};

}  // namespace sirel
