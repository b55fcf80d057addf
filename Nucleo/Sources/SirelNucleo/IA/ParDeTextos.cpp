#include "SirelNucleo/IA/ParDeTextos.h"

namespace sirel {

std::string sinAngulos(std::string_view texto) {
  std::string salida;
  salida.reserve(texto.size());
  for (const char c : texto) {
    if (c == '<') {
      salida += "\u2039";
    } else if (c == '>') {
      salida += "\u203A";
    } else {
      salida += c;
    }
  }
  return salida;
}

}  // namespace sirel
