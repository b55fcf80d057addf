// The search source over the user's saved destinations and the places filed in them.
//
// Each destination is scored by its name alone; each of its places by its own name, with its
// kind's label, address, opening hours, web, note and the destination's name as the other
// texts, so a query that names the destination also finds every place in it. Hits come
// destination by destination, each destination's own hit before those of its places. Holds a
// copy of the destinations, and the forms its first search made of them, shared by copies;
// never throws; any thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"
#include "SirelNucleo/Viaje/Destinos.h"

namespace sirel {

class ProveedorDeDestinos final : public ProveedorDe<ProveedorDeDestinos> {
 public:
  explicit ProveedorDeDestinos(MisDestinos destinos);

  static const std::vector<std::string>& cubre();
  static const std::vector<SeccionDeBusqueda>& secciones();

  const MisDestinos& destinos() const { return destinos_; }

  // Section `destinos`. A destination: id "destino:<id>", detail "1 sitio" or "<n> sitios",
  // going to the destination. A place: id "sitio:<id>", detail the present parts of (kind's
  // label, destination's name, address) joined with " · ", going to its destination.
  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const override;
  bool porHacer(const ConsultaDeBusqueda& consulta, std::vector<AciertoPorHacer>& aciertos) const override;
  ResultadoDeBusqueda hacer(std::size_t clave) const override;

 private:
  struct Formas;
  MisDestinos destinos_;
  std::shared_ptr<Formas> formas_;
  const Formas& formas() const;
};

}  // namespace sirel
