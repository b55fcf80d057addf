// The plug catalogue read from its bytes: it is refused as a JSON failure, or it writes as a
// document that reads back the same catalogue, with the same bytes the second time; and every
// face it holds can be put into words.
#include "SirelNucleo/Viaje/Enchufes.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
using fuzz::debe;
using sirel::Enchufes;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  Enchufes::Catalogo catalogo;
  try {
    catalogo = Enchufes::Catalogo::decodificar(fuzz::comoTexto(datos, largo));
  } catch (const json::FalloJSON&) {
    return 0;
  }
  const std::string escrito = json::codificar(catalogo);
  const Enchufes::Catalogo leido = Enchufes::Catalogo::decodificar(escrito);
  debe(leido == catalogo, "the catalogue reads back otherwise");
  debe(json::codificar(leido) == escrito, "the catalogue writes otherwise the second time");
  for (std::size_t i = 0; i < catalogo.tipos.size(); ++i) {
    const sirel::TipoDeEnchufe& t = catalogo.tipos[i];
    debe(std::hash<sirel::TipoDeEnchufe>{}(t) == std::hash<sirel::TipoDeEnchufe>{}(leido.tipos[i]),
         "equal types hash otherwise");
    for (const bool esToma : {false, true}) {
      for (const sirel::CaraDeEnchufe* cara : {&t.clavija, &t.toma}) {
        const std::string texto = Enchufes::descripcion(*cara, esToma);
        debe(!texto.empty() && texto.back() == '.', "a description without its final stop");
      }
    }
  }
  return 0;
}
