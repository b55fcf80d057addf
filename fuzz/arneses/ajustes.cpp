// The remote settings document: it is refused as a JSON or settings failure, or its settings
// write as a document that reads back the same. The kept-copy reader agrees with leer().
#include "SirelNucleo/Lanzamiento/AjustesDeLaWeb.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
using fuzz::debe;
using sirel::AjustesDeLaWeb;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const plataforma::base::VistaDeBytes bytes(datos, largo);
  AjustesDeLaWeb ajustes;
  try {
    ajustes = AjustesDeLaWeb::leer(bytes);
  } catch (const json::FalloJSON&) {
    debe(!AjustesDeLaWeb::guardados(bytes).has_value(), "a refused document reads as a kept copy");
    return 0;
  } catch (const sirel::FalloAjustes&) {
    debe(!AjustesDeLaWeb::guardados(bytes).has_value(), "a refused document reads as a kept copy");
    return 0;
  }
  debe(ajustes.version == AjustesDeLaWeb::kVersion, "settings of another version were read");
  debe(AjustesDeLaWeb::guardados(bytes) == ajustes, "the kept copy reads otherwise");
  const std::string escrito = json::codificar(ajustes, json::Fechas::iso8601);
  debe(AjustesDeLaWeb::leer(plataforma::base::bytesDe(escrito)) == ajustes, "the settings read back otherwise");
  return 0;
}
