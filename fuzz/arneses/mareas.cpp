// The tides service's reply: read at a fixed instant in Madrid, it gives nothing or the tides of
// an acceptable reply (a station within 25 km, extremes in time order), and never throws.
#include <cmath>

#include "Plataforma/tiempo/Iso8601.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Viaje/Tiempo/Mareas.h"
#include "soporte/Comun.h"

using fuzz::debe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  static const plataforma::tiempo::Fecha ahora = plataforma::tiempo::fechaDesdeISO8601("2024-03-10T10:00:00Z").value();
  const auto mareas = sirel::Mareas::leer(plataforma::base::VistaDeBytes(datos, largo), ahora, sirel::zonaMadrid());
  if (!mareas) return 0;
  debe(std::isfinite(mareas->distanciaKm) && mareas->distanciaKm <= 25, "a station too far away");
  for (std::size_t i = 1; i < mareas->extremos.size(); ++i)
    debe(!(mareas->extremos[i].hora < mareas->extremos[i - 1].hora), "extremes out of time order");
  for (const auto& extremo : mareas->extremos) debe(std::isfinite(extremo.alturaM), "a height that is not finite");
  return 0;
}
