#include "SirelNucleo/IA/ErrorIA.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorIA, OneSentencePerCase) {
  using sirel::ErrorIA;
  using sirel::falloIA;
  EXPECT_EQ(sirel::mensaje(falloIA(ErrorIA::servicioCaido, 503)),
            "La IA no responde ahora mismo (error 503). Prueba en un rato.");
  EXPECT_EQ(sirel::mensaje(falloIA(ErrorIA::direccionInsegura)),
            "Esa dirección no es segura (tiene que empezar por https).");
  EXPECT_EQ(sirel::mensaje(falloIA(ErrorIA::faltaLlave)), "Falta la llave de esta IA. Ponla en Ajustes.");
  EXPECT_EQ(sirel::mensaje(falloIA(ErrorIA::faltaModelo)), "Elige un modelo para esta IA en Ajustes.");
  EXPECT_EQ(sirel::mensaje(falloIA(ErrorIA::llaveNoValida)),
            "La IA dice que la llave no es válida. Revísala en Ajustes.");
  EXPECT_EQ(sirel::mensaje(falloIA(ErrorIA::limiteAlcanzado)),
            "Has llegado al límite de tu cuenta de esta IA. Prueba en un rato.");
  EXPECT_EQ(sirel::mensaje(falloIA(ErrorIA::respuestaRara)),
            "La IA ha contestado algo que no se entiende. Prueba otra vez.");
  // Equal by case and payload.
  EXPECT_EQ(falloIA(ErrorIA::servicioCaido, 500), falloIA(ErrorIA::servicioCaido, 500));
  EXPECT_FALSE(falloIA(ErrorIA::servicioCaido, 500) == falloIA(ErrorIA::servicioCaido, 502));
  EXPECT_FALSE(falloIA(ErrorIA::faltaLlave) == falloIA(ErrorIA::faltaModelo));
}

}  // namespace
