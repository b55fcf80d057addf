/*
 * Supplies one shared Madrid time zone and writes a date as day, month and year in whichever zone
 * the caller passes.
 */
#include "SirelNucleo/Funciones/Madrid.h"

#include <cstdio>
#include <cstdlib>

namespace sirel {

const plataforma::tiempo::Zona& zonaMadrid() {
  static const plataforma::tiempo::Zona madrid = [] {
    std::optional<plataforma::tiempo::Zona> zona = plataforma::tiempo::Zona::conId("Europe/Madrid");
    if (!zona) {
      std::fprintf(stderr, "time zone Europe/Madrid missing from the time-zone data\n");
      std::abort();
    }
    return *zona;
  }();
  return madrid;
}

namespace Madrid {

std::string fechaCorta(plataforma::tiempo::Fecha fecha, const plataforma::tiempo::Zona& zona) {
  const plataforma::tiempo::ComponentesDeFecha dia =
      plataforma::tiempo::Calendario(zona).componentes(fecha).value_or(plataforma::tiempo::ComponentesDeFecha{});
  char texto[48];
  // Three 32-bit numbers of up to 11 characters, two slashes and the terminator need 36 bytes at
  // most.
  std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", dia.dia, dia.mes, dia.anio);
  return texto;
}

}  // namespace Madrid
}  // namespace sirel
