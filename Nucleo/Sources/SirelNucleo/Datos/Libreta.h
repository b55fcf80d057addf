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

  // {"id", "nombre"}, both required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("seccion", campo("id", &Seccion::id), campo("nombre", &Seccion::nombre));
  }
};

struct Libreta {
  plataforma::base::Uuid id;
  std::string nombre;
  std::string color;
  std::vector<Seccion> secciones;

  friend bool operator==(const Libreta&, const Libreta&) = default;

  // {"id", "nombre", "color", "secciones"}, every key required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("libreta", campo("id", &Libreta::id), campo("nombre", &Libreta::nombre),
                                      campo("color", &Libreta::color), campo("secciones", &Libreta::secciones));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::Seccion> : plataforma::json::HashPorCampos<sirel::Seccion> {};

template <>
struct std::hash<sirel::Libreta> : plataforma::json::HashPorCampos<sirel::Libreta> {};
