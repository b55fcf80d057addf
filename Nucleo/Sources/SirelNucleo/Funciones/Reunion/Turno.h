// One speaker turn of a meeting transcript: who spoke (numbered from 1), from when to when in
// seconds from the start of the recording, and what was said, trimmed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Plataforma/json/Json.h"

namespace sirel {

struct Turno {
  std::int64_t persona = 1;
  double inicio = 0;
  double fin = 0;
  std::string texto;

  friend bool operator==(const Turno&, const Turno&) = default;

  // {"persona" (an integer), "inicio", "fin", "texto"}, all four required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("turno", campo("persona", &Turno::persona), campo("inicio", &Turno::inicio),
                                      campo("fin", &Turno::fin), campo("texto", &Turno::texto));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::Turno> : plataforma::json::HashPorCampos<sirel::Turno> {};
