// Instants of the JSON conventions: an ISO 8601 text that reads is written in the one form and
// reads back as the same instant; any number of seconds either is refused or written as a
// date that reads back as that second.
#include <cmath>
#include <cstring>

#include "SirelNucleo/Datos/Json.h"
#include "soporte/Comun.h"

namespace json = sirel::json;
using fuzz::debe;
using plataforma::Fecha;

namespace {

void enSegundos(double segundos) {
  const Fecha fecha{segundos};
  std::string texto;
  try {
    texto = json::fechaISO8601(fecha);
  } catch (const json::FalloJSON&) {
    return;
  }
  debe(texto.size() == 20, "an ISO 8601 date of another length");
  const auto leida = json::fechaDesdeISO8601(texto);
  debe(leida.has_value(), "a written date does not read");
  debe(leida->unix() == std::floor(fecha.unix()), "a written date reads as another second");

  // The same through a document in either form.
  for (auto forma : {json::Fechas::segundosDesde2001, json::Fechas::iso8601}) {
    std::string documento;
    try {
      documento = json::codificar(std::vector<Fecha>{fecha}, forma);
    } catch (const json::FalloJSON&) {
      debe(forma == json::Fechas::iso8601 || !std::isfinite(segundos), "a finite date not written in seconds");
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
  if (const auto fecha = json::fechaDesdeISO8601(texto)) {
    const std::string escrita = json::fechaISO8601(*fecha);
    const auto otraVez = json::fechaDesdeISO8601(escrita);
    debe(otraVez && *otraVez == *fecha, "a read date is written as another instant");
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
