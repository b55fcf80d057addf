#include "SirelNucleo/Texto/Montaje.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"

namespace sirel::Montaje {
namespace {

namespace unicode = plataforma::texto;

bool abreFrase(std::string_view signo) { return signo == "\u00BF" || signo == "\u00A1"; }

// "?" opens with "¿", "!" with "¡".
std::string_view aperturaDe(std::string_view signo) {
  if (signo == "?") return "\u00BF";
  if (signo == "!") return "\u00A1";
  return {};
}

bool empiezaFrase(std::string_view signo) {
  return signo.find('.') != std::string_view::npos || signo.find('\n') != std::string_view::npos || signo == "?" ||
         signo == "!";
}

bool esSalto(std::string_view signo) { return signo.starts_with("\n") || signo.starts_with(".\n"); }

}  // namespace

std::vector<Pieza> conAperturas(const std::vector<Pieza>& piezas) {
  std::vector<Pieza> salida;
  salida.reserve(piezas.size());
  std::size_t inicioDeFrase = 0;
  std::vector<std::string_view> abiertas;
  for (const Pieza& pieza : piezas) {
    if (pieza.tipo == Pieza::Tipo::palabra) {
      salida.push_back(pieza);
      continue;
    }
    const std::string_view s = pieza.texto;
    if (abreFrase(s)) abiertas.push_back(s);
    if (const std::string_view apertura = aperturaDe(s); !apertura.empty()) {
      const auto vista = std::find(abiertas.begin(), abiertas.end(), apertura);
      if (vista == abiertas.end()) {
        salida.insert(salida.begin() + static_cast<std::ptrdiff_t>(inicioDeFrase), Pieza::signo(std::string(apertura)));
      }
      std::erase(abiertas, apertura);
    }
    salida.push_back(pieza);
    if (empiezaFrase(s)) {
      inicioDeFrase = salida.size();
      abiertas.clear();
    }
  }
  return salida;
}

std::optional<RangoDeTexto> ultimoSignificativo(std::string_view texto) {
  for (std::size_t fin = texto.size(); fin > 0;) {
    const RangoDeTexto c = unicode::caracterAntesDe(texto, fin);
    const std::string_view caracter = c.en(texto);
    if (caracter.size() == 1 && static_cast<unsigned char>(caracter[0]) < 0x80) {  // ASCII spaces: tab to CR, space
      if (caracter[0] == '\n' || (caracter[0] != ' ' && (caracter[0] < '\t' || caracter[0] > '\r'))) return c;
    } else if (!unicode::esEspacio(unicode::primerPunto(caracter))) {
      return c;
    }
    fin = c.inicio;
  }
  return std::nullopt;
}

namespace {

// A sentence begins after `tras` (see mayusculaSiToca).
bool empiezaTras(std::string_view tras) {
  // Mostly the text ends in an ASCII letter or sign that is a character by itself: neither a
  // space, a line break nor an opening mark, so it decides alone.
  if (!tras.empty()) {
    const char b = tras.back();
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (ascii(b) && (tras.size() == 1 || ascii(tras[tras.size() - 2])) && b != ' ' && (b < '\t' || b > '\r') &&
        b != '(') {
      return b == '.' || b == '?' || b == '!';
    }
  }
  std::optional<RangoDeTexto> ultimo = ultimoSignificativo(tras);
  // One opening mark is looked through: the search goes on before it.
  if (ultimo && esUnoDe(pegadosALaDerecha, ultimo->en(tras))) ultimo = ultimoSignificativo(tras.substr(0, ultimo->inicio));
  return !ultimo || esUnoDe(cierranFrase, ultimo->en(tras));
}

}  // namespace

std::string mayusculaSiToca(std::string_view palabra, std::string_view tras) {
  return empiezaTras(tras) ? unicode::primeraEnMayuscula(palabra) : std::string(palabra);
}

std::string quitarEspacioFinal(std::string_view texto) {
  while (texto.ends_with(' ')) texto.remove_suffix(1);
  return std::string(texto);
}

std::string unir(const std::vector<Pieza>& piezas) {
  std::string texto;
  bool pegado = true;  // no space is due before the next piece
  const auto quitarEspacios = [&] {
    while (texto.ends_with(' ')) texto.pop_back();
  };
  // Opening marks are only ever supplied for "?" and "!": without them the pieces stay as they are.
  const bool conSignosQueAbren = std::any_of(piezas.begin(), piezas.end(), [](const Pieza& p) {
    return p.tipo == Pieza::Tipo::signo && !aperturaDe(p.texto).empty();
  });
  std::vector<Pieza> abiertas;
  if (conSignosQueAbren) abiertas = conAperturas(piezas);
  for (const Pieza& pieza : conSignosQueAbren ? abiertas : piezas) {
    const std::string& s = pieza.texto;
    if (pieza.tipo == Pieza::Tipo::signo && esSalto(s)) {
      quitarEspacios();
      texto += s;
      pegado = true;
    } else if (pieza.tipo == Pieza::Tipo::signo && esUnoDe(pegadosALaIzquierda, s)) {
      quitarEspacios();
      texto += s;
      pegado = false;
    } else if (pieza.tipo == Pieza::Tipo::signo) {
      if (!pegado) texto += ' ';
      texto += s;
      pegado = esUnoDe(pegadosALaDerecha, s);
    } else {
      if (!pegado) texto += ' ';
      if (empiezaTras(texto))
        texto += unicode::primeraEnMayuscula(s);
      else
        texto += s;  // as mayusculaSiToca, without a copy of the word
      pegado = false;
    }
  }
  return unicode::recortarEspacios(texto);
}

}  // namespace sirel::Montaje
