// The booking layout readers never refuse and never make up a shape: a booking, when given, is
// a flight whose legs each run between two codes of three capitals, or a hotel stay with a
// confirmation number of digits and dots and, if any, a position within ±90 and ±180; its
// details carry the zone passed in, and from a well-formed text it encodes and reads back the
// same. The first byte picks the zone, the next two today (a day of 2020 to 2031), the rest is
// the text.
#include <algorithm>
#include <cstdint>
#include <string>

#include "Plataforma/json/Json.h"
#include "Plataforma/texto/Unicode.h"
#include "Plataforma/tiempo/Calendario.h"
#include "SirelNucleo/Viaje/Foto/LectorDeReserva.h"
#include "soporte/Comun.h"

using fuzz::debe;

namespace {

bool tresMayusculas(const std::string& codigo) {
  return codigo.size() == 3 && std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  static const char* const kZonas[] = {
      "Europe/Madrid", "UTC", "Asia/Kathmandu", "America/New_York", "Australia/Lord_Howe", "Pacific/Kiritimati"};
  if (largo < 3) return 0;
  const plataforma::tiempo::Zona zona = *plataforma::tiempo::Zona::conId(kZonas[datos[0] % std::size(kZonas)]);
  const sirel::DiaDeFoto hoy{2020 + datos[1] % 12, 1 + datos[2] % 12, 1 + datos[2] / 12 % 28};
  const std::string_view texto = fuzz::comoTexto(datos + 3, largo - 3);

  const std::optional<sirel::Reserva> r = sirel::LectorDeReserva::reserva(texto, hoy, zona);
  if (!r) return 0;
  debe(r->detalles.has_value(), "a booking without details");
  debe(r->detalles->zona == zona.id(), "details without the zone passed in");
  if (r->tipo == sirel::TipoDeReserva::vuelo) {
    debe(r->detalles->tramos && !r->detalles->tramos->empty(), "a flight without legs");
    for (const sirel::Tramo& t : *r->detalles->tramos)
      debe(tresMayusculas(t.origen) && tresMayusculas(t.destino), "a leg whose codes are not three capitals");
    debe(!r->coordenadas, "a flight with a position");
  } else {
    debe(r->tipo == sirel::TipoDeReserva::hotel, "a booking neither flight nor hotel");
    debe(r->numeroDeReserva && r->numeroDeReserva->size() >= 7 &&
             std::all_of(r->numeroDeReserva->begin(), r->numeroDeReserva->end(),
                         [](char c) { return (c >= '0' && c <= '9') || c == '.'; }),
         "a hotel without a confirmation number of digits and dots");
    debe(!r->coordenadas || r->coordenadas->validas(), "a position out of range");
    debe(!r->detalles->tramos, "a hotel with legs");
  }
  // Texts are kept as printed, so only a well-formed text gives texts JSON can carry.
  if (plataforma::texto::esUtf8(texto))
    debe(plataforma::json::decodificar<sirel::Reserva>(plataforma::json::codificar(*r)) == *r,
         "a booking that does not read back the same");
  return 0;
}
