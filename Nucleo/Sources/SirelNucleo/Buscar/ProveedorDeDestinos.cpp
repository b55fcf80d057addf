#include "SirelNucleo/Buscar/ProveedorDeDestinos.h"

#include "SirelNucleo/Buscar/PartesDelDetalle.h"

namespace sirel {

const std::vector<std::string>& ProveedorDeDestinos::cubre() {
  static const std::vector<std::string> k{"MisDestinos.destinos"};
  return k;
}

const std::vector<SeccionDeBusqueda>& ProveedorDeDestinos::secciones() {
  static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::destinos};
  return k;
}

std::vector<AciertoDeBusqueda> ProveedorDeDestinos::resultados(const ConsultaDeBusqueda& consulta) const {
  std::vector<AciertoDeBusqueda> aciertos;
  for (const Destino& destino : destinos_.destinos) {
    const std::optional<std::string> nombreDelDestino = destino.nombre;
    const LugarDeBusqueda lugar{LugarDeBusqueda::Destino{destino.id}};
    if (const auto p = consulta.puntos(destino.nombre)) {
      const std::size_t n = destino.sitios.size();
      aciertos.push_back({SeccionDeBusqueda::destinos,
                          {"destino:" + destino.id.texto(), destino.nombre,
                           n == 1 ? std::string("1 sitio") : std::to_string(n) + " sitios", lugar, *p}});
    }
    for (const Sitio& sitio : destino.sitios) {
      const std::optional<std::string> tipo = std::string(nombre(sitio.tipo));
      const auto p = consulta.puntos(sitio.nombre,
                                     {tipo, sitio.direccion, sitio.horario, sitio.web, sitio.nota, nombreDelDestino});
      if (!p) continue;
      aciertos.push_back({SeccionDeBusqueda::destinos,
                          {"sitio:" + sitio.id.texto(), sitio.nombre,
                           buscar::unirPresentes({&tipo, &nombreDelDestino, &sitio.direccion}), lugar, *p}});
    }
  }
  return aciertos;
}

}  // namespace sirel
