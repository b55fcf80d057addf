// The AI providers' replies. The first two bytes are the HTTP status (big-endian), the rest the
// body, read as an answer and as a model list in every wire format: each read either fails as
// FalloIA, with the status's own failure when the status is refused, or gives its value (an
// answer is never empty nor padded with white space).
#include <optional>
#include <string>

#include "SirelNucleo/IA/Respuestas.h"
#include "soporte/Comun.h"

using fuzz::debe;
using sirel::FalloIA;
using sirel::Respuestas;

namespace {

bool blanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  if (largo < 2) return 0;
  const std::int64_t estado = (std::int64_t{datos[0]} << 8) | datos[1];
  const plataforma::base::VistaDeBytes cuerpo(datos + 2, largo - 2);

  std::optional<FalloIA> delEstado;
  try {
    Respuestas::comprobarEstado(estado, cuerpo);
  } catch (const FalloIA& f) {
    delEstado = f;
  }
  debe(delEstado.has_value() == (estado < 200 || estado > 299), "a status judged otherwise");

  for (const sirel::FormatoIA formato : sirel::kFormatosIA) {
    try {
      const std::string texto = Respuestas::texto(formato, estado, cuerpo);
      debe(!delEstado, "an answer read under a refused status");
      debe(!texto.empty(), "an empty answer");
      debe(!blanco(texto.front()) && !blanco(texto.back()), "an answer not trimmed");
    } catch (const FalloIA& f) {
      debe(delEstado ? f == *delEstado : f.caso() == sirel::ErrorIA::respuestaRara,
           "an answer refused with another failure");
    }
    try {
      Respuestas::modelos(formato, estado, cuerpo);
      debe(!delEstado, "a model list read under a refused status");
    } catch (const FalloIA& f) {
      debe(delEstado ? f == *delEstado : f.caso() == sirel::ErrorIA::respuestaRara,
           "a model list refused with another failure");
    }
  }
  return 0;
}
