/*
 * Picks a title for a photo from its prepared lines. A flight with a number gets a built title and
 * the lines are not read; otherwise the lines are tried in order, candidato filters them and
 * arreglar tidies the first that passes. The filter reads the line's stored fold and words, while
 * the tidying works on the original text, so accents survive in the result.
 */
#include "SirelNucleo/Viaje/Foto/NombreFoto.h"

#include <algorithm>
#include <span>
#include <vector>

#include "Plataforma/texto/Tandas.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel::NombreFoto {
namespace {

namespace unicode = plataforma::texto;

// A character of one code point by its property; one of several by its mappings: it has case
// (a mapping changes it) and the mapping of its own case leaves it as it is.
bool esMinusculaCaracter(std::string_view caracter) {
  if (unicode::puntos(caracter).size() == 1) return unicode::esMinuscula(unicode::primerPunto(caracter));
  return unicode::minusculas(caracter) == caracter && unicode::mayusculas(caracter) != caracter;
}

bool esMayusculaCaracter(std::string_view caracter) {
  if (unicode::puntos(caracter).size() == 1) return unicode::esMayuscula(unicode::primerPunto(caracter));
  return unicode::mayusculas(caracter) == caracter && unicode::minusculas(caracter) != caracter;
}

// The space goes in only once something has been written, so the result has none at either end,
// and an empty list gives an empty text.
std::string unidas(const std::vector<std::string>& piezas) {
  std::string salida;
  for (const std::string& pieza : piezas) {
    if (!salida.empty()) salida += ' ';
    salida += pieza;
  }
  return salida;
}

}  // namespace

const std::unordered_set<std::string_view>& encabezado() {
  // Matched against words already folded and cut at punctuation, which is why "e" stands beside
  // "eticket": "E-Ticket" arrives as "e" and "ticket", and both must be here for that line to be
  // refused.
  static const std::unordered_set<std::string_view> palabras = {
      "tarjeta",  "de",       "del",        "la",       "el",          "embarque", "boarding", "pass",
      "confirmacion", "reserva", "booking", "confirmation", "billete",  "tren",     "car",      "rental",
      "voucher",  "museum",   "admission",  "ticket",   "tickets",     "gracias",  "por",      "tu",
      "su",       "visita",   "alquiler",   "vacacional", "entrada",   "entradas", "factura",  "invoice",
      "receipt",  "recibo",   "reservation", "order",   "pedido",      "your",     "e",        "eticket",
      "the",      "for",      "thank",      "you",      "thanks",      "resumen",  "summary",  "itinerario",
      "itinerary", "bono",    "billet",     "biglietto",
  };
  return palabras;
}

std::optional<std::string> nombre(std::span<const LineaFoto> lineas, const std::optional<std::string>& tipo,
                                  const std::optional<std::string>& vuelo,
                                  const std::optional<ClavesFoto::Ruta>& ruta) {
  // An empty `tipo` compares unequal to "vuelo", so it needs no test of its own. A flight without
  // a number falls through to the lines like any other kind.
  if (tipo == "vuelo" && vuelo) {
    std::string nombre = "Vuelo " + *vuelo;
    if (ruta) nombre += " " + ruta->first + " \u2192 " + ruta->second;
    return nombre;
  }
  for (const LineaFoto& linea : lineas)
    if (candidato(linea)) return arreglar(linea.texto);
  return std::nullopt;
}

// Prepares a whole LineaFoto for one answer; a caller that already holds prepared lines should use
// the other overload.
bool candidato(std::string_view linea) { return candidato(LineaFoto(std::string(linea))); }

bool candidato(const LineaFoto& linea) {
  const std::string& texto = linea.texto;
  // The byte tests first: most lines that are no name fail one of them.
  if (texto.find('@') != std::string::npos || linea.doblada.find("http") != std::string::npos ||
      linea.doblada.find("www.") != std::string::npos) {
    return false;
  }
  // "museo.es" is dropped here, while "Hotel St. Paul" goes on because it has a space.
  if (texto.find('.') != std::string::npos && texto.find(' ') == std::string::npos) return false;
  // all_of is true for an empty range, so a line of symbols such as "***" is refused here too.
  if (std::all_of(linea.palabras.begin(), linea.palabras.end(),
                  [](std::string_view p) { return encabezado().count(p) > 0; })) {
    return false;  // no words at all, or header words only
  }
  // Walked a few characters at a time: a long line is no name after its 61st.
  std::size_t caracteres = 0;
  std::size_t letras = 0;
  bool nombre = true;
  unicode::caracteresPorTandas(texto, [&](std::span<const unicode::Rango> tanda) {
    for (const unicode::Rango& r : tanda) {
      const std::string_view caracter = r.en(texto);
      // The count goes up inside the test, so 60 characters pass and the 61st stops the walk. The
      // size check limits the digit test to plain ASCII digits; returning false ends the walk,
      // leaving `letras` partial, which is harmless because `nombre` is already false.
      if (++caracteres > 60 || (caracter.size() == 1 && caracter[0] >= '0' && caracter[0] <= '9')) {
        nombre = false;
        return false;
      }
      if (unicode::esAlfabetico(unicode::primerPunto(caracter))) ++letras;
    }
    return true;
  });
  return nombre && letras >= 3;
}

std::string arreglar(std::string_view linea) {
  std::vector<std::string> piezas;
  // Copied out of `linea` because the pieces may be rewritten below.
  for (const std::string_view pieza : TextoFoto::piezas(linea)) piezas.emplace_back(pieza);
  bool minuscula = false;
  std::size_t mayusculas = 0;
  for (const unicode::Rango& r : unicode::caracteres(linea)) {
    const std::string_view caracter = r.en(linea);
    // One lower-case character settles it: "Hotel MAJESTIC" keeps its case, so the rest need not
    // be read.
    if (esMinusculaCaracter(caracter)) {
      minuscula = true;
      break;
    }
    if (esMayusculaCaracter(caracter)) ++mayusculas;
  }
  if (!minuscula && mayusculas > 1) {
    for (std::string& pieza : piezas) {
      // piezas gives no empty piece, so there is a first character to take. The new text is
      // complete before it is assigned, so the views into the old `pieza` are still valid while it
      // is built.
      const auto primero = unicode::caracteres(pieza).front();
      pieza = unicode::mayusculas(primero.en(pieza)) + unicode::minusculas(std::string_view(pieza).substr(primero.fin));
    }
  }
  return unidas(piezas);
}

}  // namespace sirel::NombreFoto
