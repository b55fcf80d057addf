// Instants as ISO 8601 text: a text that reads is written in the one form and reads back as the
// same instant; any number of seconds is refused or written as a date that reads back as that
// second, alone and through a JSON document in either date form.
#include <cmath>
#include <cstring>
#include <vector>

#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Iso8601.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
namespace tiempo = plataforma::tiempo;
using fuzz::debe;
using tiempo::Fecha;

namespace {

void enSegundos(double segundos) {
  const Fecha fecha{segundos};
  std::string texto;
  try {
    texto = tiempo::fechaISO8601(fecha);
  } catch (const tiempo::FalloISO8601& f) {
    debe(std::isfinite(segundos) == (f.caso() == tiempo::ErrorISO8601::fueraDeRango), "refused for another reason");
  }
  if (!texto.empty()) {
    debe(texto.size() == 20, "an ISO 8601 date of another length");
    const auto leida = tiempo::fechaDesdeISO8601(texto);
    debe(leida.has_value(), "a written date does not read");
    debe(leida->unix() == std::floor(fecha.unix()), "a written date reads as another second");
  }

  for (auto forma : {json::Fechas::segundosDesde2001, json::Fechas::iso8601}) {
    std::string documento;
    try {
      documento = json::codificar(std::vector<Fecha>{fecha}, forma);
    } catch (const json::FalloJSON&) {
      debe(forma == json::Fechas::iso8601 ? texto.empty() : !std::isfinite(segundos),
           "a date refused in a document but not alone, or the other way round");
      continue;
    }
    const auto vuelta = json::decodificar<std::vector<Fecha>>(documento, forma);
    debe(vuelta.size() == 1, "a list of one date reads as another list");
    if (forma == json::Fechas::segundosDesde2001) debe(vuelta[0] == fecha, "seconds do not read back");
    else debe(vuelta[0].unix() == std::floor(fecha.unix()), "an ISO 8601 date reads as another second");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view texto = fuzz::comoTexto(datos, largo);
  if (const auto fecha = tiempo::fechaDesdeISO8601(texto)) {
    // An offset can carry 9999-12-31 past the years of UTC text: such a date reads but is not
    // written (readers that keep dates check cabeEnISO8601).
    if (tiempo::cabeEnISO8601(*fecha)) {
      const std::string escrita = tiempo::fechaISO8601(*fecha);
      const auto otraVez = tiempo::fechaDesdeISO8601(escrita);
      debe(otraVez && *otraVez == *fecha, "a read date is written as another instant");
    } else {
      try {
        (void)tiempo::fechaISO8601(*fecha);
        fuzz::romper("a date outside the years written all the same");
      } catch (const tiempo::FalloISO8601& f) {
        debe(f.caso() == tiempo::ErrorISO8601::fueraDeRango, "refused for another reason");
      }
    }
  }
  if (largo >= sizeof(double)) {
    double segundos;
    std::memcpy(&segundos, datos, sizeof segundos);
    enSegundos(segundos);
  }
  // A JSON number as seconds.
  try {
    const json::Json j = json::analizar(texto);
    if (j.is_number()) enSegundos(j.get<double>());
  } catch (const json::FalloJSON&) {
  }
  return 0;
}
