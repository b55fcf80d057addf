// The reading voices' readers of outside bytes: the cloned voice's replies under any status
// throw only its own failure, and cutting any text into pieces ends, loses nothing but white
// space, and keeps every piece within its limit unless it is a single character.
#include <cstdint>
#include <string>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Voz/VozPropia.h"
#include "SirelNucleo/Voz/VozVelmoria.h"
#include "soporte/Comun.h"

using fuzz::debe;
using sirel::VozPropia;
using sirel::VozVelmoria;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  if (largo == 0) return 0;
  static constexpr std::int64_t kEstados[] = {200, 201, 401, 403, 404, 429, 500};
  const std::int64_t estado = kEstados[datos[0] % 7];
  const plataforma::base::VistaDeBytes cuerpo(datos + 1, largo - 1);
  try {
    const std::string id = VozPropia::vozCreada(estado, cuerpo);
    debe(VozPropia::valida(id) == id, "an invalid voice identifier accepted");
  } catch (const sirel::FalloVozPropia&) {
  }
  try {
    (void)VozPropia::audio(estado, cuerpo);
  } catch (const sirel::FalloVozPropia&) {
  }
  try {
    VozPropia::borrada(estado, cuerpo);
  } catch (const sirel::FalloVozPropia&) {
  }

  const std::string texto = plataforma::texto::conReemplazos(fuzz::comoTexto(datos + 1, largo - 1));
  std::string sinBlancos, piezasSinBlancos;
  for (const auto& p : plataforma::texto::puntos(texto))
    if (!plataforma::texto::esEspacio(p.valor)) sinBlancos += p.rango.en(texto);
  const auto piezas = VozVelmoria::trozos(texto);
  for (std::size_t i = 0; i < piezas.size(); ++i) {
    const std::size_t limite = i == 0 ? VozVelmoria::primero : i == 1 ? VozVelmoria::segundo : VozVelmoria::maximo;
    debe(!piezas[i].empty(), "an empty piece");
    debe(plataforma::texto::puntos(piezas[i]).size() <= limite || plataforma::texto::contarCaracteres(piezas[i]) == 1,
         "a piece over its limit");
    for (const auto& p : plataforma::texto::puntos(piezas[i]))
      if (!plataforma::texto::esEspacio(p.valor)) piezasSinBlancos += p.rango.en(piezas[i]);
  }
  debe(piezasSinBlancos == sinBlancos, "cutting lost or changed text");
  (void)VozVelmoria::resto(texto, datos[0]);
  return 0;
}
