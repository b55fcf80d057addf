/*
 * Looks up a country's row through a map whose entries point into the money table, which must
 * therefore stay in place.
 */
#include "SirelNucleo/Buscar/FilasDeDinero.h"

#include <map>

namespace sirel::buscar {

const FilaDeDinero* filaDeDinero(std::string_view codigo) {
  static const std::map<std::string, FilaDeDinero, std::less<>> kPorCodigo = [] {
    std::map<std::string, FilaDeDinero, std::less<>> m;
    for (const PaisConDinero& p : DineroDePaises::paises()) {
      // Keeps the first row of a repeated code and spares folding the names of the others.
      if (m.contains(p.codigo)) continue;
      std::vector<std::optional<std::string>> otros(p.otrosNombres.begin(), p.otrosNombres.end());
      FormasFijas formas(p.nombre, otros);
      m.emplace(p.codigo, FilaDeDinero{&p, std::move(otros), std::move(formas)});
    }
    return m;
  }();
  const auto f = kPorCodigo.find(codigo);
  return f == kPorCodigo.end() ? nullptr : &f->second;
}

}  // namespace sirel::buscar
