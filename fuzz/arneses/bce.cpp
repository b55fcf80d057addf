// The central bank's rates document: refused as malformed or without rates, or read as a real
// day and rates above zero under three-character upper-case codes, whose stored form reads back
// the same.
#include "Plataforma/json/Json.h"
#include "Plataforma/texto/Unicode.h"
#include "Plataforma/tiempo/Iso8601.h"
#include "SirelNucleo/Viaje/LectorBCE.h"
#include "soporte/Comun.h"

using fuzz::debe;
namespace texto = plataforma::texto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  sirel::CambiosDelDia cambios;
  try {
    cambios = sirel::LectorBCE::leer(plataforma::base::VistaDeBytes(datos, largo));
  } catch (const sirel::FalloMonedas& fallo) {
    debe(fallo.caso() != sirel::ErrorMonedas::sinRed, "a reading failure said there was no network");
    return 0;
  }
  debe(plataforma::tiempo::diaDesdeISO8601(cambios.fecha).has_value(), "a date that is no day");
  debe(!cambios.porEuro.empty(), "rates read without a single rate");
  debe(!cambios.otraFuente.has_value(), "the bank's rates came with a second source");
  for (const auto& [codigo, cambio] : cambios.porEuro) {
    debe(texto::contarCaracteres(codigo) == 3, "a code that is not three characters");
    debe(texto::mayusculas(codigo) == codigo, "a code that is not upper case");
    debe(cambio.signo() > 0, "a rate that is not above zero");
  }
  const std::string guardado = plataforma::json::codificar(cambios);
  debe(plataforma::json::decodificar<sirel::CambiosDelDia>(guardado) == cambios, "the stored rates read back otherwise");
  return 0;
}
