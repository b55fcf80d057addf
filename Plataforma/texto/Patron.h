// Regular expressions in ICU syntax over UTF-8 text ("\p{L}" any letter, "\d" any decimal
// digit, "\s" any white space, inline flags such as "(?i)"). A pattern is compiled once and then
// shared: a Patron is immutable, cheap to copy, and may be used from any number of threads at
// once (each search works with a matcher of its own).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/texto/Unicode.h"

namespace plataforma::texto {

class Patron {
 public:
  enum class Mayusculas { distinguir, ignorar };

  // `expresion` compiled without options (or, with Mayusculas::ignorar, case-insensitive and
  // nothing else), or nothing when it is not a valid pattern (or not well-formed UTF-8).
  static std::optional<Patron> compilar(std::string_view expresion, Mayusculas mayusculas = Mayusculas::distinguir);

  // One match: its whole stretch and the stretch of each capture group 1 to n, in group order,
  // absent when that group took no part in the match. Byte offsets into the text searched.
  struct Coincidencia {
    Rango todo;
    std::vector<std::optional<Rango>> grupos;
    friend bool operator==(const Coincidencia&, const Coincidencia&) = default;
  };

  // The stretches of `texto` the pattern matches, as byte offsets, left to right: each search
  // starts where the previous match ended (after an empty match, one code point further on).
  // Ill-formed bytes read as U+FFFD. Should matching fail inside ICU (its backtracking limits),
  // the list holds the matches found before.
  std::vector<Rango> coincidencias(std::string_view texto) const;

  // Whether the pattern matches anywhere in `texto`.
  bool aparece(std::string_view texto) const;

  // The first match inside the stretch of `texto` from byte `desde` (a code point boundary) to
  // its end, or nothing (also when `desde` lies beyond the end). The stretch bounds the search
  // as the text's own ends would for "^", "$" and "\b" (ICU's look-behind may still look
  // before `desde`). Positions stay offsets into the whole `texto`. A search that ICU stops (its
  // backtracking or stack limits) counts as no match.
  std::optional<Coincidencia> primera(std::string_view texto, std::size_t desde = 0) const;
  // Every match in that stretch, left to right, as coincidencias() steps; a search that ICU
  // stops ends the list.
  std::vector<Coincidencia> todas(std::string_view texto, std::size_t desde = 0) const;

  // `texto` with every match (as todas() finds them) replaced by `reemplazo`, in which "$n"
  // (n one digit) stands for the text of group n (empty when it took no part or does not
  // exist) and a backslash takes the next character as it is. Ill-formed bytes outside the
  // matches are kept as they are.
  std::string reemplazar(std::string_view texto, std::string_view reemplazo) const;

 private:
  struct Compilado;
  explicit Patron(std::shared_ptr<const Compilado> compilado) : compilado_(std::move(compilado)) {}

  std::shared_ptr<const Compilado> compilado_;  // never changed once built
};

}  // namespace plataforma::texto
