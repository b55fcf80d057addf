#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

#include <limits>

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

std::vector<std::string> palabras(std::string_view texto) { return palabrasDeDoblado(doblar(texto)); }

std::vector<std::string> palabrasDeDoblado(std::string_view doblado) {
  return trocear(doblado, [](std::string_view c) {
    const char32_t punto = unicode::primerPunto(c);
    return !unicode::esAlfabetico(punto) && !unicode::esNumerico(punto);
  });
}

std::vector<std::string_view> piezas(std::string_view texto) {
  std::vector<std::string_view> salida;
  std::size_t inicio = 0;
  for (const unicode::Rango& r : unicode::caracteres(texto)) {
    if (!unicode::esEspacio(unicode::primerPunto(r.en(texto)))) continue;
    if (r.inicio > inicio) salida.push_back(texto.substr(inicio, r.inicio - inicio));
    inicio = r.fin;
  }
  if (texto.size() > inicio) salida.push_back(texto.substr(inicio));
  return salida;
}

std::vector<std::string> fichas(std::string_view texto) {
  // The characters are found once: each piece between spaces is trimmed on the same list.
  const auto lista = unicode::caracteres(texto);
  const auto& bordes = TextoFoto::bordes();
  std::vector<std::string> salida;
  std::size_t i = 0;
  while (i < lista.size()) {
    if (unicode::esEspacio(unicode::primerPunto(lista[i].en(texto)))) {
      ++i;
      continue;
    }
    std::size_t fin = i;
    while (fin < lista.size() && !unicode::esEspacio(unicode::primerPunto(lista[fin].en(texto)))) ++fin;
    std::size_t primero = i;
    while (primero < fin && bordes.count(lista[primero].en(texto))) ++primero;
    std::size_t ultimo = fin;
    while (ultimo > primero && bordes.count(lista[ultimo - 1].en(texto))) --ultimo;
    if (primero < ultimo) salida.emplace_back(texto.substr(lista[primero].inicio, lista[ultimo - 1].fin - lista[primero].inicio));
    i = fin;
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

std::optional<std::int64_t> entero(std::string_view texto) {
  bool negativo = false;
  if (!texto.empty() && (texto.front() == '+' || texto.front() == '-')) {
    negativo = texto.front() == '-';
    texto.remove_prefix(1);
  }
  if (texto.empty()) return std::nullopt;
  // Counted in the magnitude's own type, so that the most negative value reads too.
  const std::uint64_t limite =
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negativo ? 1u : 0u);
  std::uint64_t valor = 0;
  for (const char c : texto) {
    // Every byte of a digit of another script, or of a mark after a digit, is outside ASCII.
    if (c < '0' || c > '9') return std::nullopt;
    const auto cifra = static_cast<std::uint64_t>(c - '0');
    if (valor > (limite - cifra) / 10) return std::nullopt;
    valor = valor * 10 + cifra;
  }
  if (!negativo) return static_cast<std::int64_t>(valor);
  // -(2^63) has no positive counterpart: negate in unsigned arithmetic.
  return valor == 0 ? 0 : -static_cast<std::int64_t>(valor - 1) - 1;
}

}  // namespace sirel::TextoFoto
