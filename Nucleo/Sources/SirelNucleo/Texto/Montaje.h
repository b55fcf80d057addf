// Joining dictated pieces into written Spanish: signs that hang on the word before them or on
// the word after them, line breaks without stray spaces, the opening "¿" and "¡" supplied when
// only the closing mark was spoken, and a capital at the start and after each sentence end.
// Pure functions; any thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Funciones/Palabras.h"

namespace sirel {

// One dictated piece: a word as the recogniser wrote it (its case and attached punctuation
// kept), or a sign or line break that a spoken command produced.
struct Pieza {
  enum class Tipo { palabra, signo };
  Tipo tipo = Tipo::palabra;
  std::string texto;

  static Pieza palabra(std::string texto) { return {Tipo::palabra, std::move(texto)}; }
  static Pieza signo(std::string texto) { return {Tipo::signo, std::move(texto)}; }
  friend bool operator==(const Pieza&, const Pieza&) = default;
};

namespace Montaje {

// Signs written straight after the text before them.
inline constexpr std::array<std::string_view, 9> pegadosALaIzquierda{".", ",", ";", ":", "?", "!", ")", "\u00BB", "\u2026"};
// Signs that the next word follows without a space; also the opening marks that
// mayusculaSiToca looks through.
inline constexpr std::array<std::string_view, 4> pegadosALaDerecha{"\u00BF", "\u00A1", "(", "\u00AB"};
// The characters after which a sentence begins.
inline constexpr const auto& cierranFrase = Palabras::cierranFrase;

// True when `signo` is one of the signs of `conjunto`.
template <std::size_t N>
bool esUnoDe(const std::array<std::string_view, N>& conjunto, std::string_view signo) {
  for (std::string_view s : conjunto)
    if (s == signo) return true;
  return false;
}

// The pieces joined: spacing by the sets above, capitals where sentences begin, both ends
// trimmed of white space and line breaks. No pieces give the empty text.
std::string unir(const std::vector<Pieza>& piezas);

// The same pieces with a "¿" or "¡" put at the start of each sentence that closes with "?" or
// "!" without having opened with it.
std::vector<Pieza> conAperturas(const std::vector<Pieza>& piezas);

// `palabra` with its first character in capitals when a sentence begins after `tras`: `tras`
// is blank, or its last character other than spaces (a line feed counts) closes a sentence;
// one opening mark at that place is looked through.
std::string mayusculaSiToca(std::string_view palabra, std::string_view tras);

// Where the last character of `texto` that is not white space, or is a line feed, starts;
// nothing when there is none. Shared by everything that glues text to what stands before it.
std::optional<RangoDeTexto> ultimoSignificativo(std::string_view texto);

// `texto` without the spaces (U+0020 only) at its end; tabs and line breaks stay.
std::string quitarEspacioFinal(std::string_view texto);

}  // namespace Montaje
}  // namespace sirel
