// The search source of entry requirements: when the query speaks of entering a country (a
// visa, vaccines, a passport, the requirements), the countries named in the rest of it, with
// the document and the visa a traveller needs. A query without one of those words gives
// nothing, so a plain country name does not fill the section.
//
// Reads the entry table and the money table (each loaded once by its owner); holds nothing;
// never throws; any thread.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"
#include "SirelNucleo/Viaje/ParaEntrar.h"

namespace sirel {

class ProveedorDeParaEntrar final : public ProveedorDe<ProveedorDeParaEntrar> {
 public:
  static const std::vector<std::string>& cubre();
  static const std::vector<SeccionDeBusqueda>& secciones();

  // The words, in comparison form, that make a query one about entering a country ("visado",
  // "vacunas", "requisitos", "pasaporte", "eta" ...), and the words that only link the others
  // ("de", "para", "que", "piden" ...). Both are left out of what is scored. Built once, on
  // first use, safely from any thread.
  static const std::set<std::string, std::less<>>& deEntrada();
  static const std::set<std::string, std::less<>>& vacias();

  // Section `paraEntrar`, in the entry table's order: id "entrar:<code>", titled by the money
  // table's name of the country, found by that name and its other names, going to the trip's
  // screen "paraEntrar". An entry row whose code the money table lacks gives nothing.
  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const override;

  // "DNI o pasaporte", "Pasaporte" or "Documento según tu país", and "Sin visado", "Visado",
  // "Autorización electrónica" or "Visado según tu país", the present ones joined with " · ";
  // empty when the row states neither.
  static std::string detalle(const EntradaDePais& entrada);
};

}  // namespace sirel
