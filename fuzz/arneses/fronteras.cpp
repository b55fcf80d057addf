// Country outlines read from a document: refused as a JSON failure, or written as a document
// that reads back the same; and a lookup at the input's own points, and beside them, gives
// nothing or one of its codes.
#include <cmath>

#include "SirelNucleo/Viaje/Fronteras.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
using fuzz::debe;
using sirel::Fronteras;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  Fronteras::Fichero fichero;
  try {
    fichero = Fronteras::Fichero::decodificar(fuzz::comoTexto(datos, largo));
  } catch (const json::FalloJSON&) {
    return 0;
  }
  const std::string escrito = json::codificar(fichero);
  debe(Fronteras::Fichero::decodificar(escrito) == fichero, "the outlines read back otherwise");

  const Fronteras::Tabla tabla(fichero);
  std::size_t preguntas = 0;
  for (const auto& [codigo, anillos] : fichero.paises) {
    for (const Fronteras::Anillo& anillo : anillos) {
      for (const Fronteras::Punto& p : anillo) {
        if (++preguntas > 200) return 0;
        for (const double d : {0.0, 0.1, -0.2, 0.5}) {
          const std::optional<std::string> pais = tabla.pais({p[1] + d, p[0] - d});
          debe(!pais || fichero.paises.count(*pais) == 1, "a code that the file does not hold");
        }
      }
    }
  }
  return 0;
}
