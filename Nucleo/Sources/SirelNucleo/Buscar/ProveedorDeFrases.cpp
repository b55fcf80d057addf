#include "SirelNucleo/Buscar/ProveedorDeFrases.h"

#include "SirelNucleo/Viaje/FrasesDeViaje.h"

namespace sirel {

const std::vector<std::string>& ProveedorDeFrases::cubre() {
  static const std::vector<std::string> k{"FrasesDeViaje.todas"};
  return k;
}

const std::vector<SeccionDeBusqueda>& ProveedorDeFrases::secciones() {
  static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::frases};
  return k;
}

std::vector<AciertoDeBusqueda> ProveedorDeFrases::resultados(const ConsultaDeBusqueda& consulta) const {
  std::vector<AciertoDeBusqueda> aciertos;
  for (const FraseDeViaje& f : FrasesDeViaje::todas()) {
    std::string tema(nombre(f.tema));
    const auto p = consulta.puntos(f.texto, {tema});
    if (!p) continue;
    aciertos.push_back(
        {SeccionDeBusqueda::frases, {"frase:" + f.texto, f.texto, std::move(tema), {LugarDeBusqueda::Viaje{"ayuda"}}, *p}});
  }
  return aciertos;
}

}  // namespace sirel
