/*
 * Chooses a trip's country by a vote among its positions. `puntos` gathers them, `propuesto` turns
 * them into country codes and counts, and `ponerSolo` stores the winner. The order of the
 * positions matters, because it settles ties.
 */
#include "SirelNucleo/Viaje/PaisDelViaje.h"

#include <algorithm>
#include <map>

#include "SirelNucleo/Viaje/Fronteras.h"
#include "SirelNucleo/Viaje/Paises.h"

namespace sirel {

std::vector<Coordenadas> PaisDelViaje::puntos(const MiViaje& viaje, const MisDestinos& destinos) {
  std::vector<Coordenadas> salida;
  for (const Reserva& reserva : viaje.ordenadas()) {
    if (reserva.coordenadas) salida.push_back(*reserva.coordenadas);
  }
  for (const Destino& destino : destinos.destinos) {
    for (const Sitio& sitio : destino.sitios) {
      if (sitio.coordenadas) salida.push_back(*sitio.coordenadas);
    }
  }
  return salida;
}

std::optional<std::string> PaisDelViaje::propuesto(const std::vector<Coordenadas>& puntos) {
  std::vector<std::string> codigos;
  for (const Coordenadas& punto : puntos) {
    std::optional<std::string> codigo = Fronteras::pais(punto);
    // Codes without a card are dropped before the Spanish rule, so they cannot push "ES" out.
    if (codigo && Paises::pais(*codigo) != nullptr) codigos.push_back(std::move(*codigo));
  }
  // One foreign position outweighs any number of Spanish ones: ES, ES, FR gives FR.
  if (std::any_of(codigos.begin(), codigos.end(), [](const std::string& c) { return c != "ES"; })) {
    std::erase(codigos, "ES");
  }
  if (codigos.empty()) return std::nullopt;
  std::map<std::string, std::size_t> cuenta;
  for (const std::string& c : codigos) ++cuenta[c];
  const std::string* mejor = &codigos.front();
  for (const std::string& c : codigos) {
    // Strictly greater, so FR, IT, IT, FR stays with FR.
    if (cuenta[c] > cuenta[*mejor]) mejor = &c;
  }
  return *mejor;
}

bool PaisDelViaje::ponerSolo(const std::optional<std::string>& pais, CuadernoDeViaje& cuaderno) {
  if (!pais) return false;
  if (cuaderno.pais()) {
    if (cuaderno.paisPuestoPor != PuestoPor::viaje) return false;
    if (*cuaderno.pais() == *pais) return false;
  }
  cuaderno.elegirPais(*pais, PuestoPor::viaje);
  return true;
}

}  // namespace sirel
