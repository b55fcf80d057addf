#include "SirelNucleo/Funciones/Palabras.h"

#include <algorithm>
#include <array>
#include <optional>

namespace sirel::Palabras {
namespace {

namespace unicode = plataforma::texto;

// The code points below U+0300 that are letters or numbers, asked once.
const std::array<bool, 0x300>& latinasDePalabra() {
  static const std::array<bool, 0x300> t = [] {
    std::array<bool, 0x300> latinas{};
    for (char32_t p = 0; p < latinas.size(); ++p) latinas[p] = unicode::esAlfabetico(p) || unicode::esNumerico(p);
    return latinas;
  }();
  return t;
}

bool esDePalabra(std::string_view caracter) {
  if (caracter.size() == 1 && static_cast<unsigned char>(caracter[0]) < 0x80) {  // ASCII: letters and digits only
    const char c = caracter[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }
  const char32_t punto = unicode::primerPunto(caracter);
  if (punto < latinasDePalabra().size()) return latinasDePalabra()[punto];
  return unicode::esAlfabetico(punto) || unicode::esNumerico(punto);
}

// The code points of `texto`, when all of them are well-formed and below U+0300; nothing
// otherwise. There every code point is a character by itself, "\r\n" aside (which is no word).
std::optional<std::vector<char32_t>> puntosLatinos(std::string_view texto) {
  std::vector<char32_t> puntos;
  puntos.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    const auto byte = static_cast<unsigned char>(texto[i]);
    if (byte < 0x80) {
      puntos.push_back(byte);
      ++i;
    } else if (byte >= 0xC2 && byte <= 0xCB && i + 1 < texto.size() &&
               (static_cast<unsigned char>(texto[i + 1]) & 0xC0) == 0x80) {  // U+0080 to U+02FF
      puntos.push_back((static_cast<char32_t>(byte & 0x1F) << 6) | (static_cast<unsigned char>(texto[i + 1]) & 0x3F));
      puntos.push_back(0xFFFFFFFF);  // the second byte, which starts nothing
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return puntos;
}

// Characters compare whole: "." with a combining mark on it closes nothing.
bool cierra(std::string_view caracter) {
  if (caracter.size() == 1) return caracter[0] == '.' || caracter[0] == '?' || caracter[0] == '!' || caracter[0] == '\n';
  return std::find(cierranFrase.begin(), cierranFrase.end(), caracter) != cierranFrase.end();
}

}  // namespace

std::vector<PalabraEnTexto> trocear(std::string_view texto) {
  std::vector<PalabraEnTexto> palabras;
  palabras.reserve(std::min<std::size_t>(texto.size() / 2 + 1, 64));  // a word and what parts it take two bytes
  const auto anadir = [&](std::size_t inicio, std::size_t fin) {
    RangoDeTexto rango{inicio, fin};
    palabras.push_back({rango, unicode::plegar(rango.en(texto))});
  };
  bool abierta = false;
  std::size_t inicio = 0;
  if (const auto puntos = puntosLatinos(texto)) {  // Latin text, walked without splitting it
    const auto& latinas = latinasDePalabra();
    for (std::size_t i = 0; i < puntos->size(); ++i) {
      const char32_t punto = (*puntos)[i];
      if (punto == 0xFFFFFFFF) continue;
      if (latinas[punto]) {
        if (!abierta) inicio = i;
        abierta = true;
      } else if (abierta) {
        anadir(inicio, i);
        abierta = false;
      }
    }
    if (abierta) anadir(inicio, texto.size());
    return palabras;
  }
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
  // Without the bytes of any closing character the text is one sentence.
  const bool sinCierre = std::none_of(texto.begin(), texto.end(), [](char c) {
    return c == '.' || c == '?' || c == '!' || c == '\n' || c == '\xE2';  // the ellipsis starts with 0xE2
  });
  if (sinCierre) {
    if (unicode::recortarEspacios(texto).empty()) return {};
    return {RangoDeTexto{0, texto.size()}};
  }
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
