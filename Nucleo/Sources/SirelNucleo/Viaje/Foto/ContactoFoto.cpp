/*
 * Picks the postal address, phone number, e-mail and web address out of recognised lines by
 * scanning in reading order and stopping at the first piece that fits. Each finder has a form for
 * plain texts that cuts them into LineaFoto and hands them to the other form, so the rule lives in
 * one place. Folded words decide what kind of line it is, while tokens and the line's own text
 * supply what is returned. The shape tests work on single bytes or whole characters and hold no
 * state; the word sets are the only shared data and stay constant.
 */
#include "SirelNucleo/Viaje/Foto/ContactoFoto.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel::ContactoFoto {
namespace {

namespace unicode = plataforma::texto;

// A byte outside ASCII belongs to a character that is not an e-mail character, so testing
// bytes tests characters.
bool esDeCorreo(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '%' || c == '+' || c == '-' || c == '@';
}

bool esLetraAscii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool esCifra(char c) { return c >= '0' && c <= '9'; }

// Bytes test characters here too: a mark after an ASCII character is a byte outside ASCII.
bool soloCifras(std::string_view texto) { return std::all_of(texto.begin(), texto.end(), esCifra); }

// Length is tested in bytes, which is enough because soloCifras then admits ASCII digits alone. A
// six-digit word is refused.
bool esPostal(std::string_view palabra) {
  return (palabra.size() == 4 || palabra.size() == 5) && soloCifras(palabra);
}

// Declared ahead of its body because direccion calls it first. It is a template so that it takes
// both the words held by a LineaFoto and those freshly cut by TextoFoto::palabras.
template <typename Palabras>
std::string sinEtiquetaDe(std::string_view linea, const Palabras& palabras);

// Takes a whole character, not a byte: one that needs several bytes, such as a long dash, is
// refused and so ends the run.
bool esDeTramo(std::string_view caracter) {
  if (caracter.size() != 1) return false;
  const char c = caracter[0];
  return esCifra(c) || c == ' ' || c == '+' || c == '-' || c == '(' || c == ')' || c == '.';
}

}  // namespace

// Entries carry no accents or capitals because they are compared with folded words; an entry
// written "teléfono" would not match the folded form.
const std::unordered_set<std::string_view>& telefonos() {
  static const std::unordered_set<std::string_view> palabras = {
      "tel", "telefono", "phone", "tlf", "tfno", "movil", "mobile", "telephone", "telefon", "telefone", "fono", "cell",
  };
  return palabras;
}

// Single words only, since just the first word of a line is looked up here.
const std::unordered_set<std::string_view>& etiquetas() {
  static const std::unordered_set<std::string_view> palabras = {
      "direccion", "address", "adresse", "indirizzo", "endereco", "anschrift",
  };
  return palabras;
}

const std::unordered_set<std::string_view>& vias() {
  static const std::unordered_set<std::string_view> palabras = {
      "calle",    "c",      "avenida", "avda",   "av",      "plaza",     "pza",   "paseo",  "camino", "carretera",
      "ctra",     "ronda",  "via",     "travesia", "glorieta", "rua",    "rue",   "avenue", "boulevard", "bd",
      "place",    "piazza", "praca",   "largo",  "street",  "st",        "road",  "rd",     "lane",   "drive",
      "way",      "square", "strasse", "str",    "platz",   "allee",     "viale", "corso",
  };
  return palabras;
}

std::optional<std::string> direccion(std::span<const std::string> lineas) {
  return direccion(LineaFoto::de(lineas));
}

// "Dirección: Calle Mayor 5" followed by "28001 Madrid" gives "Calle Mayor 5, 28001 Madrid": the
// label is cut off, no word left is a postal code, and the next line begins with one.
std::optional<std::string> direccion(std::span<const LineaFoto> lineas) {
  const auto linea = std::find_if(lineas.begin(), lineas.end(), [](const LineaFoto& l) { return esDireccion(l); });
  if (linea == lineas.end()) return std::nullopt;
  std::string resultado = sinEtiquetaDe(linea->texto, linea->palabras);
  // A label with nothing after it gives no address; the postal line alone would read ", 28001 …".
  if (resultado.empty()) return std::nullopt;
  // The words are cut again from the stripped text, so the postal test looks at what will be
  // returned.
  const auto palabras = TextoFoto::palabras(resultado);
  const auto siguiente = linea + 1;
  // The end test must come before the dereference: the address may be on the last line.
  if (std::none_of(palabras.begin(), palabras.end(), [](const std::string& p) { return esPostal(p); }) &&
      siguiente != lineas.end() && empiezaPorPostal(*siguiente)) {
    resultado += ", ";
    resultado += siguiente->texto;
  }
  return resultado;
}

bool esDireccion(std::string_view linea) { return esDireccion(LineaFoto(std::string(linea))); }

bool esDireccion(const LineaFoto& linea) {
  const auto& palabras = linea.palabras;
  // Rejecting a line without words first is what allows front() and begin() + 1 below. "http" is
  // sought in the fold, so capitals do not hide it.
  if (palabras.empty() || linea.texto.find('@') != std::string::npos ||
      linea.doblada.find("http") != std::string::npos) {
    return false;
  }
  const std::string_view primera = palabras.front();
  if (etiquetas().count(primera)) return true;
  // A kind of street alone is not enough: "Plaza" fails and "Plaza Mayor" passes. This matters for
  // very short entries such as "c" or "st".
  if (vias().count(primera)) return palabras.size() >= 2;
  // "221 Baker Street" passes through "street"; "28001 Madrid" has no kind of street and fails,
  // which leaves it to be joined as a postal line. The five-digit limit keeps longer numbers from
  // counting as house numbers.
  if (primera.size() <= 5 && soloCifras(primera)) {
    return std::any_of(palabras.begin() + 1, palabras.end(), [](std::string_view p) { return vias().count(p) > 0; });
  }
  return false;
}

std::string sinEtiqueta(std::string_view linea) { return sinEtiquetaDe(linea, TextoFoto::palabras(linea)); }

namespace {

// "Address: 12 High Street" is cut at the colon and "Address 12 High Street" at the first space,
// both giving "12 High Street". A label alone gives an empty text, which direccion turns into no
// result.
template <typename Palabras>
std::string sinEtiquetaDe(std::string_view linea, const Palabras& palabras) {
  if (palabras.empty() || !etiquetas().count(palabras.front())) return std::string(linea);
  auto corte = linea.find(':');
  if (corte == std::string_view::npos) corte = linea.find(' ');
  if (corte == std::string_view::npos) return {};
  // When the separator is the last byte, corte + 1 equals the size, which substr accepts and
  // answers with an empty piece.
  return unicode::recortarBlancos(linea.substr(corte + 1));
}

}  // namespace

bool empiezaPorPostal(std::string_view linea) { return empiezaPorPostal(LineaFoto(std::string(linea))); }

bool empiezaPorPostal(const LineaFoto& linea) {
  const auto& fichas = linea.fichas;
  // The count is tested before either token is read. Asking for a letter next keeps out lines such
  // as "2025 10:30", whose first token also has four digits.
  return fichas.size() >= 2 && esPostal(fichas[0]) &&
         unicode::esAlfabetico(unicode::primerPunto(fichas[1]));
}

std::optional<std::string> telefono(std::span<const std::string> lineas) {
  return telefono(LineaFoto::de(lineas));
}

// "Tel. 912 345 678" is a phone line by its word; its run starts at the full stop, is trimmed to
// "912 345 678", and its nine digits are in range.
std::optional<std::string> telefono(std::span<const LineaFoto> lineas) {
  for (const LineaFoto& l : lineas) {
    const std::string& linea = l.texto;
    const auto& palabras = l.palabras;
    const bool esDeTelefono =
        unicode::primerosCaracteres(linea, 1) == "+" ||
        std::any_of(palabras.begin(), palabras.end(), [](std::string_view p) { return telefonos().count(p) > 0; });
    if (!esDeTelefono) continue;
    for (std::string& tramo : tramos(linea)) {
      // Digits are counted, not characters, so spaces, brackets and dashes do not affect the 9 to
      // 15 range.
      const auto cifras = std::count_if(tramo.begin(), tramo.end(), esCifra);
      if (cifras >= 9 && cifras <= 15) return std::move(tramo);
    }
  }
  return std::nullopt;
}

// "(+34) 912-345 ext 7" gives "+34) 912-345" and "7": the letters of "ext" end the first run, and
// trimming drops the opening bracket and the outer spaces.
std::vector<std::string> tramos(std::string_view texto) {
  std::vector<std::string> salida;
  const auto cerrar = [&](std::size_t inicio, std::size_t fin) {
    // A run is ASCII throughout, so its characters are its bytes.
    const std::string_view tramo = texto.substr(inicio, fin - inicio);
    const auto primero = tramo.find_first_of("0123456789+");
    const auto ultimo = tramo.find_last_of("0123456789");
    // Past this point the run has a digit, so primero was found too and lies at or before ultimo;
    // the length below cannot wrap around.
    if (ultimo == std::string_view::npos) return;
    salida.emplace_back(tramo.substr(primero, ultimo + 1 - primero));
  };
  std::size_t inicio = 0;
  bool enTramo = false;
  for (const unicode::Rango& r : unicode::caracteres(texto)) {
    const bool de = esDeTramo(r.en(texto));
    if (de && !enTramo) inicio = r.inicio;
    if (!de && enTramo) cerrar(inicio, r.inicio);
    enTramo = de;
  }
  // A run that reaches the end of the text meets no character to close it, so it is closed here;
  // otherwise a number ending the line would be lost.
  if (enTramo) cerrar(inicio, texto.size());
  return salida;
}

std::optional<std::string> correo(std::span<const std::string> lineas) {
  return correo(LineaFoto::de(lineas));
}

// The token is a view into the line, so it is copied before its capitals are lowered.
std::optional<std::string> correo(std::span<const LineaFoto> lineas) {
  for (const LineaFoto& linea : lineas) {
    for (const std::string_view ficha : linea.fichas) {
      if (!esCorreo(ficha)) continue;
      std::string correo(ficha);
      for (char& c : correo)  // ASCII alone, by esCorreo
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      return correo;
    }
  }
  return std::nullopt;
}

bool esCorreo(std::string_view texto) {
  const auto arroba = texto.find('@');
  if (arroba == std::string_view::npos || arroba == 0) return false;
  if (!std::all_of(texto.begin(), texto.end(), esDeCorreo)) return false;
  const auto dominio = texto.substr(arroba + 1);
  // The order counts: finding a "." proves the domain is not empty, which front() and back()
  // require. "ana@hotel" fails for want of a dot and "ana@.es" for its leading one.
  return dominio.find('@') == std::string_view::npos && dominio.find('.') != std::string_view::npos &&
         dominio.front() != '.' && dominio.back() != '.';
}

std::optional<std::string> web(std::span<const std::string> lineas) { return web(LineaFoto::de(lineas)); }

// The number of tokens on the line decides whether a bare domain may count, so it is passed along
// with each token.
std::optional<std::string> web(std::span<const LineaFoto> lineas) {
  for (const LineaFoto& linea : lineas) {
    const auto& fichas = linea.fichas;
    for (const std::string_view ficha : fichas)
      if (auto direccion = webDe(ficha, fichas.size() == 1)) return direccion;
  }
  return std::nullopt;
}

std::optional<std::string> webDe(std::string_view ficha, bool sola) {
  const std::string minusculas = unicode::minusculas(ficha);
  if (minusculas.find('@') != std::string::npos) return std::nullopt;
  if (minusculas.starts_with("http://") || minusculas.starts_with("https://")) return std::string(ficha);
  if ((minusculas.starts_with("www.") && ficha.size() > 5) || (sola && dominio(minusculas))) {
    return "https://" + std::string(ficha);
  }
  return std::nullopt;
}

// "hotel.es" has two pieces and ends in two letters, so it holds; "12.50" fails because its last
// piece is digits, and "hotel.es/mapa" because of the slash.
bool dominio(std::string_view texto) {
  std::size_t piezas = 0;
  std::string_view ultima;
  for (std::size_t inicio = 0;;) {
    const auto punto = texto.find('.', inicio);
    const std::string_view pieza = texto.substr(inicio, punto == std::string_view::npos ? texto.npos : punto - inicio);
    // The empty test covers a leading, doubled or final dot: after a final one, inicio equals the
    // size and the piece is empty.
    if (pieza.empty() || !std::all_of(pieza.begin(), pieza.end(), [](char c) {
          return esLetraAscii(c) || esCifra(c) || c == '-';
        })) {
      return false;
    }
    ++piezas;
    ultima = pieza;
    if (punto == std::string_view::npos) break;
    inicio = punto + 1;
  }
  return piezas >= 2 && ultima.size() >= 2 && std::all_of(ultima.begin(), ultima.end(), esLetraAscii);
}

}  // namespace sirel::ContactoFoto
