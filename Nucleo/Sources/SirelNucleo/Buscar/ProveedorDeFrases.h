// The search source over the built-in useful phrases: each phrase is found by its text and by
// its theme's label, which is also its detail. Holds nothing; never throws; any thread.
#pragma once

#include <string>
#include <vector>

#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"

namespace sirel {

class ProveedorDeFrases final : public ProveedorDe<ProveedorDeFrases> {
 public:
  static const std::vector<std::string>& cubre();
  static const std::vector<SeccionDeBusqueda>& secciones();

  // Section `frases`, in the table's order: id "frase:" and the phrase's text, going to the
  // trip's screen "ayuda".
  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const override;
};

}  // namespace sirel
