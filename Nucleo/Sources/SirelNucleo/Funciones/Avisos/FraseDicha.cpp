/*
 * Holds a sentence as three parallel lists: the words as spoken, their folded forms and a flag for
 * each word already taken. The constructor fills them to equal length, and that must hold because
 * one position indexes all three. Matching goes through es and libre, which refuse taken words,
 * and marcar sets the flags. Once the readers have run, resto builds the title from the spoken
 * forms of what is left.
 */
#include "SirelNucleo/Funciones/Avisos/FraseDicha.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

namespace unicode = plataforma::texto;

bool esSignoOSimbolo(char32_t punto) { return unicode::esPuntuacion(punto) || unicode::esSimbolo(punto); }

// The folding of every comparison, with a shortcut for plain ASCII words, whose folding is only
// their small letters.
std::string plegada(std::string_view palabra) {
  // The cast matters where char is signed: bytes of accented letters would be negative there and
  // pass for ASCII.
  const bool ascii = std::all_of(palabra.begin(), palabra.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) return unicode::recortarPuntuacion(unicode::plegar(palabra));
  std::string salida(palabra);
  for (char& c : salida) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return unicode::recortarPuntuacion(salida);
}

bool contiene(const std::vector<std::string_view>& lista, std::string_view palabra) {
  return std::find(lista.begin(), lista.end(), palabra) != lista.end();
}

}  // namespace

FraseDicha::FraseDicha(std::string_view texto) {
  for (std::string_view pieza : unicode::trocearEnEspacios(texto)) {
    std::string palabra = unicode::recortarSi(pieza, esSignoOSimbolo);
    // A piece made only of signs, such as a lone dash, gets no position, so the words on either
    // side of it count as neighbours.
    if (palabra.empty()) continue;
    // Folded before the move below, which would leave palabra without its text.
    normales.push_back(plegada(palabra));
    palabras.push_back(std::move(palabra));
  }
  usadas.assign(palabras.size(), false);
}

bool FraseDicha::libre(std::ptrdiff_t p) const {
  // The sign is tested before the cast, which would turn a negative position into a huge one.
  return p >= 0 && static_cast<std::size_t>(p) < normales.size() && !usadas[static_cast<std::size_t>(p)];
}

bool FraseDicha::es(std::ptrdiff_t p, std::string_view palabra) const {
  return libre(p) && normales[static_cast<std::size_t>(p)] == palabra;
}

void FraseDicha::marcar(std::ptrdiff_t desde, std::ptrdiff_t hasta) {
  for (std::ptrdiff_t p = std::max<std::ptrdiff_t>(desde, 0); p <= hasta && static_cast<std::size_t>(p) < usadas.size(); ++p) {
    usadas[static_cast<std::size_t>(p)] = true;
  }
}

std::optional<std::size_t> FraseDicha::buscar(const Palabras& lista) const {
  if (lista.empty() || lista.size() > normales.size()) return std::nullopt;
  // Written as a sum because the sizes are unsigned. A match cannot run across a taken word, since
  // es refuses it.
  for (std::size_t i = 0; i + lista.size() <= normales.size(); ++i) {
    bool esta = true;
    for (std::size_t j = 0; j < lista.size() && esta; ++j) {
      esta = es(static_cast<std::ptrdiff_t>(i + j), lista[j]);
    }
    if (esta) return i;
  }
  return std::nullopt;
}

// Link words go only from the two ends: "que tengo que llamar a Juan" becomes "Tengo que llamar a
// Juan".
std::string FraseDicha::resto() const {
  std::vector<std::size_t> libres;
  for (std::size_t p = 0; p < palabras.size(); ++p) {
    if (!usadas[p]) libres.push_back(p);
  }
  std::size_t desde = 0;
  std::size_t hasta = libres.size();
  while (desde < hasta && contiene(enlacesDelante(), normales[libres[desde]])) ++desde;
  while (hasta > desde && contiene(enlacesDetras(), normales[libres[hasta - 1]])) --hasta;
  std::string titulo;
  for (std::size_t i = desde; i < hasta; ++i) {
    if (i > desde) titulo += ' ';
    titulo += palabras[libres[i]];
  }
  return unicode::primeraEnMayuscula(titulo);
}

bool FraseDicha::sacarOrden() {
  // Taking position 0 makes es fail there for each order below, so the result is false and "tengo"
  // stays out of the title.
  if (normales.size() >= 2 && normales[0] == "tengo" && (normales[1] == "cita" || normales[1] == "reunion")) {
    marcar(0, 0);
  }
  for (const Palabras& orden : ordenes()) {
    bool esta = true;
    for (std::size_t i = 0; i < orden.size() && esta; ++i) esta = es(static_cast<std::ptrdiff_t>(i), orden[i]);
    if (esta) {
      marcar(0, static_cast<std::ptrdiff_t>(orden.size()) - 1);
      return true;
    }
  }
  return false;
}

const std::vector<FraseDicha::Palabras>& FraseDicha::ordenes() {
  // Where one phrase begins another, the longer must stand first, because the first match wins and
  // would leave the remaining words free.
  static const std::vector<Palabras> tabla = {
      {"pon", "un", "recordatorio", "para"},
      {"pon", "un", "recordatorio", "de"},
      {"pon", "un", "recordatorio"},
      {"crea", "un", "recordatorio"},
      {"avisame", "de", "que"},
      {"avisame", "que"},
      {"avisame", "de"},
      {"recuerdame", "que"},
      {"recuerda", "mi", "que"},
      {"recuerda", "me", "que"},
      {"recuerdame"},
      {"recuerda", "mi"},
      {"recuerda", "me"},
      {"recordarme"},
      {"avisame"},
      {"apuntame"},
      {"apunta"},
      {"recordatorio"},
  };
  return tabla;
}

const std::vector<std::string_view>& FraseDicha::enlacesDelante() {
  static const std::vector<std::string_view> tabla = {"que", "de", "para", "y", "a"};
  return tabla;
}

// "el" and "la" are dropped only at the end, so a title such as "La compra" keeps its article.
const std::vector<std::string_view>& FraseDicha::enlacesDetras() {
  static const std::vector<std::string_view> tabla = {"a", "de", "para", "el", "la", "y", "que", "con"};
  return tabla;
}

}  // namespace sirel
