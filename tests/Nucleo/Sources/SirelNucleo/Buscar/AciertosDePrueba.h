// What the tests of the search sources share: a hit seen as its id, level and detail (an absent
// detail shown as "<absent>"), so a table row states a whole answer in one line.
#pragma once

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

}  // namespace pruebas::buscar
