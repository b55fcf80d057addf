#include "SirelNucleo/Buscar/ProveedorDeAyuda.h"

#include "SirelNucleo/Buscar/FilasDeDinero.h"
#include "SirelNucleo/Buscar/FormasFijas.h"
#include "SirelNucleo/Buscar/PartesDelDetalle.h"
#include "SirelNucleo/Viaje/Embajadas.h"
#include "SirelNucleo/Viaje/Paises.h"

namespace sirel {

const std::vector<std::string>& ProveedorDeAyuda::cubre() {
  static const std::vector<std::string> k{"Paises.todos", "Embajadas.de"};
  return k;
}

const std::vector<SeccionDeBusqueda>& ProveedorDeAyuda::secciones() {
  static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::ayuda};
  return k;
}

namespace {

// What every search reads of a country card, made once from tables that never change: the
// forms of its title and of the other texts it is scored by, and its detail. The offices are taken in their order under the
// locale of that first use.
struct Ficha {
  const Pais* pais;
  buscar::FormasFijas formas;
  std::string detalle;
};

const std::vector<Ficha>& fichas() {
  static const std::vector<Ficha> k = [] {
    std::vector<Ficha> todas;
    for (const Pais& pais : Paises::todos()) {
      const std::vector<Representacion> sedes = Embajadas::de(pais.codigo);
      std::vector<std::optional<std::string>> otros;
      if (const buscar::FilaDeDinero* fila = buscar::filaDeDinero(pais.codigo)) otros = fila->otrosNombres;
      otros.emplace_back(ProveedorDeAyuda::kPalabrasDeAyuda);
      otros.push_back(pais.consulado ? std::optional<std::string>(pais.consulado->nombre) : std::nullopt);
      otros.push_back(pais.consulado ? pais.consulado->ciudad : std::nullopt);
      for (const Representacion& r : sedes) {
        otros.emplace_back(r.nombre);
        otros.push_back(r.ciudad);
      }
      std::optional<std::string> urgencias;
      if (const auto numero = pais.emergencias.aMarcar()) urgencias = "Urgencias " + *numero;
      std::optional<std::string> sede;
      if (!sedes.empty())
        sede = sedes.front().nombre;
      else if (pais.consulado)
        // Without a city the office's own name says where it is.
        sede = pais.consulado->ciudad ? "Consulado en " + *pais.consulado->ciudad : pais.consulado->nombre;
      todas.push_back({&pais, buscar::FormasFijas(pais.nombre, otros), buscar::unirPresentes({&urgencias, &sede})});
    }
    return todas;
  }();
  return k;
}

}  // namespace

std::vector<AciertoDeBusqueda> ProveedorDeAyuda::resultados(const ConsultaDeBusqueda& consulta) const {
  std::vector<AciertoDeBusqueda> aciertos;
  if (consulta.palabras().empty()) return aciertos;
  for (const Ficha& f : fichas()) {
    const auto p = f.formas.puntos(consulta);
    if (!p) continue;
    aciertos.push_back({SeccionDeBusqueda::ayuda,
                        {"ayuda:" + f.pais->codigo, f.pais->nombre, f.detalle, {LugarDeBusqueda::Ayuda{f.pais->codigo}}, *p}});
  }
  return aciertos;
}

}  // namespace sirel
