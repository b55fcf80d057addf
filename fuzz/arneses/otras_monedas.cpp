// The second source's table: refused as malformed, or read as a real day and rates within the
// bounds under current, not withdrawn, upper-case ISO codes other than the euro.
#include "SirelNucleo/Viaje/OtrasMonedas.h"
#include "soporte/Comun.h"

using fuzz::debe;
using sirel::OtrasMonedas;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  OtrasMonedas::Leido leido;
  try {
    leido = OtrasMonedas::leer(plataforma::base::VistaDeBytes(datos, largo));
  } catch (const sirel::FalloMonedas& fallo) {
    debe(fallo.caso() == sirel::ErrorMonedas::malFormado, "a table refused for another reason");
    return 0;
  }
  debe(OtrasMonedas::dia(leido.fecha).has_value(), "a date that is no day");
  for (const auto& [codigo, cambio] : leido.porEuro) {
    debe(OtrasMonedas::enUso().contains(codigo), "a code outside the current ISO list");
    debe(codigo != "EUR" && !OtrasMonedas::retiradas().contains(codigo), "the euro or a withdrawn code");
    debe(cambio >= OtrasMonedas::porEuroMinimo() && cambio <= OtrasMonedas::porEuroMaximo(), "a rate out of bounds");
  }
  return 0;
}
