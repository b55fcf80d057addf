// The JSON conventions' reader and writer: what parses is written as the JSON library writes it
// (doubles aside: they take their shortest digits), and what is written parses back to the same
// tree and the same text. The reader that keeps the numbers' texts for decimal fields builds the
// same tree and refuses the same texts, and the digits it keeps give the double the library
// made of them.
#include <cmath>

#include "Plataforma/json/Json.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
using fuzz::debe;

namespace {

template <typename Cumple>
bool tiene(const json::Json& j, Cumple cumple) {
  if (cumple(j)) return true;
  if (j.is_structured())
    for (const auto& v : j)
      if (tiene(v, cumple)) return true;
  return false;
}

bool noFinito(const json::Json& j) { return j.is_number_float() && !std::isfinite(j.get<double>()); }

// Every number of the tree, read as a decimal with the document's texts.
void decimales(const json::Json& j, const json::Documento& documento) {
  if (j.is_structured()) {
    for (const auto& v : j) decimales(v, documento);
    return;
  }
  if (!j.is_number()) return;
  try {
    const auto d = json::leer<plataforma::decimal::Decimal>(j);
    if (j.is_number_float()) debe(d.aDouble() == j.get<double>(), "a number's digits that give another double");
  } catch (const json::FalloJSON& f) {
    debe(f.caso() == json::ErrorJSON::valorNoValido && documento.textoDeNumero(j), "a number no decimal field reads");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  json::Json arbol;
  const std::string_view texto = fuzz::comoTexto(datos, largo);
  try {
    arbol = json::analizar(texto);
  } catch (const json::FalloJSON& f) {
    // A number too large for a double is well-formed text but no value.
    debe(f.caso() == json::ErrorJSON::malFormado || f.caso() == json::ErrorJSON::valorNoValido,
         "a parse failure of another case");
    try {
      const json::Documento documento(texto);
      fuzz::romper("a document read that analizar refuses");
    } catch (const json::FalloJSON& g) {
      debe(g.caso() == f.caso(), "a document refused with another case");
    }
    return 0;
  }
  {
    const json::Documento documento(texto);
    const json::Documento::Leyendo leyendo(documento);
    debe(documento.arbol() == arbol, "a document read as another tree");
    decimales(documento.arbol(), documento);
  }
  std::string escrito;
  try {
    escrito = json::texto(arbol);
  } catch (const json::FalloJSON& f) {
    debe(f.caso() == json::ErrorJSON::noFinito && tiene(arbol, noFinito), "a parsed tree that cannot be written");
    return 0;
  }
  // Doubles are written in their shortest digits, which the library does not always find.
  if (!tiene(arbol, [](const json::Json& v) { return v.is_number_float(); }))
    debe(escrito == arbol.dump(), "written otherwise than the library writes");
  const json::Json otraVez = json::analizar(escrito);
  debe(otraVez == arbol, "what is written reads back as another tree");
  debe(json::texto(otraVez) == escrito, "writing is not stable");
  return 0;
}
