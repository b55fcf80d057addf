// The user's health card: blood group, allergies, illnesses and a free notice. A plain value;
// the empty card, FichaDeSalud{}, has no group and three empty texts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/json/Json.h"

namespace sirel {

struct FichaDeSalud {
  // The blood groups offered for `grupo`, in the order they are offered. Each starts with the
  // digit zero or a letter, every minus is U+2212 MINUS SIGN and every plus the ASCII "+".
  // Nothing checks `grupo` against this list.
  static constexpr std::array<std::string_view, 8> grupos{"0+", "0\u2212", "A+", "A\u2212",
                                                          "B+", "B\u2212", "AB+", "AB\u2212"};

  std::optional<std::string> grupo;  // left out of the JSON when absent
  std::string alergias;
  std::string enfermedades;
  std::string aviso;

  friend bool operator==(const FichaDeSalud&, const FichaDeSalud&) = default;

  // "alergias", "enfermedades" and "aviso" required; "grupo" optional.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("ficha", campo("grupo", &FichaDeSalud::grupo),
                                      campo("alergias", &FichaDeSalud::alergias),
                                      campo("enfermedades", &FichaDeSalud::enfermedades),
                                      campo("aviso", &FichaDeSalud::aviso));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::FichaDeSalud> : plataforma::json::HashPorCampos<sirel::FichaDeSalud> {};
