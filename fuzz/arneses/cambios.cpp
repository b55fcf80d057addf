// The stored form of a day's rates: refused as a JSON failure, or read as rates above zero that
// write as a document that reads back the same.
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Viaje/CambiosDelDia.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
using fuzz::debe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  sirel::CambiosDelDia cambios;
  try {
    cambios = json::decodificar<sirel::CambiosDelDia>(fuzz::comoTexto(datos, largo));
  } catch (const json::FalloJSON&) {
    return 0;
  }
  for (const auto& [codigo, cambio] : cambios.porEuro) debe(cambio.signo() > 0, "a stored rate not above zero read");
  const std::string escrito = json::codificar(cambios);
  debe(json::decodificar<sirel::CambiosDelDia>(escrito) == cambios, "the rates read back otherwise");
  return 0;
}
