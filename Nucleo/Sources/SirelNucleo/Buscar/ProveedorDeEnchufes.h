// The search source of plug types: the query without the words that only say a plug is sought
// ("enchufe", "tipo", "clavija", "de" ...) picks a plug by its letter ("tipo g"), or is scored
// against each type's title "Tipo X", its name, its standards and the names of the countries
// that use it; a query of nothing but those words lists every type. Reads the plug table and
// the country cards (each loaded once by its owner); holds nothing; never throws; any thread.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"
#include "SirelNucleo/Viaje/Enchufes.h"

namespace sirel {

class ProveedorDeEnchufes final : public ProveedorDe<ProveedorDeEnchufes> {
 public:
  static const std::vector<std::string>& cubre();
  static const std::vector<SeccionDeBusqueda>& secciones();

  // "enchufe", "enchufes", "tipo", "tipos", "clavija", "clavijas", "toma", "de", "del", "en",
  // in comparison form. Built once, on first use, safely from any thread.
  static const std::set<std::string, std::less<>>& vacias();

  // Section `enchufes`, in the table's order: id "enchufe:<letter>", title "Tipo <letter>",
  // detail its name, " · " and its voltage, going to the plug. Only those words: every type
  // at level 3. One word of one character left: the type of that letter at level 0.
  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const override;

 private:
  static AciertoDeBusqueda fila(const TipoDeEnchufe& tipo, int puntos);
};

}  // namespace sirel
