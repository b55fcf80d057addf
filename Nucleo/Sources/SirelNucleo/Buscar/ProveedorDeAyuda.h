// The search source of help in a country: its emergency numbers and the Spanish embassies and
// consulates there. Every country is found by its name, its other names (from the money
// table), the names and cities of its offices, and the fixed words "urgencias emergencias
// policia ambulancia bomberos telefono consulado embajada", so "embajada" lists every country
// and "urgencias francia" finds France. Reads the country cards, the offices and the money
// table (each loaded once by its owner); what it reads of each card is made once, at the first
// search, with the offices in their order under the locale of then. Holds nothing; never
// throws; any thread.
#pragma once

#include <string>
#include <vector>

#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"

namespace sirel {

class ProveedorDeAyuda final : public ProveedorDe<ProveedorDeAyuda> {
 public:
  static const std::vector<std::string>& cubre();
  static const std::vector<SeccionDeBusqueda>& secciones();

  // The other text every country carries.
  static constexpr const char* kPalabrasDeAyuda =
      "urgencias emergencias policia ambulancia bomberos telefono consulado embajada";

  // Section `ayuda`, in the cards' order, the whole query scored: id "ayuda:<code>", titled by
  // the card's name, going to the country's help. Detail the present parts of ("Urgencias " and
  // the general, else police, else ambulance number; the first office's name, else "Consulado
  // en " and the card's consulate's city, or the consulate's name alone without a city) joined
  // with " · ".
  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const override;
};

}  // namespace sirel
