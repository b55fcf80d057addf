// The embassy catalogue read from its bytes: it is refused as a JSON failure, or it writes as a
// document that reads back the same catalogue, with the same bytes the second time; each
// country's list sorts into a permutation of itself, and each office becomes a place or nothing.
#include <algorithm>

#include "SirelNucleo/Viaje/Embajadas.h"
#include "SirelNucleo/Viaje/OrdenDeNombres.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
using fuzz::debe;
using sirel::Embajadas;
using sirel::Representacion;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  Embajadas::Fichero fichero;
  try {
    fichero = Embajadas::Fichero::decodificar(fuzz::comoTexto(datos, largo));
  } catch (const json::FalloJSON&) {
    return 0;
  }
  const std::string escrito = json::codificar(fichero);
  const Embajadas::Fichero leido = Embajadas::Fichero::decodificar(escrito);
  debe(leido == fichero, "the catalogue reads back otherwise");
  debe(json::codificar(leido) == escrito, "the catalogue writes otherwise the second time");
  static const plataforma::texto::Comparador orden("es_ES", sirel::kOrdenDeNombres);
  for (const auto& [codigo, lista] : fichero.paises) {
    std::vector<Representacion> ordenada = lista;
    Embajadas::ordenar(ordenada, orden);
    debe(ordenada.size() == lista.size(), "sorting lost an office");
    for (const Representacion& r : lista) {
      debe(std::count(ordenada.begin(), ordenada.end(), r) == std::count(lista.begin(), lista.end(), r),
           "sorting changed an office");
      const auto sitio = r.comoSitio("es_ES");
      debe(!sitio || sitio->nombre == r.nombre, "a place under another name");
    }
  }
  return 0;
}
