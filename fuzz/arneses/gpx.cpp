// GPX files from outside: each input is refused with FalloGPX, or gives a route whose export
// is a document that imports again to the same fixes (to 8 decimals of a degree, 0.1 m of
// height and the second, a time no GPX date can hold aside) under the same name.
#include <cmath>

#include "Plataforma/tiempo/Iso8601.h"
#include "SirelNucleo/Montana/GPX.h"
#include "soporte/Comun.h"

using fuzz::debe;
using sirel::GPX;

namespace {

// Whether the export writes this time (the schema's years 0001 to 9999).
bool seEscribe(plataforma::tiempo::Fecha f) {
  return plataforma::tiempo::cabeEnISO8601(f) && f.unix() >= -62'135'596'800.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  sirel::Recorrido r;
  try {
    r = GPX::importar(fuzz::comoTexto(datos, largo));
  } catch (const sirel::FalloGPX&) {
    return 0;
  }
  debe(!r.puntos().empty(), "an import without points");
  const std::string exportado = GPX::exportar(r);
  sirel::Recorrido otra;
  try {
    otra = GPX::importar(exportado);
  } catch (const sirel::FalloGPX&) {
    fuzz::romper("an export does not import");
  }
  debe(otra.nombre == r.nombre, "the name changed on the way back");
  debe(otra.puntos().size() == r.puntos().size(), "points lost or gained on the way back");
  for (std::size_t i = 0; i < r.puntos().size(); ++i) {
    const sirel::PuntoDeRuta &p = r.puntos()[i], &q = otra.puntos()[i];
    debe(std::fabs(p.latitud - q.latitud) <= 5e-9 + 1e-12, "a latitude changed");
    const double lon = std::fabs(p.longitud - q.longitud);
    debe(lon <= 5e-9 + 1e-12 || std::fabs(lon - 360) <= 5e-9 + 1e-12, "a longitude changed");
    debe(p.altitud.has_value() == q.altitud.has_value(), "an altitude came or went");
    if (p.altitud) debe(std::fabs(*p.altitud - *q.altitud) <= 0.05 + std::fabs(*p.altitud) * 1e-15, "an altitude changed");
    if (seEscribe(p.hora)) debe(std::floor(p.hora.unix()) == q.hora.unix(), "a time changed");
  }
  return 0;
}
