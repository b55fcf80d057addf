/*
 * Compares two ways of scoring over generated records: FormasFijas, built once per record and
 * reused for three queries, and ConsultaDeBusqueda, given the raw title and texts each time.
 */
#include "SirelNucleo/Buscar/FormasFijas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Buscar/GeneradorDePrueba.h"

namespace {

using namespace sirel;

// Forms made once score every query exactly as the texts themselves do.
TEST(FormasFijas, ScoreAsTheTextsDo) {
  // The fixed seed makes a failing round repeat on the next run.
  pruebas::buscar::Generador g(20260105);
  for (int vuelta = 0; vuelta < 2000; ++vuelta) {
    const std::string titulo = g.texto();
    std::vector<std::optional<std::string>> otros;
    for (int i = g.entre(0, 4); i > 0; --i) otros.push_back(g.opcional());
    const buscar::FormasFijas formas(titulo, otros);
    for (int q = 0; q < 3; ++q) {
      // The third query has no words, so both sides must agree on no score.
      const ConsultaDeBusqueda consulta(q == 2 ? std::string(" ¿? ") : g.consulta());
      EXPECT_EQ(formas.puntos(consulta), consulta.puntos(titulo, otros)) << consulta.texto() << " / " << titulo;
    }
  }
}

}  // namespace
