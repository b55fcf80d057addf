/*
 * Spoken punctuation is carried out by cutting a text into words, folding each one and looking for
 * sign phrases at every position not yet consumed. piezasDe drives this: it asks Ordenes::buscar
 * for a phrase, lets rechazada veto it by its neighbours, and emits sign or word pieces that
 * Montaje::unir joins. The lookup depends on the order of the table in todas. The tables are
 * function-local statics, built on first use and only read afterwards.
 */
#include "SirelNucleo/Texto/Signos.h"

#include <algorithm>
#include <array>

#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

namespace unicode = plataforma::texto;

// The cutter gives views into frase; they are copied into owned strings so that piezasDe can later
// move them into the pieces.
std::vector<std::string> palabrasDe(std::string_view frase) {
  std::vector<std::string> palabras;
  for (std::string_view p : unicode::trocearEnEspacios(frase)) palabras.emplace_back(p);
  return palabras;
}

// recortarPuntuacion(plegar(palabra)), for ASCII words without either call.
std::string normalDe(const std::string& palabra) {
  // Filled from unicode::esPuntuacion, so the ASCII path trims by the same definition as the
  // general one. Its index has to be an unsigned char below 0x80, which the ascii test ensures.
  static const std::array<bool, 0x80> puntuacion = [] {
    std::array<bool, 0x80> t{};
    for (char32_t c = 0; c < t.size(); ++c) t[c] = unicode::esPuntuacion(c);
    return t;
  }();
  const bool ascii =
      std::all_of(palabra.begin(), palabra.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) return unicode::recortarPuntuacion(unicode::plegar(palabra));
  // "Punto." loses its last character and becomes "punto"; a word of punctuation alone ends with
  // inicio equal to fin and gives the empty string.
  std::size_t inicio = 0;
  std::size_t fin = palabra.size();
  while (inicio < fin && puntuacion[static_cast<unsigned char>(palabra[inicio])]) ++inicio;
  while (fin > inicio && puntuacion[static_cast<unsigned char>(palabra[fin - 1])]) --fin;
  std::string normal = palabra.substr(inicio, fin - inicio);
  for (char& c : normal)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return normal;
}

// Whether the guard of a one-word sign refuses it, by the folded neighbours of the word.
bool rechazada(const Orden& orden, std::string_view antes, std::string_view despues) {
  // Longer phrases have no guard: "el punto" stays as words, but "el punto y aparte" still gives
  // its sign. A missing neighbour arrives as an empty view, which is in none of the guard sets.
  if (orden.dicho.size() != 1) return false;
  if (orden.dicho.front() == "punto") {
    return Ordenes::antesDePuntoPalabra().contains(antes) || Ordenes::despuesDePuntoPalabra().contains(despues);
  }
  if (orden.dicho.front() == "coma") return Ordenes::antesDeComaPalabra().contains(antes);
  return false;
}

}  // namespace

namespace Ordenes {

const std::vector<Orden>& todas() {
  static const std::vector<Orden> tabla = [] {
    // The words are compared with folded text, so an entry has to be lower case and without
    // accents or it would not match.
    std::vector<Orden> t{
        {{"punto", "y", "aparte"}, ".\n\n"},
        {{"punto", "y", "seguido"}, "."},
        {{"punto", "y", "coma"}, ";"},
        {{"punto", "final"}, "."},
        {{"puntos", "suspensivos"}, "\u2026"},
        {{"dos", "puntos"}, ":"},
        {{"abre", "interrogacion"}, "\u00BF"},
        {{"cierra", "interrogacion"}, "?"},
        {{"abre", "exclamacion"}, "\u00A1"},
        {{"cierra", "exclamacion"}, "!"},
        {{"abre", "parentesis"}, "("},
        {{"cierra", "parentesis"}, ")"},
        {{"abre", "comillas"}, "\u00AB"},
        {{"cierra", "comillas"}, "\u00BB"},
        {{"nueva", "linea"}, "\n"},
        {{"salto", "de", "linea"}, "\n"},
        {{"nuevo", "parrafo"}, "\n\n"},
        {{"guion"}, "-"},
        {{"punto"}, "."},
        {{"coma"}, ","},
    };
    // buscar takes the first match, so longer phrases must come first. With "punto" ahead of
    // "punto y coma", that phrase would come out as a full stop, the word "y" and a comma.
    std::stable_sort(t.begin(), t.end(), [](const Orden& a, const Orden& b) { return a.dicho.size() > b.dicho.size(); });
    return t;
  }();
  return tabla;
}

// "punto" is itself a guard: in "punto punto" the first becomes a sign and the second stays a
// word.
const std::set<std::string, std::less<>>& antesDePuntoPalabra() {
  static const std::set<std::string, std::less<>> s{
      "en", "a",    "al",   "del",    "el",     "un",      "buen",   "mal",    "mi",     "tu",    "su",   "ese",
      "este", "aquel", "otro", "cada", "ningun", "primer", "segundo", "tercer", "ultimo", "mismo", "punto"};
  return s;
}

const std::set<std::string, std::less<>>& despuesDePuntoPalabra() {
  static const std::set<std::string, std::less<>> s{"de", "por", "medio", "muerto", "fijo", "fuerte", "debil", "g"};
  return s;
}

const std::set<std::string, std::less<>>& antesDeComaPalabra() {
  static const std::set<std::string, std::less<>> s{"en", "un", "el", "del", "al"};
  return s;
}

std::optional<Encontrada> buscar(const std::vector<std::string>& normales, std::size_t desde) {
  // Most words start no sign: the few first words turn them away at once.
  static const std::vector<std::string> primeras = [] {
    std::vector<std::string> p;
    for (const Orden& orden : todas())
      if (std::find(p.begin(), p.end(), orden.dicho.front()) == p.end()) p.push_back(orden.dicho.front());
    return p;
  }();
  static const std::array<bool, 256> empiezan = [] {
    std::array<bool, 256> t{};
    for (const std::string& p : primeras) t[static_cast<unsigned char>(p.front())] = true;
    return t;
  }();
  // The empty test has to precede front(), since a word of punctuation alone folds to nothing.
  // "mesa" is turned away by its first byte; "perro" shares its "p" with "punto" and is turned
  // away by the list.
  if (desde >= normales.size() || normales[desde].empty() ||
      !empiezan[static_cast<unsigned char>(normales[desde].front())] ||
      std::find(primeras.begin(), primeras.end(), normales[desde]) == primeras.end()) {
    return std::nullopt;
  }
  for (const Orden& orden : todas()) {
    const std::size_t n = orden.dicho.size();
    // Keeps std::equal inside the vector. For "punto y" at the end of a text the three-word
    // phrases are skipped here, "punto final" does not match, and the single "punto" is found.
    if (desde + n > normales.size()) continue;
    if (std::equal(orden.dicho.begin(), orden.dicho.end(), normales.begin() + static_cast<std::ptrdiff_t>(desde))) {
      // The pointer stays valid because the table is static and is not changed after it is built.
      return Encontrada{&orden, n};
    }
  }
  return std::nullopt;
}

}  // namespace Ordenes

namespace {

// Signos::trocear, with the words moved into their pieces.
std::vector<Pieza> piezasDe(std::vector<std::string> palabras) {
  std::vector<std::string> normales;
  normales.reserve(palabras.size());
  for (const std::string& p : palabras) normales.push_back(normalDe(p));
  std::vector<Pieza> piezas;
  piezas.reserve(palabras.size());
  for (std::size_t i = 0; i < palabras.size();) {
    const std::optional<Ordenes::Encontrada> hallada = Ordenes::buscar(normales, i);
    // Neighbours are read from normales, which stays whole while the entries of palabras are moved
    // away. The word before counts even when it was already consumed by a sign.
    const std::string_view antes = i > 0 ? std::string_view(normales[i - 1]) : std::string_view();
    const std::string_view despues = i + 1 < normales.size() ? std::string_view(normales[i + 1]) : std::string_view();
    if (hallada && !rechazada(*hallada->orden, antes, despues)) {
      piezas.push_back(Pieza::signo(hallada->orden->signo));
      i += hallada->palabras;
    } else {
      piezas.push_back(Pieza::palabra(std::move(palabras[i])));
      ++i;
    }
  }
  return piezas;
}

}  // namespace

// piezasDe takes its words by value, so the caller's vector is copied here and left intact.
std::vector<Pieza> Signos::trocear(const std::vector<std::string>& palabras) { return piezasDe(palabras); }

std::string Signos::aplicar(std::string_view texto) const {
  std::vector<std::string> palabras = palabrasDe(texto);
  if (activos) return Montaje::unir(piezasDe(std::move(palabras)));
  std::string unidas;
  for (const std::string& p : palabras) {
    if (!unidas.empty()) unidas += ' ';
    unidas += p;
  }
  return unidas;
}

}  // namespace sirel
