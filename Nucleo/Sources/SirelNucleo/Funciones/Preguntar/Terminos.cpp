/*
 * Turns folded words into the term forms by which questions and notes are compared. Both sides
 * must go through the same shortening, or a question's terms would stop matching the notes.
 */
#include "SirelNucleo/Funciones/Preguntar/Terminos.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/Palabras.h"

namespace sirel::Terminos {

namespace {

namespace tx = plataforma::texto;

bool esAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool terminaEnAscii(std::string_view palabra, char c) { return !palabra.empty() && palabra.back() == c; }

bool terminaEnCaracter(std::string_view palabra, char c) {
  if (palabra.empty() || palabra.back() != c) return false;
  return tx::caracterAntesDe(palabra, palabra.size()).largo() == 1;  // not a letter carrying a spacing mark
}

}  // namespace

const ConjuntoDeTerminos& vacias() {
  static const ConjuntoDeTerminos k = [] {
    ConjuntoDeTerminos c;
    for (const std::string_view v : kVacias) c.emplace(v);
    return c;
  }();
  return k;
}

std::optional<std::string_view> forma(std::string_view normal) {
  const auto f = formaSinVacias(normal);
  if (!f || vacias().contains(normal)) return std::nullopt;
  return f;
}

std::optional<std::string_view> formaSinVacias(std::string_view normal) {
  const bool ascii = esAscii(normal);
  // Counted in characters, not bytes, so an accented or non-Latin word isn't taken for longer than
  // it is; for ASCII the two are equal.
  std::size_t largo = ascii ? normal.size() : tx::caracteres(normal).size();
  if (largo < 3) return std::nullopt;
  const auto terminaEn = ascii ? terminaEnAscii : terminaEnCaracter;
  // The length is lowered with the "s", so the vowel goes only if more than 3 characters remain:
  // "meses" gives "mes", but "tres" stops at "tre".
  if (largo > 3 && terminaEn(normal, 's')) {
    normal.remove_suffix(1);
    --largo;
  }
  if (largo > 3 && (terminaEn(normal, 'a') || terminaEn(normal, 'e') || terminaEn(normal, 'o')))
    normal.remove_suffix(1);
  return normal;
}

std::vector<std::string> de(std::string_view texto) {
  std::vector<std::string> terminos;
  ConjuntoDeTerminos vistos;
  for (const auto& palabra : Palabras::trocear(texto)) {
    const auto f = forma(palabra.normal);
    // Copied into strings, because the form is a view into a word that ends with this loop.
    if (f && vistos.emplace(*f).second) terminos.emplace_back(*f);
  }
  return terminos;
}

}  // namespace sirel::Terminos
