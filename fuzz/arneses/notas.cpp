// The notes file: its opened JSON either is refused as a decoding error, or loads into a store
// that can write it again, and a second store reads that write as the same notes.
#include "SirelNucleo/Datos/Historial.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
using fuzz::debe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const auto ruta = fuzz::carpeta() / "notas.sirel";
  const plataforma::base::Bytes sellado = fuzz::cifradoFijo().cerrar(plataforma::base::VistaDeBytes(datos, largo));
  plataforma::ficheros::escribirAtomico(ruta, sellado);

  sirel::Historial historial(ruta, fuzz::cifradoFijo());
  try {
    historial.cargar();
  } catch (const json::FalloJSON&) {
    return 0;
  }
  historial.escribir();  // whatever loaded can be written
  sirel::Historial otro(ruta, fuzz::cifradoFijo());
  otro.cargar();
  debe(otro.notas() == historial.notas(), "the notes read back otherwise");
  debe(otro.libretas() == historial.libretas(), "the notebooks read back otherwise");
  debe(otro.borradas() == historial.borradas(), "the deleted ids read back otherwise");
  return 0;
}
