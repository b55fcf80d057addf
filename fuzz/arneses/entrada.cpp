// The entry-requirements table read from its bytes: it is refused as a JSON failure, or it
// writes as a document that reads back the same table, with the same bytes the second time.
#include "SirelNucleo/Viaje/ParaEntrar.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
using fuzz::debe;
using sirel::ParaEntrar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  ParaEntrar::Fichero tabla;
  try {
    tabla = ParaEntrar::Fichero::decodificar(fuzz::comoTexto(datos, largo));
  } catch (const json::FalloJSON&) {
    return 0;
  }
  const std::string escrito = json::codificar(tabla);
  const ParaEntrar::Fichero leida = ParaEntrar::Fichero::decodificar(escrito);
  debe(leida == tabla, "the table reads back otherwise");
  debe(json::codificar(leida) == escrito, "the table writes otherwise the second time");
  for (std::size_t i = 0; i < tabla.paises.size(); ++i) {
    const sirel::EntradaDePais& fila = tabla.paises[i];
    debe(std::hash<sirel::EntradaDePais>{}(fila) == std::hash<sirel::EntradaDePais>{}(leida.paises[i]),
         "equal rows hash otherwise");
    for (const sirel::Tramite& t : fila.tramites) (void)ParaEntrar::esOficial(t.url, tabla.dominiosOficiales);
  }
  return 0;
}
