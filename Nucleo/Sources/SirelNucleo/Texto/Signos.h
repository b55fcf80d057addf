// Spoken punctuation: words such as "coma" or "punto y aparte" turned into the signs they name,
// with guards that keep ordinary Spanish ("las diez en punto", "punto de vista", "está en coma")
// as it was said. Pure; the tables are built once, safely from any thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Texto/Montaje.h"

namespace sirel {

// The switch for spoken punctuation and its entry point.
struct Signos {
  bool activos = false;

  // When active, the words of `texto` (cut at white space and line breaks) with the spoken
  // signs carried out and joined by the joining rules; otherwise the words joined by single
  // spaces, unchanged. A blank text gives the empty text.
  std::string aplicar(std::string_view texto) const;

  // The words as pieces: each spoken sign (matched on the words folded for case and accents and
  // trimmed of punctuation, longest phrase first, "punto" and "coma" refused after or before
  // the guard words) becomes a sign; every other word stays a word exactly as it came.
  static std::vector<Pieza> trocear(const std::vector<std::string>& palabras);

  friend bool operator==(const Signos&, const Signos&) = default;
};

// One spoken sign: the folded words that say it and the text that replaces them.
struct Orden {
  std::vector<std::string> dicho;
  std::string signo;
};

namespace Ordenes {

// The 20 spoken signs, phrases of more words first (a stable order otherwise).
const std::vector<Orden>& todas();

// Folded words that refuse "punto" when they stand before it, or after it; and "coma" before it.
const std::set<std::string, std::less<>>& antesDePuntoPalabra();
const std::set<std::string, std::less<>>& despuesDePuntoPalabra();
const std::set<std::string, std::less<>>& antesDeComaPalabra();

struct Encontrada {
  const Orden* orden;
  std::size_t palabras;
};

// The first sign of `todas` whose words stand, equal one by one, at `desde` in `normales`.
std::optional<Encontrada> buscar(const std::vector<std::string>& normales, std::size_t desde);

}  // namespace Ordenes
}  // namespace sirel
