/*
 * Joins a dictated phrase to a text, reading the trimmed text to decide on the capital and the
 * untrimmed one to decide on the space.
 */
#include "SirelNucleo/Texto/TextoDictado.h"

#include <array>

#include "Plataforma/texto/Unicode.h"

namespace sirel::TextoDictado {
namespace {

namespace unicode = plataforma::texto;

std::string_view ultimoCaracter(std::string_view texto) {
  return texto.empty() ? std::string_view() : unicode::caracterAntesDe(texto, texto.size()).en(texto);
}

// Unlike the sentence ends of the joining rules, "…" is left out and the opening marks count.
constexpr std::array<std::string_view, 5> kPidenMayuscula{".", "!", "?", "\u00A1", "\u00BF"};

}  // namespace

std::string anadir(std::string_view frase, std::string_view texto) {
  std::string limpia = unicode::recortarEspacios(frase);
  if (limpia.empty()) return std::string(texto);
  const std::string recortado = unicode::recortarEspacios(texto);
  // A view into recortado, which therefore has to outlive it.
  const std::string_view ultimo = ultimoCaracter(recortado);
  bool mayuscula = recortado.empty();
  for (std::string_view s : kPidenMayuscula) mayuscula = mayuscula || ultimo == s;
  if (mayuscula) limpia = unicode::primeraEnMayuscula(limpia);
  if (recortado.empty()) return limpia;
  std::string salida(texto);
  // Looks at the original ending: "Hola. " plus "que tal" gets a capital from the full stop but no
  // second space, giving "Hola. Que tal".
  if (!unicode::esEspacio(unicode::primerPunto(ultimoCaracter(texto)))) salida += ' ';
  return salida + limpia;
}

}  // namespace sirel::TextoDictado
