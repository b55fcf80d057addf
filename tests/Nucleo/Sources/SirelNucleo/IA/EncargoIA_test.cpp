#include "SirelNucleo/IA/EncargoIA.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

using sirel::EncargoIA;

TEST(EncargoIA, EqualBySameCaseAndExactText) {
  EXPECT_EQ(EncargoIA::propio("Haz X"), EncargoIA::propio("Haz X"));
  EXPECT_EQ(std::hash<EncargoIA>{}(EncargoIA::propio("Haz X")), std::hash<EncargoIA>{}(EncargoIA::propio("Haz X")));
  EXPECT_NE(EncargoIA::pregunta("¿Qué?"), EncargoIA::pregunta("¿Qué? "));
  EXPECT_NE(EncargoIA::ordenar(), EncargoIA::propio("Ordenar"));
  EXPECT_NE(EncargoIA::propio("x"), EncargoIA::pregunta("x"));
  EXPECT_NE(EncargoIA::traducir("inglés"), EncargoIA::traducir("Inglés"));
  EXPECT_EQ(EncargoIA::resumir(), EncargoIA::resumir());

  const std::unordered_set<EncargoIA> todos{
      EncargoIA::traducir("inglés"), EncargoIA::pregunta("¿Qué?"), EncargoIA::propio("Haz X"),
      EncargoIA::ordenar(),         EncargoIA::corregir(),         EncargoIA::resumir(),
      EncargoIA::correo(),          EncargoIA::lista(),            EncargoIA::mensajeCorto(),
      EncargoIA::lista()};
  EXPECT_EQ(todos.size(), 9u);
  EXPECT_EQ(EncargoIA::traducir("inglés").texto(), "inglés");
  EXPECT_EQ(EncargoIA::correo().caso(), EncargoIA::Caso::correo);
}

}  // namespace
