#include "SirelNucleo/Viaje/MismoSitio.h"

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Distancia.h"

namespace sirel::MismoSitio {

std::string nombreComparable(std::string_view nombre) {
  return plataforma::texto::plegar(plataforma::texto::recortarBlancos(nombre));
}

namespace {

bool cerca(const Sitio& existente, const Sitio& nuevo) {
  if (!existente.coordenadas || !nuevo.coordenadas) return true;
  const Coordenadas& e = *existente.coordenadas;
  const Coordenadas& n = *nuevo.coordenadas;
  return distancia::porArcoseno(e.latitud, e.longitud, n.latitud, n.longitud) < kRadio;
}

}  // namespace

bool mismo(const Sitio& existente, std::string_view nombreDelExistente, const Sitio& nuevo,
           std::string_view nombreDelNuevo) {
  if (existente.id == nuevo.id) return true;
  return existente.tipo == nuevo.tipo && nombreDelExistente == nombreDelNuevo && cerca(existente, nuevo);
}

bool mismo(const Sitio& existente, const Sitio& nuevo, std::string_view nombreDelNuevo) {
  if (existente.id == nuevo.id) return true;
  return existente.tipo == nuevo.tipo && nombreComparable(existente.nombre) == nombreDelNuevo &&
         cerca(existente, nuevo);
}

}  // namespace sirel::MismoSitio
