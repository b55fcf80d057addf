#include "SirelNucleo/Funciones/Palabras.h"

#include <algorithm>

namespace sirel::Palabras {
namespace {

namespace unicode = plataforma::texto;

bool esDePalabra(std::string_view caracter) {
  if (caracter.size() == 1 && static_cast<unsigned char>(caracter[0]) < 0x80) {  // ASCII: letters and digits only
    const char c = caracter[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }
  const char32_t punto = unicode::primerPunto(caracter);
  return unicode::esAlfabetico(punto) || unicode::esNumerico(punto);
}

// Characters compare whole: "." with a combining mark on it closes nothing.
bool cierra(std::string_view caracter) {
  if (caracter.size() == 1) return caracter[0] == '.' || caracter[0] == '?' || caracter[0] == '!' || caracter[0] == '\n';
  return std::find(cierranFrase.begin(), cierranFrase.end(), caracter) != cierranFrase.end();
}

}  // namespace

std::vector<PalabraEnTexto> trocear(std::string_view texto) {
  std::vector<PalabraEnTexto> palabras;
  const auto anadir = [&](std::size_t inicio, std::size_t fin) {
    RangoDeTexto rango{inicio, fin};
    palabras.push_back({rango, unicode::plegar(rango.en(texto))});
  };
  bool abierta = false;
  std::size_t inicio = 0;
  for (const unicode::Rango& caracter : unicode::caracteres(texto)) {
    if (esDePalabra(caracter.en(texto))) {
      if (!abierta) inicio = caracter.inicio;
      abierta = true;
    } else if (abierta) {
      anadir(inicio, caracter.inicio);
      abierta = false;
    }
  }
  if (abierta) anadir(inicio, texto.size());
  return palabras;
}

std::vector<RangoDeTexto> frases(std::string_view texto) {
  const std::vector<unicode::Rango> caracteres = unicode::caracteres(texto);
  std::vector<RangoDeTexto> piezas;
  std::size_t inicio = 0;
  for (std::size_t i = 0; i < caracteres.size();) {
    if (!cierra(caracteres[i].en(texto))) {
      ++i;
      continue;
    }
    std::size_t fin = i;
    while (fin < caracteres.size() && cierra(caracteres[fin].en(texto))) ++fin;
    // A full stop before a number stands inside it ("3.5", "v2.0").
    const bool dentroDeNumero = fin < caracteres.size() && caracteres[fin - 1].en(texto) == "." &&
                                unicode::esNumerico(unicode::primerPunto(caracteres[fin].en(texto)));
    if (!dentroDeNumero) {
      piezas.push_back({inicio, caracteres[fin - 1].fin});
      inicio = caracteres[fin - 1].fin;
    }
    i = fin;
  }
  if (inicio < texto.size()) piezas.push_back({inicio, texto.size()});
  std::erase_if(piezas, [&](const RangoDeTexto& pieza) { return unicode::recortarEspacios(pieza.en(texto)).empty(); });
  return piezas;
}

}  // namespace sirel::Palabras
