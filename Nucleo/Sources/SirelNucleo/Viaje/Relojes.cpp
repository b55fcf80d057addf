#include "SirelNucleo/Viaje/Relojes.h"

#include <cmath>

#include "Plataforma/base/Hash.h"
#include "Plataforma/texto/FormatoDeNumero.h"
#include "Plataforma/texto/Textos.h"
#include "SirelNucleo/Viaje/Distancia.h"

namespace sirel {

namespace RelojPartida {

std::string texto(const CiudadDelReloj& ciudad, const std::optional<CiudadDelReloj>& partida,
                  const plataforma::tiempo::Zona& aparato, plataforma::tiempo::Fecha instante) {
  namespace textos = plataforma::texto;
  // Immutable once built, so one serves every call and thread.
  static const textos::FormatoDeNumero formato("es_ES", {0, 1, plataforma::decimal::Redondeo::mitadAPar, true});
  const double d = partida ? ciudad.diferencia(partida->zonaHoraria(), instante) : ciudad.diferencia(aparato, instante);
  const std::string n = formato.escribir(std::fabs(d));
  if (partida) {
    if (d > 0) return textos::traducirCon(textos::kDominioNucleo, "%@ h más que en %@", {n, partida->nombre});
    if (d < 0) return textos::traducirCon(textos::kDominioNucleo, "%@ h menos que en %@", {n, partida->nombre});
    return textos::traducirCon(textos::kDominioNucleo, "Misma hora que en %@", {partida->nombre});
  }
  if (d > 0) return textos::traducirCon(textos::kDominioNucleo, "%@ h más que aquí", {n});
  if (d < 0) return textos::traducirCon(textos::kDominioNucleo, "%@ h menos que aquí", {n});
  return textos::traducir(textos::kDominioNucleo, "Misma hora que aquí");
}

}  // namespace RelojPartida

namespace RelojesSolos {

std::vector<LugarSinReloj> faltan(const MiViaje& viaje, const MisDestinos& destinos, const CuadernoDeViaje& cuaderno) {
  std::vector<LugarSinReloj> candidatos;
  for (const Destino& destino : destinos.destinos) {
    for (const Sitio& sitio : destino.sitios) {
      if (sitio.coordenadas && sitio.coordenadas->validas()) {
        candidatos.push_back({destino.nombre, *sitio.coordenadas});
        break;
      }
    }
  }
  for (const Reserva& reserva : viaje.ordenadas())
    if (reserva.coordenadas && reserva.coordenadas->validas()) candidatos.push_back({std::nullopt, *reserva.coordenadas});

  std::vector<Coordenadas> cubiertas;
  for (const CiudadDelReloj& c : cuaderno.ciudades) cubiertas.push_back({c.latitud, c.longitud});
  if (cuaderno.relojesPropuestos)
    cubiertas.insert(cubiertas.end(), cuaderno.relojesPropuestos->begin(), cuaderno.relojesPropuestos->end());

  std::vector<LugarSinReloj> solos;
  for (LugarSinReloj& candidato : candidatos) {
    const Coordenadas& aqui = candidato.coordenadas;
    bool cubierta = false;
    for (const Coordenadas& c : cubiertas) {
      // A NaN distance is never below the radius.
      if (distancia::porArcoseno(c.latitud, c.longitud, aqui.latitud, aqui.longitud) < radio) {
        cubierta = true;
        break;
      }
    }
    if (cubierta) continue;
    cubiertas.push_back(aqui);
    solos.push_back(std::move(candidato));
  }
  return solos;
}

}  // namespace RelojesSolos
}  // namespace sirel

std::size_t std::hash<sirel::LugarSinReloj>::operator()(const sirel::LugarSinReloj& l) const noexcept {
  std::size_t semilla = 0;
  plataforma::base::mezclarHashDeOpcional(semilla, l.nombre);
  plataforma::base::mezclarHash(semilla, l.coordenadas);
  return semilla;
}
