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

std::string entreEtiquetas(std::string_view etiqueta, std::string_view texto) {
  std::string cierre = "</";
  cierre += etiqueta;
  cierre += '>';
  std::string salida = "<";
  salida += etiqueta;
  salida += ">\n";
  const std::size_t inicio = salida.size();
  salida.reserve(inicio + texto.size() + 1 + cierre.size());
  if (texto.find(cierre) == std::string_view::npos) {
    salida += texto;
  } else {
    // Each closing tag is taken out as it completes in what is kept so far: linear, and none
    // is left, also where taking one out joins its two sides into another.
    for (const char c : texto) {
      salida += c;
      if (c == '>' && salida.size() - inicio >= cierre.size() && salida.ends_with(cierre)) {
        salida.resize(salida.size() - cierre.size());
      }
    }
  }
  salida += '\n';
  salida += cierre;
  return salida;
}

}  // namespace sirel
