// A notebook that groups notes, and the sections it may be divided into. Notes point to both by
// id; a notebook holds only its name, its colour (the application's name for it, never read
// here) and its sections, in the caller's order.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"

namespace sirel {

struct Seccion {
  plataforma::base::Uuid id;
  std::string nombre;

  friend bool operator==(const Seccion&, const Seccion&) = default;
};

struct Libreta {
  plataforma::base::Uuid id;
  std::string nombre;
  std::string color;
  std::vector<Seccion> secciones;

  friend bool operator==(const Libreta&, const Libreta&) = default;
};

// {"id", "nombre"} and {"id", "nombre", "color", "secciones"}, every key required.
void to_json(plataforma::json::Json& j, const Seccion& s);
void from_json(const plataforma::json::Json& j, Seccion& s);
void to_json(plataforma::json::Json& j, const Libreta& l);
void from_json(const plataforma::json::Json& j, Libreta& l);

}  // namespace sirel

template <>
struct std::hash<sirel::Seccion> {
  std::size_t operator()(const sirel::Seccion& s) const noexcept;
};

template <>
struct std::hash<sirel::Libreta> {
  std::size_t operator()(const sirel::Libreta& l) const noexcept;
};
