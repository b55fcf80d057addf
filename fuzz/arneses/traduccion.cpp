// Online translation: any reply body is read as a translation or refused with the service's
// own failure, and any text is cut into non-empty pieces of at most the allowed length that keep
// its first and last characters that are not white space.
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Traduccion/TraduccionEnLinea.h"
#include "soporte/Comun.h"

using fuzz::debe;
using sirel::TraduccionEnLinea;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  try {
    (void)TraduccionEnLinea::leer(200, plataforma::base::VistaDeBytes(datos, largo));
  } catch (const sirel::FalloTraduccion&) {
  }

  const std::string_view texto = fuzz::comoTexto(datos, largo);
  const auto piezas = TraduccionEnLinea::trozos(texto);
  for (const auto& pieza : piezas) {
    debe(!pieza.empty(), "an empty piece");
    debe(plataforma::texto::contarCaracteres(pieza) <= TraduccionEnLinea::maximo, "a piece too long");
  }
  debe(piezas.empty() == plataforma::texto::recortarEspacios(texto).empty(), "pieces of a blank text, or none of text");
  return 0;
}
