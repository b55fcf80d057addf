// The whole-file cipher of the stores: any bytes either are refused with the cipher's own
// failure or open; any contents seal and open back.
#include "SirelNucleo/Datos/Cifrado.h"
#include "soporte/Comun.h"

using fuzz::debe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const plataforma::base::VistaDeBytes bytes(datos, largo);
  try {
    (void)fuzz::cifradoFijo().abrir(bytes);
  } catch (const sirel::FalloCifrado&) {
  }
  const plataforma::base::Bytes sellado = fuzz::cifradoFijo().cerrar(bytes);
  debe(sellado.size() == largo + 34, "a sealed file of another length");
  debe(fuzz::cifradoFijo().abrir(sellado) == plataforma::base::Bytes(bytes.begin(), bytes.end()),
       "sealed contents open as other bytes");
  return 0;
}
