// What the tests of the search sources share: a hit seen as its id, level and detail (an absent
// detail shown as "<absent>"), so a table row states a whole answer in one line.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"

namespace pruebas::buscar {

struct Visto {
  std::string id;
  int puntos;
  std::string detalle;
  friend bool operator==(const Visto&, const Visto&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Visto& v) {
    return o << v.id << " / " << v.puntos << " / " << v.detalle;
  }
};

// The hits of `fuente` for `texto`, each checked to be in `seccion`.
template <typename Fuente>
std::vector<Visto> vistos(const Fuente& fuente, const char* texto, const sirel::SeccionDeBusqueda& seccion) {
  std::vector<Visto> v;
  for (const auto& [s, r] : fuente.resultados(sirel::ConsultaDeBusqueda(texto))) {
    EXPECT_EQ(s, seccion) << r.id;
    v.push_back({r.id, r.puntos, r.detalle.value_or("<absent>")});
  }
  return v;
}

// The hits of a source made fresh for `texto`, each checked to be in its first section.
template <typename Fuente>
std::vector<sirel::ResultadoDeBusqueda> de(const std::string& texto) {
  std::vector<sirel::ResultadoDeBusqueda> v;
  for (auto& [s, r] : Fuente().resultados(sirel::ConsultaDeBusqueda(texto))) {
    EXPECT_EQ(s, Fuente::secciones().front());
    v.push_back(r);
  }
  return v;
}

inline std::vector<std::string> ids(const std::vector<sirel::ResultadoDeBusqueda>& v) {
  std::vector<std::string> s;
  for (const auto& r : v) s.push_back(r.id);
  return s;
}

// The hit with `id`, or null.
inline const sirel::ResultadoDeBusqueda* hit(const std::vector<sirel::ResultadoDeBusqueda>& v,
                                             const std::string& id) {
  const auto f = std::find_if(v.begin(), v.end(), [&](const auto& r) { return r.id == id; });
  return f == v.end() ? nullptr : &*f;
}

}  // namespace pruebas::buscar
