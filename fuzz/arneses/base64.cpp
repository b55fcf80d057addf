// Base64 of the JSON conventions: strict decoding takes only the text the encoder writes, and
// any bytes encode and decode back.
#include "SirelNucleo/Datos/Json.h"
#include "soporte/Comun.h"

namespace json = sirel::json;
using fuzz::debe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view texto = fuzz::comoTexto(datos, largo);
  if (const auto leidos = json::desdeBase64(texto))
    debe(json::base64(*leidos) == texto, "decoded text that the encoder would not write");

  const plataforma::VistaDeBytes bytes(datos, largo);
  const std::string codificado = json::base64(bytes);
  debe(codificado.size() == json::largoBase64(largo), "encoded length is not largoBase64");
  const auto vuelta = json::desdeBase64(codificado);
  debe(vuelta && plataforma::Bytes(bytes.begin(), bytes.end()) == *vuelta, "bytes do not decode back");
  return 0;
}
