// The search source of countries and the currencies they use, over the money table: the query
// without the words that only say a currency is sought ("moneda", "divisa", "de" ...) is scored
// by the money table's own country score, so "moneda de japón" and "japón" find the same
// country. Reads the money table (loaded once by its owner); holds nothing; never throws; any
// thread.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"

namespace sirel {

class ProveedorDePaises final : public ProveedorDe<ProveedorDePaises> {
 public:
  static const std::vector<std::string>& cubre();
  static const std::vector<SeccionDeBusqueda>& secciones();

  // "moneda", "monedas", "divisa", "dinero", "de", "del", "en", "que", "usa", "pais", in
  // comparison form. Built once, on first use, safely from any thread.
  static const std::set<std::string, std::less<>>& vacias();

  // Section `paises`, in the money table's order: id "pais:<code>", titled by the country's
  // name, detail "Usa " and its currencies as "Nombre (CÓDIGO)" joined with " y ", going to
  // the country with its first currency. A row without currencies gives nothing.
  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const override;
};

}  // namespace sirel
