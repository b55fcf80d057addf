#include "SirelNucleo/Viaje/Relojes.h"

#include <array>
#include <cmath>

#include "Plataforma/base/Hash.h"
#include "Plataforma/texto/FormatoDeNumero.h"
#include "Plataforma/texto/Textos.h"
#include "SirelNucleo/Viaje/Distancia.h"

namespace sirel {

namespace RelojPartida {

namespace {

// |d| in es_ES with at most one decimal, ties to even: 5.75 gives "5,8". Every zone of today
// is a whole number of quarter hours from another, so the quarters up to a day and a half come
// from the formatter once, into a table; any other value goes to the formatter each time.
std::string horas(double d) {
  namespace textos = plataforma::texto;
  // Immutable once built, so one serves every call and thread.
  static const textos::FormatoDeNumero formato("es_ES", {0, 1, plataforma::decimal::Redondeo::mitadAPar, true});
  constexpr int kCuartos = 36 * 4;
  static const std::array<std::string, kCuartos + 1> hechas = [] {
    std::array<std::string, kCuartos + 1> t;
    for (int k = 0; k <= kCuartos; ++k) t[static_cast<std::size_t>(k)] = formato.escribir(k / 4.0);
    return t;
  }();
  const double a = std::fabs(d);
  const double cuartos = a * 4;
  // Quarters are exact in binary, so a value that is one is met exactly.
  if (cuartos <= kCuartos && cuartos == std::floor(cuartos)) return hechas[static_cast<std::size_t>(cuartos)];
  return formato.escribir(a);
}

}  // namespace

std::string texto(const CiudadDelReloj& ciudad, const std::optional<CiudadDelReloj>& partida,
                  const plataforma::tiempo::Zona& aparato, plataforma::tiempo::Fecha instante) {
  namespace textos = plataforma::texto;
  const double d = partida ? ciudad.diferencia(partida->zonaHoraria(), instante) : ciudad.diferencia(aparato, instante);
  // Not a number reads as the same hour, like zero; neither shows the hours.
  if (partida) {
    if (d > 0) return textos::traducirCon(textos::kDominioNucleo, "%@ h más que en %@", {horas(d), partida->nombre});
    if (d < 0) return textos::traducirCon(textos::kDominioNucleo, "%@ h menos que en %@", {horas(d), partida->nombre});
    return textos::traducirCon(textos::kDominioNucleo, "Misma hora que en %@", {partida->nombre});
  }
  if (d > 0) return textos::traducirCon(textos::kDominioNucleo, "%@ h más que aquí", {horas(d)});
  if (d < 0) return textos::traducirCon(textos::kDominioNucleo, "%@ h menos que aquí", {horas(d)});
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
