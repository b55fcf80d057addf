#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "Plataforma/texto/Renglon.h"
#include "Plataforma/texto/Tandas.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel::TextoFoto {
namespace {

namespace unicode = plataforma::texto;

bool esCifraAscii(std::string_view caracter) {
  return caracter.size() == 1 && caracter[0] >= '0' && caracter[0] <= '9';
}

// The characters of `texto`, one at a time and in order, to `cada`, without a list of them all;
// false from `cada` ends the walk, and porCaracteres gives false then.
template <typename Cada>
bool porCaracteres(std::string_view texto, Cada cada) {
  bool seguir = true;
  unicode::caracteresPorTandas(texto, [&](std::span<const unicode::Rango> tanda) {
    for (const unicode::Rango& r : tanda)
      if (!(seguir = cada(r))) break;
    return seguir;
  });
  return seguir;
}

// The pieces of `texto` between the characters for which `corta` holds, none empty, as the
// offsets handed to `poner`, until it returns false.
template <typename Corta, typename Poner>
void trocear(std::string_view texto, Corta corta, Poner poner) {
  std::size_t inicio = 0;
  const bool entero = porCaracteres(texto, [&](const unicode::Rango& r) {
    if (!corta(r.en(texto))) return true;
    const bool seguir = r.inicio <= inicio || poner(inicio, r.inicio);
    inicio = r.fin;
    return seguir;
  });
  if (entero && texto.size() > inicio) poner(inicio, texto.size());
}

bool cortaPalabra(std::string_view c) {
  const char32_t punto = unicode::primerPunto(c);
  return !unicode::esAlfabetico(punto) && !unicode::esNumerico(punto);
}

bool esEspacio(std::string_view c) { return unicode::esEspacio(unicode::primerPunto(c)); }

// Whether a character is one of bordes(), by a table of its one-byte entries and a list of the
// others, since every character of a token is asked.
bool esBorde(std::string_view c) {
  struct Tabla {
    std::array<bool, 256> cortos{};
    std::vector<std::string_view> largos;
  };
  static const Tabla tabla = [] {
    Tabla t;
    for (const std::string_view b : bordes()) {
      if (b.size() == 1)
        t.cortos[static_cast<unsigned char>(b[0])] = true;
      else
        t.largos.push_back(b);
    }
    return t;
  }();
  if (c.size() == 1) return tabla.cortos[static_cast<unsigned char>(c[0])];
  return std::find(tabla.largos.begin(), tabla.largos.end(), c) != tabla.largos.end();
}

Tramo tramo(std::size_t inicio, std::size_t fin) {
  return {static_cast<std::uint32_t>(inicio), static_cast<std::uint32_t>(fin)};
}

// Each piece between spaces from its first character that is no edge to its last one.
template <typename Poner>
void fichasDe(std::string_view texto, Poner poner) {
  std::optional<std::size_t> primero;
  std::size_t fin = 0;
  const auto cerrar = [&] {
    const bool seguir = !primero || poner(*primero, fin);
    primero.reset();
    return seguir;
  };
  const bool entero = porCaracteres(texto, [&](const unicode::Rango& r) {
    const std::string_view c = r.en(texto);
    if (esEspacio(c)) return cerrar();
    if (!esBorde(c)) {
      if (!primero) primero = r.inicio;
      fin = r.fin;
    }
    return true;
  });
  if (entero) cerrar();
}

// The pieces that `cortar` hands on, as copies.
template <typename Cortar>
std::vector<std::string> copias(std::string_view texto, Cortar cortar) {
  std::vector<std::string> salida;
  cortar(texto, [&](std::size_t inicio, std::size_t fin) {
    salida.emplace_back(texto.substr(inicio, fin - inicio));
    return true;
  });
  return salida;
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
  return copias(doblado, [](std::string_view t, auto poner) { trocear(t, cortaPalabra, poner); });
}

void palabrasDeDobladoEn(std::string_view doblado, const std::function<bool(Tramo)>& poner) {
  trocear(doblado, cortaPalabra, [&](std::size_t inicio, std::size_t fin) { return poner(tramo(inicio, fin)); });
}

std::vector<std::string_view> piezas(std::string_view texto) {
  std::vector<std::string_view> salida;
  trocear(texto, esEspacio, [&](std::size_t inicio, std::size_t fin) {
    salida.push_back(texto.substr(inicio, fin - inicio));
    return true;
  });
  return salida;
}

std::vector<std::string> fichas(std::string_view texto) {
  return copias(texto, [](std::string_view t, auto poner) { fichasDe(t, poner); });
}

void fichasEn(std::string_view texto, const std::function<bool(Tramo)>& poner) {
  fichasDe(texto, [&](std::size_t inicio, std::size_t fin) { return poner(tramo(inicio, fin)); });
}

std::string cifras(std::string_view texto) {
  std::string salida;
  porCaracteres(texto, [&](const unicode::Rango& r) {
    if (esCifraAscii(r.en(texto))) salida += texto[r.inicio];
    return true;
  });
  return salida;
}

std::vector<std::int64_t> numeros(std::string_view texto) {
  std::vector<std::int64_t> salida;
  const auto corta = [](std::string_view c) { return !esCifraAscii(c); };
  trocear(texto, corta, [&](std::size_t inicio, std::size_t fin) {
    if (fin - inicio > 12) return true;
    std::int64_t valor = 0;
    for (const char c : texto.substr(inicio, fin - inicio)) valor = valor * 10 + (c - '0');
    salida.push_back(valor);
    return true;
  });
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
