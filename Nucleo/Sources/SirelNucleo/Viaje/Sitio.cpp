/*
 * Gives each kind of place its list label and fills the gaps of one place from another.
 */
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
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Otros";
}

void Sitio::completar(const Sitio& otro) {
  // Generic because coordenadas is not a text; a field absent on both sides stays absent.
  const auto llenar = [](auto& campo, const auto& suyo) {
    if (!campo) campo = suyo;
  };
  llenar(direccion, otro.direccion);
  llenar(coordenadas, otro.coordenadas);
  llenar(telefono, otro.telefono);
  llenar(correo, otro.correo);
  llenar(web, otro.web);
  llenar(horario, otro.horario);
  llenar(nota, otro.nota);
}

}  // namespace sirel
