// Regular expressions in ICU syntax over UTF-8 text ("\p{L}" any letter, "\d" any decimal
// digit, "\s" any white space, inline flags such as "(?i)"). A pattern is compiled once and then
// shared: a Patron is immutable, cheap to copy, and may be used from any number of threads at
// once (each search works with a matcher of its own).
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Plataforma/texto/Unicode.h"

namespace plataforma::texto {

class Patron {
 public:
  // `expresion` compiled without options, or nothing when it is not a valid pattern (or not
  // well-formed UTF-8).
  static std::optional<Patron> compilar(std::string_view expresion);

  // The stretches of `texto` the pattern matches, as byte offsets, left to right: each search
  // starts where the previous match ended (after an empty match, one code point further on).
  // Ill-formed bytes read as U+FFFD. Should matching fail inside ICU (its backtracking limits),
  // the list holds the matches found before.
  std::vector<Rango> coincidencias(std::string_view texto) const;

  // Whether the pattern matches anywhere in `texto`.
  bool aparece(std::string_view texto) const;

 private:
  struct Compilado;
  explicit Patron(std::shared_ptr<const Compilado> compilado) : compilado_(std::move(compilado)) {}

  std::shared_ptr<const Compilado> compilado_;  // never changed once built
};

}  // namespace plataforma::texto
