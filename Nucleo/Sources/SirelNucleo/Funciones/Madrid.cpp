#include "SirelNucleo/Funciones/Madrid.h"

#include <cstdio>
#include <cstdlib>

namespace sirel {

const plataforma::Zona& zonaMadrid() {
  static const plataforma::Zona madrid = [] {
    std::optional<plataforma::Zona> zona = plataforma::Zona::conId("Europe/Madrid");
    if (!zona) {
      std::fprintf(stderr, "time zone Europe/Madrid missing from the time-zone data\n");
      std::abort();
    }
    return *zona;
  }();
  return madrid;
}

namespace Madrid {

std::string fechaCorta(plataforma::Fecha fecha, const plataforma::Zona& zona) {
  const plataforma::ComponentesDeFecha dia =
      plataforma::Calendario(zona).componentes(fecha).value_or(plataforma::ComponentesDeFecha{});
  char texto[48];
  std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", dia.dia, dia.mes, dia.anio);
  return texto;
}

}  // namespace Madrid
}  // namespace sirel
