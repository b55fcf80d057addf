/*
 * Builds a note from its first nine fields, and refuses a date whose year the ISO 8601 form of the
 * notes file cannot hold.
 */
#include "SirelNucleo/Datos/Nota.h"

#include <array>
#include <utility>

#include "Plataforma/base/Hash.h"
#include "Plataforma/tiempo/Iso8601.h"

namespace sirel {

// The strings and lists arrive by value and are moved into the fields, so a caller that hands over
// temporaries pays for no deep copy.
Nota::Nota(plataforma::base::Uuid id_, plataforma::tiempo::Fecha fecha_, std::string texto_,
           std::optional<std::string> mejorado_, std::optional<std::string> traduccion_,
           std::optional<std::string> idiomaTraduccion_, std::optional<std::string> audio_, Origen origen_,
           std::optional<std::vector<Segmento>> segmentos_)
    : id(id_),
      fecha(fecha_),
      texto(std::move(texto_)),
      mejorado(std::move(mejorado_)),
      traduccion(std::move(traduccion_)),
      idiomaTraduccion(std::move(idiomaTraduccion_)),
      audio(std::move(audio_)),
      origen(origen_),
      segmentos(std::move(segmentos_)) {}

void exigirFechaGuardable(const Nota& nota) {
  if (!plataforma::tiempo::cabeEnISO8601(nota.fecha))
    throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido, "\"fecha\" fuera de los años 0000-9999");
}

}  // namespace sirel
