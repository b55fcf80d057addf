#include "SirelNucleo/Viaje/Foto/LineaFoto.h"

#include <utility>

#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel {

LineaFoto::LineaFoto(std::string linea)
    : texto(std::move(linea)),
      doblada(TextoFoto::doblar(texto)),
      palabras(TextoFoto::palabrasDeDoblado(doblada)),
      fichas(TextoFoto::fichas(texto)),
      fichasDobladas(TextoFoto::fichas(doblada)) {}

std::vector<LineaFoto> LineaFoto::de(std::string_view texto) {
  std::vector<LineaFoto> salida;
  for (std::string& linea : TextoFoto::lineas(texto)) salida.emplace_back(std::move(linea));
  return salida;
}

std::vector<LineaFoto> LineaFoto::de(std::span<const std::string> lineas) {
  std::vector<LineaFoto> salida;
  salida.reserve(lineas.size());
  for (const std::string& linea : lineas) salida.emplace_back(linea);
  return salida;
}

}  // namespace sirel
