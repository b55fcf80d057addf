// The AI fill-in never lets a reply change what was found: every value the keyword reader gave
// stays (only a last moment not after the first may go), every value added passes the field's
// check against the photo text, and a last moment left beside a first is after it. The input is the
// reply, a NUL byte, then the photo text (without a NUL, the reply is read against itself).
#include <string>

#include "SirelNucleo/Viaje/Foto/IAFoto.h"
#include "SirelNucleo/Viaje/Foto/LectorDeFoto.h"
#include "soporte/Comun.h"

using fuzz::debe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view entrada = fuzz::comoTexto(datos, largo);
  const std::size_t corte = entrada.find('\0');
  const std::string_view respuesta = entrada.substr(0, corte);
  const std::string_view texto = corte == std::string_view::npos ? entrada : entrada.substr(corte + 1);

  const sirel::DatosDeFoto leido = sirel::LectorDeFoto::leer(texto, {2024, 2, 1});
  const sirel::DatosDeFoto completo = sirel::IAFoto::completar(leido, respuesta, texto);
  const auto antes = leido.campos();
  const auto despues = completo.campos();
  for (const auto& [campo, valor] : antes) {
    const auto it = despues.find(campo);
    if (it == despues.end()) {
      debe(campo == "hasta", "a value found was dropped");
      continue;
    }
    debe(it->second == valor, "a value found was replaced");
  }
  for (const auto& [campo, valor] : despues) {
    if (antes.count(campo)) continue;
    debe(sirel::IAFoto::aceptable(campo, valor, texto), "a value added that the text does not bear out");
    debe(!valor.empty(), "an empty value added");
  }
  if (completo.desde && completo.hasta) debe(*completo.hasta > *completo.desde, "a last moment not after the first");
  if (!sirel::IAFoto::objeto(respuesta)) debe(completo == leido, "a reply without an object changed the fields");
  return 0;
}
