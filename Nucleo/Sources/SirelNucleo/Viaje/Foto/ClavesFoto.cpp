/*
 * Picks a flight number, a route and a booking reference out of lines of recognised text by the
 * shape of their tokens and the label words near them. Each search takes the lines or pieces in
 * order and returns the first match, or nothing. The flight number is handed to localizador(),
 * which would otherwise take it for the reference, so it has to be known before that call. The
 * shape tests at the end are shared by the searches and consult no list of real codes.
 */
#include "SirelNucleo/Viaje/Foto/ClavesFoto.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel::ClavesFoto {
namespace {

namespace unicode = plataforma::texto;

bool esCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool esCifra(char c) { return c >= '0' && c <= '9'; }
bool esLetra(char c) { return esCapital(c) || (c >= 'a' && c <= 'z'); }
// Every byte of a character outside ASCII is outside ASCII too, so an ASCII text's characters
// are its bytes (it has no "\r\n": the texts here are cut at white space).
bool esAscii(std::string_view texto) {
  return std::all_of(texto.begin(), texto.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string enMayusculas(std::string_view ascii) {
  std::string salida(ascii);
  for (char& c : salida)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return salida;
}

// The piece must be the whole separator, and "to" counts in small letters only.
bool esSeparador(std::string_view pieza) {
  static constexpr std::array<std::string_view, 5> separadores = {"-", "\u2192", ">", "/", "to"};
  return std::find(separadores.begin(), separadores.end(), pieza) != separadores.end();
}

// A token that may be the reference: valid, and not the flight number.
std::optional<std::string> referencia(std::string_view ficha, const std::optional<std::string>& vuelo) {
  if (!valido(ficha)) return std::nullopt;
  std::string mayusculas = enMayusculas(ficha);  // valid tokens are ASCII
  // `mayusculas` is in capitals, so `vuelo` must be too; the codes that vuelo() returns are.
  if (vuelo && mayusculas == *vuelo) return std::nullopt;
  return mayusculas;
}

bool terminaEnDosPuntos(std::string_view linea) {
  // The colon must be the very last character: a line with a space after it does not count.
  return !linea.empty() && unicode::caracterAntesDe(linea, linea.size()).en(linea) == ":";
}

}  // namespace

// The labels are in small letters without accents, so a word matches only if it comes folded the
// same way. The views point at string literals, which outlive the set.
const std::unordered_set<std::string_view>& vuelos() {
  static const std::unordered_set<std::string_view> palabras = {"vuelo", "flight", "vol", "flug", "volo", "voo"};
  return palabras;
}

const std::unordered_set<std::string_view>& localizadores() {
  static const std::unordered_set<std::string_view> palabras = {
      "localizador", "referencia",   "reference", "ref",    "confirmacion", "confirmation",
      "pnr",         "locator",      "order",     "pedido", "buchungsnummer", "reservierungsnummer",
      "prenotazione", "codice",      "reserva",   "reservation", "booking", "number",
      "numero",      "code",         "codigo",    "buchung",
  };
  return palabras;
}

std::optional<std::string> vuelo(std::span<const LineaFoto> lineas) {
  for (const LineaFoto& linea : lineas) {
    const auto& palabras = linea.palabras;
    if (std::none_of(palabras.begin(), palabras.end(), [](std::string_view p) { return vuelos().count(p) > 0; }))
      continue;
    const auto& fichas = linea.fichas;
    for (std::size_t i = 0; i < fichas.size(); ++i) {
      // Beside a label, one digit is enough and the two-character prefix may hold a digit, as in
      // "U2123".
      if (codigo(fichas[i], 1, false)) return std::string(fichas[i]);
      // Two bytes of a non-ASCII character never join into a code, so bytes stand for characters.
      if (fichas[i].size() == 2 && i + 1 < fichas.size()) {
        // Rejoins a code that was split at a space: "IB" and "3456" are tried as "IB3456".
        std::string junto = std::string(fichas[i]) + std::string(fichas[i + 1]);
        if (codigo(junto, 1, false)) return junto;
      }
    }
  }
  // Runs only after no labelled line gave a code, and asks for two capitals and at least three
  // digits. The looser test would accept a token such as "A12" from any line.
  for (const LineaFoto& linea : lineas)
    for (const std::string_view ficha : linea.fichas)
      if (codigo(ficha, 3, true)) return std::string(ficha);
  return std::nullopt;
}

std::optional<Ruta> rutaDe(std::string_view linea) {
  // Two airport codes are six capitals: most lines end here, before being cut.
  if (std::count_if(linea.begin(), linea.end(), esCapital) < 6) return std::nullopt;
  const std::vector<std::string_view> piezas = TextoFoto::piezas(linea);
  // Codes in brackets are tried over the whole line before the other forms, so names may stand
  // between them: "Madrid (MAD) Roma (FCO)" gives MAD and FCO. A single one is not enough, and the
  // search goes on below.
  std::vector<std::string_view> entreParentesis;
  for (const std::string_view pieza : piezas) {
    // An airport code in brackets is five ASCII bytes, so bytes stand for characters.
    if (pieza.size() == 5 && pieza.front() == '(' && pieza.back() == ')' && iata(pieza.substr(1, 3))) {
      entreParentesis.push_back(pieza.substr(1, 3));
      if (entreParentesis.size() == 2) return Ruta(entreParentesis[0], entreParentesis[1]);
    }
  }
  for (std::size_t i = 0; i < piezas.size(); ++i) {
    const std::string_view pieza = piezas[i];
    // Cuts at the first "-" or "/" only. "MAD-FCO" splits into two codes, while "MAD-FCO-JFK"
    // leaves "FCO-JFK", which is too long to be one. A lone "-" gives two empty halves, which
    // iata() refuses.
    if (const auto corte = pieza.find_first_of("-/"); corte != std::string_view::npos) {
      const auto antes = pieza.substr(0, corte);
      const auto despues = pieza.substr(corte + 1);
      if (iata(antes) && iata(despues)) return Ruta(antes, despues);
    }
    // Handles codes and separator as three pieces, as in "MAD > FCO". The bound is written as i +
    // 2 because size() - 2 would wrap round on a line with fewer than two pieces.
    if (i + 2 < piezas.size() && iata(pieza) && esSeparador(piezas[i + 1]) && iata(piezas[i + 2]))
      return Ruta(pieza, piezas[i + 2]);
  }
  return std::nullopt;
}

std::optional<std::string> localizador(std::span<const LineaFoto> lineas, const std::optional<std::string>& vuelo) {
  for (std::size_t n = 0; n < lineas.size(); ++n) {
    // A token whose fold is a label is a word of the line too: most lines end here.
    const auto& palabras = lineas[n].palabras;
    if (std::none_of(palabras.begin(), palabras.end(),
                     [](std::string_view p) { return localizadores().count(p) > 0; }))
      continue;
    const auto& fichas = lineas[n].fichas;
    const auto etiqueta = std::find_if(fichas.begin(), fichas.end(), [](std::string_view f) {
      return localizadores().count(TextoFoto::doblar(f)) > 0;
    });
    // A label can be among the line's words without being a whole token; there is then no position
    // to search from.
    if (etiqueta == fichas.end()) continue;
    // Only tokens after the label are tried. In "Booking reference ABCDEF" the label is "Booking",
    // "reference" fails valido() for want of a digit, and ABCDEF is returned.
    for (auto f = etiqueta + 1; f != fichas.end(); ++f)
      if (auto hallada = referencia(*f, vuelo)) return hallada;
    // A label that closes its line with a colon may have its value on the next line, where only
    // the first token is tried. If that fails too, the search moves on to later labels.
    if (terminaEnDosPuntos(lineas[n].texto) && n + 1 < lineas.size() && !lineas[n + 1].fichas.empty()) {
      if (auto hallada = referencia(lineas[n + 1].fichas.front(), vuelo)) return hallada;
    }
  }
  return std::nullopt;
}

// Tests the shape alone, so a word such as "THE" passes; that is why rutaDe() also asks for
// brackets or a separator.
bool iata(std::string_view texto) { return texto.size() == 3 && std::all_of(texto.begin(), texto.end(), esCapital); }

bool codigo(std::string_view texto, std::size_t min, bool letras) {
  // Two prefix characters and at least `min` digits, six in all, so never more than four digits.
  // This test also makes the reads of texto[0] and texto[1] below valid.
  if (!esAscii(texto) || texto.size() < min + 2 || texto.size() > 6) return false;
  const char a = texto[0];
  const char b = texto[1];
  // With `letras` both must be capitals; without it one may be a digit, so "U2" and "9W" pass and
  // "12" does not.
  const bool designador = letras ? esCapital(a) && esCapital(b)
                                 : (esCapital(a) || esCifra(a)) && (esCapital(b) || esCifra(b)) &&
                                       (esCapital(a) || esCapital(b));
  return designador && std::all_of(texto.begin() + 2, texto.end(), esCifra);
}

bool valido(std::string_view texto) {
  // Six capitals are the one form accepted without a digit. Other references need one, which keeps
  // ordinary words out: "AB-12" passes, "abcdef" does not.
  if (texto.size() == 6 && std::all_of(texto.begin(), texto.end(), esCapital)) return true;
  return texto.size() >= 5 && texto.size() <= 20 &&
         std::all_of(texto.begin(), texto.end(), [](char c) { return esLetra(c) || esCifra(c) || c == '-'; }) &&
         std::any_of(texto.begin(), texto.end(), esCifra);
}

}  // namespace sirel::ClavesFoto
