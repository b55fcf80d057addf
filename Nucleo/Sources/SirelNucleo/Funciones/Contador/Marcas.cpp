/*
 * Keeps the list of marks sorted and spaced, and maps each mark to one segment index.
 */
#include "SirelNucleo/Funciones/Contador/Marcas.h"

#include <algorithm>
#include <cmath>

namespace sirel {

std::vector<double> Marcas::anadir(double marca, std::vector<double> marcas) {
  if (!std::isfinite(marca)) return marcas;
  for (double otra : marcas)
    if (std::fabs(otra - marca) < 1.0) return marcas;
  marcas.push_back(marca);
  std::sort(marcas.begin(), marcas.end());
  return marcas;
}

namespace {

std::size_t indiceDe(const std::vector<Segmento>& segmentos, double marca) {
  for (std::size_t i = 0; i < segmentos.size(); ++i)
    if (segmentos[i].inicio <= marca && marca < segmentos[i].fin) return i;
  // The index is unsigned, so it is tested before being decremented. With segments 0–4 and 6–9, a
  // mark at 5 gives index 0.
  for (std::size_t i = segmentos.size(); i-- > 0;)
    if (segmentos[i].inicio <= marca) return i;
  return 0;
}

}  // namespace

std::set<std::size_t> Marcas::importantes(const std::vector<Segmento>& segmentos, const std::vector<double>& marcas) {
  std::set<std::size_t> indices;
  // Without this, indiceDe would fall back to index 0, which names no segment here.
  if (segmentos.empty()) return indices;
  for (double marca : marcas) indices.insert(indiceDe(segmentos, marca));
  return indices;
}

}  // namespace sirel
