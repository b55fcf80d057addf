// Sealed envelopes. With an even first byte the rest is an envelope to open: it is refused as
// an envelope (not one, or damaged) and nothing of it is left, or it opens. With an odd first
// byte the rest is a file to seal: it seals and opens back to the same bytes.
#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/SobreSellado.h"
#include "soporte/Comun.h"

namespace ficheros = plataforma::ficheros;
using fuzz::debe;
using sirel::SobreSellado;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  if (largo == 0) return 0;
  const auto entrada = fuzz::carpeta() / "entrada";
  const auto sobre = fuzz::carpeta() / "sobre.sellado";
  const auto abierto = fuzz::carpeta() / "abierto";
  ficheros::quitarSiHay(abierto);
  const plataforma::base::VistaDeBytes resto(datos + 1, largo - 1);
  if (datos[0] % 2 == 0) {
    ficheros::escribirAtomico(sobre, resto);
    try {
      SobreSellado::abrir(sobre, abierto, fuzz::llavePrivadaFija());
      debe(ficheros::esFicheroNormal(abierto), "an opened envelope left no file");
    } catch (const plataforma::base::Fallo<SobreSellado::Fallo>&) {
      debe(!ficheros::existe(abierto), "a refused envelope left something behind");
    }
    return 0;
  }
  ficheros::escribirAtomico(entrada, resto);
  SobreSellado::cerrar(entrada, sobre, fuzz::llavePrivadaFija().publica());
  SobreSellado::abrir(sobre, abierto, fuzz::llavePrivadaFija());
  debe(ficheros::leerTodo(abierto) == plataforma::base::Bytes(resto.begin(), resto.end()),
       "a sealed file opens as other bytes");
  return 0;
}
