// The detail line of a hit that combines several facts: the present ones joined with " · "
// (space, middle dot, space). An absent part is skipped; a present empty text still counts.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

namespace sirel::buscar {

inline std::string unirPresentes(std::initializer_list<const std::optional<std::string>*> partes) {
  std::string linea;
  bool primera = true;
  for (const auto* parte : partes) {
    if (!parte->has_value()) continue;
    if (!primera) linea += " \u00B7 ";
    linea += **parte;
    primera = false;
  }
  return linea;
}

}  // namespace sirel::buscar
