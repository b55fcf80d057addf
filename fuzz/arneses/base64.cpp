// Base64: strict decoding takes only the text the encoder writes, and any bytes encode and
// decode back.
#include "Plataforma/base/Base64.h"
#include "soporte/Comun.h"

namespace base = plataforma::base;
using fuzz::debe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view texto = fuzz::comoTexto(datos, largo);
  if (const auto leidos = base::desdeBase64(texto))
    debe(base::base64(*leidos) == texto, "decoded text that the encoder would not write");

  const base::VistaDeBytes bytes(datos, largo);
  const std::string codificado = base::base64(bytes);
  debe(codificado.size() == base::largoBase64(largo), "encoded length is not largoBase64");
  const auto vuelta = base::desdeBase64(codificado);
  debe(vuelta && base::Bytes(bytes.begin(), bytes.end()) == *vuelta, "bytes do not decode back");
  return 0;
}
