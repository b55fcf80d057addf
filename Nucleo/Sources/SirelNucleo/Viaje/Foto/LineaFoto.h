// One line of photo text with the pieces that the readers look at, each cut once: a reader
// prepares its lines when it starts and hands them to every step, so that no step folds or
// splits a line again. Plain values; building them never fails.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sirel {

struct LineaFoto {
  std::string texto;                        // the line, as TextoFoto::lineas gives it
  std::string doblada;                      // TextoFoto::doblar(texto)
  std::vector<std::string> palabras;        // TextoFoto::palabras(texto)
  std::vector<std::string> fichas;          // TextoFoto::fichas(texto)
  std::vector<std::string> fichasDobladas;  // TextoFoto::fichas(doblada)

  // The pieces of one line (any text; the readers pass the lines of TextoFoto::lineas).
  explicit LineaFoto(std::string linea);

  // The lines of `texto` (TextoFoto::lineas), each with its pieces.
  static std::vector<LineaFoto> de(std::string_view texto);
  // The given lines, each with its pieces.
  static std::vector<LineaFoto> de(std::span<const std::string> lineas);
};

}  // namespace sirel
