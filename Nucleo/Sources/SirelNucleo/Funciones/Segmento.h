// A timed piece of a transcript: a span of a recording, in seconds from its start, with what was
// said in it. Equal when all three fields are (a NaN time is never equal, not even to itself).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "Plataforma/json/Json.h"

namespace sirel {

struct Segmento {
  double inicio = 0;
  double fin = 0;
  std::string texto;

  friend bool operator==(const Segmento&, const Segmento&) = default;

  // {"inicio", "fin", "texto"}, all three required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("segmento", campo("inicio", &Segmento::inicio), campo("fin", &Segmento::fin),
                                      campo("texto", &Segmento::texto));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::Segmento> : plataforma::json::HashPorCampos<sirel::Segmento> {};
