/*
 * Turns a map search result into a place ready to save, with its kind taken from the category
 * lookup.
 */
#include "SirelNucleo/Viaje/Candidato.h"

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/BuscarSitio.h"

namespace sirel {

TipoDeSitio Candidato::tipo() const { return BuscarSitio::tipo(categoria); }

Sitio Candidato::sitio() const {
  std::optional<Coordenadas> posicion;
  // Coordinates out of range leave the place without a position instead of rejecting it.
  if (coordenadas && coordenadas->validas()) posicion = coordenadas;
  return Sitio(plataforma::base::Uuid::nuevo(), tipo(), plataforma::texto::recortarEspacios(nombre), direccion,
               posicion, telefono, std::nullopt, web);
}

}  // namespace sirel
