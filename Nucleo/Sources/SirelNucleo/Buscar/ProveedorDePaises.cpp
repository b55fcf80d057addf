/*
 * Finds countries by what is left of a query once the filler words are gone. The search drops the
 * filler, joins the rest into one text and has the money table score its rows against it, turning
 * a scored row into a hit. The fixed lists are function-local statics, so the references handed
 * out stay valid.
 */
#include "SirelNucleo/Buscar/ProveedorDePaises.h"

#include "SirelNucleo/Viaje/DineroDePaises.h"

namespace sirel {

const std::vector<std::string>& ProveedorDePaises::cubre() {
  static const std::vector<std::string> k{"DineroDePaises.paises"};
  return k;
}

const std::vector<SeccionDeBusqueda>& ProveedorDePaises::secciones() {
  static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::paises};
  return k;
}

const std::set<std::string, std::less<>>& ProveedorDePaises::vacias() {
  static const std::set<std::string, std::less<>> k{"moneda", "monedas", "divisa", "dinero", "de",
                                                    "del",    "en",      "que",    "usa",    "pais"};
  return k;
}

std::vector<AciertoDeBusqueda> ProveedorDePaises::resultados(const ConsultaDeBusqueda& consulta) const {
  const ConsultaDeBusqueda resto = consulta.sin(vacias());
  std::string texto;
  for (const auto& p : resto.palabras()) {
    if (!texto.empty()) texto += ' ';
    texto += p;
  }
  // A query made only of filler, such as "moneda de", ends here, so no country is scored against
  // an empty text.
  if (texto.empty()) return {};

  std::vector<AciertoDeBusqueda> aciertos;
  for (const PaisConDinero& pais : DineroDePaises::paises()) {
    // Must stay ahead of the hit built below, which calls front() on this list: on an empty vector
    // that is undefined.
    if (pais.monedas.empty()) continue;
    const auto p = DineroDePaises::puntos(pais, texto);
    if (!p) continue;
    std::string detalle = "Usa ";
    for (std::size_t i = 0; i < pais.monedas.size(); ++i) {
      if (i > 0) detalle += " y ";
      detalle += DineroDePaises::nombre(pais.monedas[i]) + " (" + pais.monedas[i] + ")";
    }
    aciertos.push_back({SeccionDeBusqueda::paises,
                        {"pais:" + pais.codigo, pais.nombre, std::move(detalle),
                         {LugarDeBusqueda::Pais{pais.codigo, pais.monedas.front()}}, static_cast<int>(*p)}});
  }
  return aciertos;
}

}  // namespace sirel
