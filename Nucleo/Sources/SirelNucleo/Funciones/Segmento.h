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
};

// {"inicio", "fin", "texto"}, all three required.
void to_json(plataforma::json::Json& j, const Segmento& s);
void from_json(const plataforma::json::Json& j, Segmento& s);

}  // namespace sirel

template <>
struct std::hash<sirel::Segmento> {
  std::size_t operator()(const sirel::Segmento& s) const noexcept;
};
