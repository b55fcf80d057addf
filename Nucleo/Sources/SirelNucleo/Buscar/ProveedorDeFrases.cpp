/*
 * Scores each built-in phrase against the query and turns the matches into hits that open the help
 * screen. The comparison forms are made once by formas(), while the shown text and theme are read
 * again from the phrase table for each hit. The two are paired by index, so both must keep the
 * same order and length.
 */
#include "SirelNucleo/Buscar/ProveedorDeFrases.h"

#include "SirelNucleo/Buscar/FormasFijas.h"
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

namespace {

// Each phrase's forms, in table order, made once: the table never changes.
const std::vector<buscar::FormasFijas>& formas() {
  // A function-local static is initialised once even when several threads search at the same time,
  // and it is only read afterwards.
  static const std::vector<buscar::FormasFijas> k = [] {
    std::vector<buscar::FormasFijas> todas;
    // Each phrase adds exactly one entry; skipping one would shift the following forms onto the
    // wrong phrases.
    for (const FraseDeViaje& f : FrasesDeViaje::todas())
      todas.emplace_back(f.texto, std::vector<std::optional<std::string>>{std::string(nombre(f.tema))});
    return todas;
  }();
  return k;
}

}  // namespace

std::vector<AciertoDeBusqueda> ProveedorDeFrases::resultados(const ConsultaDeBusqueda& consulta) const {
  std::vector<AciertoDeBusqueda> aciertos;
  const auto& frases = FrasesDeViaje::todas();
  for (std::size_t i = 0; i < frases.size(); ++i) {
    const FraseDeViaje& f = frases[i];
    const auto p = formas()[i].puntos(consulta);
    if (!p) continue;
    std::string tema(nombre(f.tema));
    aciertos.push_back(
        {SeccionDeBusqueda::frases, {"frase:" + f.texto, f.texto, std::move(tema), {LugarDeBusqueda::Viaje{"ayuda"}}, *p}});
  }
  return aciertos;
}

}  // namespace sirel
