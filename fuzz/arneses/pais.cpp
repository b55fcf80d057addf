// A country card read from a stored document: it is refused as a JSON failure, or it writes as
// a document that reads back the same card, with the same bytes the second time.
#include "SirelNucleo/Viaje/Pais.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
using fuzz::debe;
using sirel::Pais;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  Pais tarjeta;
  try {
    tarjeta = json::decodificar<Pais>(fuzz::comoTexto(datos, largo));
  } catch (const json::FalloJSON&) {
    return 0;
  }
  const std::string escrito = json::codificar(tarjeta);
  const Pais leida = json::decodificar<Pais>(escrito);
  debe(leida == tarjeta, "the card reads back otherwise");
  debe(std::hash<Pais>{}(leida) == std::hash<Pais>{}(tarjeta), "equal cards hash otherwise");
  debe(json::codificar(leida) == escrito, "the card writes otherwise the second time");
  (void)tarjeta.camposRellenos();
  if (tarjeta.consulado) (void)tarjeta.consulado->comoSitio("es_ES");
  return 0;
}
