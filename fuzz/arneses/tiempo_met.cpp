// The weather service's forecast reply: read at a fixed instant in Madrid, it gives nothing or a
// forecast of the promised shape (at most 12 hours and 5 days, finite temperatures), and never
// throws.
#include <cmath>

#include "Plataforma/tiempo/Iso8601.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Viaje/Tiempo/LectorMET.h"
#include "soporte/Comun.h"

using fuzz::debe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  static const plataforma::tiempo::Fecha ahora = plataforma::tiempo::fechaDesdeISO8601("2024-01-15T10:30:00Z").value();
  const auto prevision = sirel::LectorMET::leer(plataforma::base::VistaDeBytes(datos, largo), ahora, sirel::zonaMadrid());
  if (!prevision) return 0;
  debe(prevision->horas.size() <= 12, "more than 12 hours");
  debe(prevision->dias.size() <= 5, "more than 5 days");
  debe(std::isfinite(prevision->ahora.temperatura), "a current temperature that is not finite");
  for (const auto& hora : prevision->horas) debe(std::isfinite(hora.temperatura), "an hour's temperature that is not finite");
  return 0;
}
