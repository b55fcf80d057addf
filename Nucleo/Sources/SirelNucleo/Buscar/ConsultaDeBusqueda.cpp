#include "SirelNucleo/Buscar/ConsultaDeBusqueda.h"

#include <algorithm>

#include "Plataforma/texto/FormaDeComparacion.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {

namespace {

namespace tx = plataforma::texto;

bool esAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether `texto` begins with `prefijo` at a boundary between characters.
bool empiezaPorCaracteres(std::string_view texto, std::string_view prefijo) {
  if (!texto.starts_with(prefijo)) return false;
  if (prefijo.size() == texto.size() || prefijo.empty()) return true;
  // An ASCII prefix ends in a character that takes nothing before it, so an ASCII byte after
  // it starts a new character.
  if (esAscii(prefijo) && static_cast<unsigned char>(texto[prefijo.size()]) < 0x80) return true;
  for (const auto& r : tx::caracteres(texto)) {
    if (r.fin == prefijo.size()) return true;
    if (r.fin > prefijo.size()) return false;
  }
  return false;
}

bool menosDeTresCaracteres(std::string_view palabra) {
  if (esAscii(palabra)) return palabra.size() < 3;
  return tx::caracteres(palabra).size() < 3;
}

std::vector<std::string> trocear(const std::string& forma) {
  std::vector<std::string> palabras;
  std::size_t i = 0;
  while (i < forma.size()) {
    const std::size_t fin = std::min(forma.find(' ', i), forma.size());
    if (fin > i) palabras.emplace_back(forma, i, fin - i);
    i = fin + 1;
  }
  return palabras;
}

}  // namespace

ConsultaDeBusqueda::ConsultaDeBusqueda(std::string_view texto) : texto_(texto) {
  unidas_ = tx::formaDeComparacion(texto);
  palabras_ = trocear(unidas_);
}

bool ConsultaDeBusqueda::aparece(std::string_view palabra, std::string_view texto) {
  if (!menosDeTresCaracteres(palabra)) return texto.find(palabra) != std::string_view::npos;
  for (std::size_t i = texto.find(palabra); i != std::string_view::npos; i = texto.find(palabra, i + 1)) {
    if (i != 0 && texto[i - 1] != ' ') continue;
    const std::size_t fin = std::min(texto.find(' ', i), texto.size());
    if (empiezaPorCaracteres(texto.substr(i, fin - i), palabra)) return true;
  }
  return false;
}

bool ConsultaDeBusqueda::todasEn(std::string_view texto) const {
  return std::all_of(palabras_.begin(), palabras_.end(), [&](const std::string& p) { return aparece(p, texto); });
}

std::optional<int> ConsultaDeBusqueda::nivelDelTitulo(std::string_view forma) const {
  if (palabras_.empty()) return std::nullopt;
  if (forma == unidas_) return 0;
  if (empiezaPorCaracteres(forma, unidas_)) return 1;
  if (todasEn(forma)) return 2;
  return std::nullopt;
}

std::optional<int> ConsultaDeBusqueda::puntos(std::string_view titulo,
                                              const std::vector<std::optional<std::string>>& otros) const {
  if (palabras_.empty()) return std::nullopt;
  std::string t = tx::formaDeComparacion(titulo);
  if (const auto nivel = nivelDelTitulo(t)) return nivel;
  std::string junto = std::move(t);
  std::string forma;
  for (const auto& otro : otros) {
    if (!otro) continue;
    tx::formaDeComparacion(*otro, forma);
    // An empty entry still adds its separator, as joining the list of forms does; a space
    // between words changes no occurrence, so the rule reads the same either way.
    junto += ' ';
    junto += forma;
  }
  if (todasEn(junto)) return 3;
  return std::nullopt;
}

ConsultaDeBusqueda ConsultaDeBusqueda::sin(const std::set<std::string, std::less<>>& fuera) const {
  ConsultaDeBusqueda nueva = *this;
  std::erase_if(nueva.palabras_, [&](const std::string& p) { return fuera.contains(p); });
  nueva.unidas_.clear();
  for (const auto& p : nueva.palabras_) {
    if (!nueva.unidas_.empty()) nueva.unidas_ += ' ';
    nueva.unidas_ += p;
  }
  return nueva;
}

}  // namespace sirel
