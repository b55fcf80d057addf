/*
 * Filters the day's places once, in the constructor, so that pendientes and siguiente only test
 * the visited mark on the copies kept, while dias reads the full list it is given.
 */
#include "SirelNucleo/Viaje/LugaresDelMapa.h"

#include <algorithm>

namespace sirel {

namespace {

bool pendiente(const Sitio& sitio) { return !sitio.visitado.value_or(false); }

}  // namespace

RutaDelDia::RutaDelDia(std::int64_t dia, const std::vector<Sitio>& sitios) : dia_(dia) {
  for (const Sitio& sitio : sitios) {
    // A place without a day never equals `dia`, so it is left out.
    if (sitio.dia == dia && sitio.coordenadas && sitio.coordenadas->validas()) paradas_.push_back(sitio);
  }
}

std::vector<Sitio> RutaDelDia::pendientes() const {
  std::vector<Sitio> quedan;
  std::copy_if(paradas_.begin(), paradas_.end(), std::back_inserter(quedan), pendiente);
  return quedan;
}

std::optional<Sitio> RutaDelDia::siguiente() const {
  const auto primera = std::find_if(paradas_.begin(), paradas_.end(), pendiente);
  if (primera == paradas_.end()) return std::nullopt;
  return *primera;
}

std::vector<std::int64_t> RutaDelDia::dias(const std::vector<Sitio>& sitios) {
  std::vector<std::int64_t> dias;
  for (const Sitio& sitio : sitios) {
    if (sitio.dia) dias.push_back(*sitio.dia);
  }
  // std::unique drops only neighbouring repeats, so sorting must come first: 3, 1, 3 becomes 1, 3,
  // 3 and then 1, 3.
  std::sort(dias.begin(), dias.end());
  dias.erase(std::unique(dias.begin(), dias.end()), dias.end());
  return dias;
}

}  // namespace sirel
