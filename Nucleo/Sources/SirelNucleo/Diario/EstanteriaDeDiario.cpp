/*
 * Gives the shelf's display orders, each sorted on a copy so that the stored order stays as it is.
 */
#include "SirelNucleo/Diario/EstanteriaDeDiario.h"

#include <algorithm>

namespace sirel {

plataforma::texto::Comparador EstanteriaDeDiario::ordenDeCarpetas() {
  // Comparing digit runs by value puts "Viaje 2" before "Viaje 10".
  return plataforma::texto::Comparador::delLocaleActual({plataforma::texto::Fuerza::terciaria, true});
}

std::vector<BlogDeDiario> EstanteriaDeDiario::blogsEn(const std::optional<plataforma::base::Uuid>& carpeta) const {
  std::vector<BlogDeDiario> elegidos;
  for (const BlogDeDiario& b : blogs) {
    // Two absent optionals compare equal, so asking with no folder picks the blogs that have none.
    if (b.carpeta == carpeta) elegidos.push_back(b);
  }
  std::stable_sort(elegidos.begin(), elegidos.end(),
                   [](const BlogDeDiario& a, const BlogDeDiario& b) { return a.creado.desde2001 > b.creado.desde2001; });
  return elegidos;
}

std::vector<CarpetaDeDiario> EstanteriaDeDiario::carpetasOrdenadas(const plataforma::texto::Comparador& orden) const {
  std::vector<CarpetaDeDiario> ordenadas = carpetas;
  orden.ordenar(ordenadas, [](const CarpetaDeDiario& c) -> const std::string& { return c.nombre; });
  return ordenadas;
}

}  // namespace sirel
