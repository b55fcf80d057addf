#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

#include "Plataforma/texto/Renglon.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel::TextoFoto {
namespace {

namespace unicode = plataforma::texto;

bool esCifraAscii(std::string_view caracter) {
  return caracter.size() == 1 && caracter[0] >= '0' && caracter[0] <= '9';
}

// The pieces of `texto` between the characters for which `corta` holds, none empty.
template <typename Corta>
std::vector<std::string> trocear(std::string_view texto, Corta corta) {
  std::vector<std::string> piezas;
  std::size_t inicio = 0;
  for (const unicode::Rango& r : unicode::caracteres(texto)) {
    if (!corta(r.en(texto))) continue;
    if (r.inicio > inicio) piezas.emplace_back(texto.substr(inicio, r.inicio - inicio));
    inicio = r.fin;
  }
  if (texto.size() > inicio) piezas.emplace_back(texto.substr(inicio));
  return piezas;
}

// `ficha` without the edge characters at its ends.
std::string_view sinBordes(std::string_view ficha) {
  const auto lista = unicode::caracteres(ficha);
  const auto& bordes = TextoFoto::bordes();
  std::size_t primero = 0;
  while (primero < lista.size() && bordes.count(lista[primero].en(ficha))) ++primero;
  std::size_t fin = lista.size();
  while (fin > primero && bordes.count(lista[fin - 1].en(ficha))) --fin;
  if (primero == fin) return {};
  return ficha.substr(lista[primero].inicio, lista[fin - 1].fin - lista[primero].inicio);
}

}  // namespace

const std::unordered_set<std::string_view>& bordes() {
  static const std::unordered_set<std::string_view> tabla = {
      "(", ")", "[", "]", "{", "}", "<", ">", ",", ";", ":", "\"", "'", "\u00BF", "?", "\u00A1", "!", "\u00B7",
      ".", "#", "*", "|",
  };
  return tabla;
}

std::string doblar(std::string_view texto) { return unicode::minusculasSinDiacriticos(texto); }

std::vector<std::string> lineas(std::string_view texto) {
  std::vector<std::string> salida;
  // A line break is always a character of its own, so the lines cut at characters are the lines.
  for (const std::string_view pieza : unicode::renglones(texto)) {
    std::string recortada = unicode::recortarBlancos(pieza);
    if (!recortada.empty()) salida.push_back(std::move(recortada));
  }
  return salida;
}

std::vector<std::string> palabras(std::string_view texto) {
  return trocear(doblar(texto), [](std::string_view c) {
    const char32_t punto = unicode::primerPunto(c);
    return !unicode::esAlfabetico(punto) && !unicode::esNumerico(punto);
  });
}

std::vector<std::string> fichas(std::string_view texto) {
  std::vector<std::string> salida;
  for (const std::string& pieza :
       trocear(texto, [](std::string_view c) { return unicode::esEspacio(unicode::primerPunto(c)); })) {
    const std::string_view ficha = sinBordes(pieza);
    if (!ficha.empty()) salida.emplace_back(ficha);
  }
  return salida;
}

std::string cifras(std::string_view texto) {
  std::string salida;
  for (const unicode::Rango& r : unicode::caracteres(texto))
    if (esCifraAscii(r.en(texto))) salida += texto[r.inicio];
  return salida;
}

std::vector<std::int64_t> numeros(std::string_view texto) {
  std::vector<std::int64_t> salida;
  for (const std::string& tirada : trocear(texto, [](std::string_view c) { return !esCifraAscii(c); })) {
    if (tirada.size() > 12) continue;
    std::int64_t valor = 0;
    for (char c : tirada) valor = valor * 10 + (c - '0');
    salida.push_back(valor);
  }
  return salida;
}

}  // namespace sirel::TextoFoto
