// The documents the stores keep in sealed files (FicheroCifrado): the first byte chooses the
// document, the rest is its JSON. A document either is refused as a decoding error or reads as
// a value that is saved and read back as the same value.
#include <vector>

#include "SirelNucleo/Datos/AlmacenDeArchivos.h"
#include "SirelNucleo/Datos/ClaveDeBloqueo.h"
#include "SirelNucleo/Datos/HuellaDeClave.h"
#include "SirelNucleo/Datos/Libreta.h"
#include "SirelNucleo/Datos/Nota.h"
#include "SirelNucleo/Diario/EntradaDeDiario.h"
#include "SirelNucleo/Diario/EstanteriaDeDiario.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Montana/Recorrido.h"
#include "SirelNucleo/Podcast/Charla.h"
#include "SirelNucleo/Salud/FichaDeSalud.h"
#include "SirelNucleo/Salud/Familiar.h"
#include "SirelNucleo/Salud/Medicina.h"
#include "SirelNucleo/Viaje/CuadernoDeViaje.h"
#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/Documentos.h"
#include "SirelNucleo/Viaje/FotosPropiasDeDinero.h"
#include "SirelNucleo/Viaje/MiViaje.h"
#include "SirelNucleo/Viaje/MisVacunas.h"
#include "SirelNucleo/Viaje/Planos.h"
#include "SirelNucleo/Viaje/Viajes.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
using fuzz::debe;

namespace {

// Seals the raw text with the fixed cipher before reading it, so the input reaches T's decoder
// instead of having to be a valid sealed file by chance. T needs an operator== for the last check.
template <typename T>
void probar(std::string_view documento) {
  const auto ruta = fuzz::carpeta() / "documento.sirel";
  sirel::fichero_cifrado::cerrarYEscribir(ruta, fuzz::cifradoFijo(), documento);
  // Same path and cipher as the write above; with another cipher the read would not be about the
  // JSON at all.
  const sirel::FicheroCifrado<T> fichero(ruta, fuzz::cifradoFijo());
  std::optional<T> leido;
  try {
    // Only FalloJSON counts as a refusal. Any other exception leaves this function uncaught and
    // ends the run as a failure.
    leido = fichero.leer();
  } catch (const json::FalloJSON&) {
    return;
  }
  debe(leido.has_value(), "a file that is there reads as nothing");
  // Replaces the raw input with T's own encoding, so the next read tests the encoder's output.
  fichero.guardar(*leido);
  // The comparison is between values, not bytes, so the input may be laid out differently from
  // what is saved. This read stands outside the try: a saved document that is then refused fails
  // too.
  debe(fichero.leer() == leido, "a document saved again reads as another value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  // Without a first byte there is no document to choose, and largo - 1 would wrap round to a huge
  // length.
  if (largo == 0) return 0;
  const std::string_view documento = fuzz::comoTexto(datos + 1, largo - 1);
  // The modulus must equal the number of cases: a first byte of 47 gives 47 % 21 = 5, an
  // AjusteDeCharla. Changing it or renumbering the cases changes which document a stored input
  // exercises.
  switch (datos[0] % 21) {
    case 0: probar<std::vector<sirel::ArchivoDeNotas>>(documento); break;
    case 1: probar<sirel::HuellaDeClave>(documento); break;
    case 2: probar<sirel::ClaveDeBloqueo::Intentos>(documento); break;
    case 3: probar<std::vector<sirel::Libreta>>(documento); break;
    case 4: probar<std::vector<sirel::Nota>>(documento); break;
    case 5: probar<sirel::AjusteDeCharla>(documento); break;
    case 6: probar<sirel::MiViaje>(documento); break;
    case 7: probar<sirel::MisDestinos>(documento); break;
    case 8: probar<std::vector<sirel::Familiar>>(documento); break;
    case 9: probar<std::vector<sirel::Medicina>>(documento); break;
    case 10: probar<sirel::FichaDeSalud>(documento); break;
    case 11: probar<sirel::Recorrido>(documento); break;
    case 12: probar<sirel::CuadernoDeViaje>(documento); break;
    case 13: probar<sirel::MisViajes>(documento); break;
    case 14: probar<std::vector<sirel::EntradaDeDiario>>(documento); break;
    case 15: probar<sirel::AdjuntoDeDiario>(documento); break;
    case 16: probar<sirel::EstanteriaDeDiario>(documento); break;
    case 17: probar<std::vector<sirel::DocumentoPersonal>>(documento); break;
    case 18: probar<std::vector<sirel::MiVacuna>>(documento); break;
    case 19: probar<std::vector<sirel::PlanoGuardado>>(documento); break;
    case 20: probar<sirel::FotosPropiasDeDinero>(documento); break;
  }
  return 0;
}
