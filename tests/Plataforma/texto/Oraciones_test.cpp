#include "Plataforma/texto/Oraciones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plataforma::texto::oraciones;
using plataforma::texto::Rango;

std::vector<std::string> piezas(std::string_view texto) {
  std::vector<std::string> salida;
  for (const Rango& r : oraciones(texto)) salida.emplace_back(r.en(texto));
  return salida;
}

TEST(Oraciones, StandardBoundariesCoverTheWholeText) {
  struct Fila {
    const char* texto;
    std::vector<std::string> piezas;
  } filas[] = {
      {"", {}},
      {"Hola. ¿Qué tal?", {"Hola. ", "¿Qué tal?"}},
      // Every line break ends a sentence, so a blank line is one of its own.
      {"Uno.\n\nDos", {"Uno.\n", "\n", "Dos"}},
      // UAX #29: a full stop before a small letter or a digit closes nothing.
      {"Vale 3.5 euros. y sigue", {"Vale 3.5 euros. y sigue"}},
      {"你好。再见！", {"你好。", "再见！"}},
  };
  for (const Fila& f : filas) EXPECT_EQ(piezas(f.texto), f.piezas) << f.texto;
}

TEST(Oraciones, IllFormedBytesAreKeptInTheirSentence) {
  const std::string texto = "A\xff. B.";
  EXPECT_EQ(piezas(texto), (std::vector<std::string>{"A\xff. ", "B."}));
}

}  // namespace
