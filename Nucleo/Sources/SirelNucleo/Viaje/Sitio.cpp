#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

std::string_view nombre(TipoDeSitio tipo) {
  switch (tipo) {
    case TipoDeSitio::hotel: return "Hoteles";
    case TipoDeSitio::playa: return "Playas";
    case TipoDeSitio::zonaTuristica: return "Zonas turísticas";
    case TipoDeSitio::restaurante: return "Restaurantes";
    case TipoDeSitio::museo: return "Museos";
    case TipoDeSitio::transporte: return "Transporte";
    case TipoDeSitio::otros: return "Otros";
  }
  return "Otros";
}

}  // namespace sirel
