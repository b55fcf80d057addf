// The whole-file cipher of the stores: any bytes either are refused with the cipher's own
// failure or open into contents 34 bytes shorter, which seal again and open back to the same
// bytes; any contents seal and open back.
#include <optional>

#include "SirelNucleo/Datos/Cifrado.h"
#include "soporte/Comun.h"

using fuzz::debe;

namespace {

using plataforma::base::Bytes;

// Seals `claro` and opens it again: the same bytes, in a file 34 bytes longer.
void idaYVuelta(const Bytes& claro) {
  const Bytes sellado = fuzz::cifradoFijo().cerrar(claro);
  debe(sellado.size() == claro.size() + 34, "a sealed file of another length");
  debe(fuzz::cifradoFijo().abrir(sellado) == claro, "sealed contents open as other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const plataforma::base::VistaDeBytes bytes(datos, largo);
  std::optional<Bytes> abierto;
  try {
    abierto = fuzz::cifradoFijo().abrir(bytes);
  } catch (const sirel::FalloCifrado&) {
  }
  if (abierto) {
    debe(abierto->size() + 34 == largo, "an opened file of another length");
    idaYVuelta(*abierto);
  }
  idaYVuelta(Bytes(bytes.begin(), bytes.end()));
  return 0;
}
