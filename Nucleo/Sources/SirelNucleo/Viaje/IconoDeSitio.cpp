#include "SirelNucleo/Viaje/IconoDeSitio.h"

#include <string>

#include "Plataforma/texto/Unicode.h"

namespace sirel::IconoDeSitio {

std::string_view nombre(TipoDeSitio tipo, std::string_view sitio) {
  switch (tipo) {
    case TipoDeSitio::hotel: return "bed.double";
    case TipoDeSitio::playa: return "beach.umbrella";
    case TipoDeSitio::zonaTuristica: return "camera";
    case TipoDeSitio::restaurante: return "fork.knife";
    case TipoDeSitio::museo: return "building.columns";
    case TipoDeSitio::otros: return "mappin";
    case TipoDeSitio::transporte: {
      // Spanish lower-casing is the root rule, which is what minusculas applies; composed, so
      // that an accent typed as a combining mark still matches "aéroport".
      const std::string plegado = plataforma::texto::nfc(plataforma::texto::minusculas(sitio));
      for (std::string_view palabra : palabrasDeAeropuerto)
        if (plegado.find(palabra) != std::string::npos) return "airplane";
      return "tram";
    }
  }
  return "mappin";
}

}  // namespace sirel::IconoDeSitio
