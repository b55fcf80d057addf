#include "SirelNucleo/Buscar/FilasDeDinero.h"

#include <map>

namespace sirel::buscar {

const FilaDeDinero* filaDeDinero(std::string_view codigo) {
  static const std::map<std::string, FilaDeDinero, std::less<>> kPorCodigo = [] {
    std::map<std::string, FilaDeDinero, std::less<>> m;
    for (const PaisConDinero& p : DineroDePaises::paises())
      m.try_emplace(p.codigo, FilaDeDinero{&p, {p.otrosNombres.begin(), p.otrosNombres.end()}});
    return m;
  }();
  const auto f = kPorCodigo.find(codigo);
  return f == kPorCodigo.end() ? nullptr : &f->second;
}

}  // namespace sirel::buscar
