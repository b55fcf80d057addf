/*
 * Checks a property value that holds one of several kinds. The first test puts a table of values
 * through six accessors and expects null or nullopt from those that don't fit the kind held. The
 * second compares values by kind and nested contents, then looks keys up in a dictionary.
 */
#include "Plataforma/propiedades/Propiedades.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace plataforma::propiedades;

TEST(Propiedades, EachKindReadsOnlyAsItself) {
  // Text and containers are checked for presence, scalars for their value. Text "1.5" must give
  // nullopt from real(), so text is not parsed into a number.
  struct Caso {
    const char* que;
    Valor valor;
    bool esTexto, esLista, esDiccionario;
    std::optional<bool> bandera;
    std::optional<std::int64_t> entero;
    std::optional<double> real;
  } casos[] = {
      {"text", Valor("1.5"), true, false, false, std::nullopt, std::nullopt, std::nullopt},
      {"float", Valor(1.5), false, false, false, std::nullopt, std::nullopt, 1.5},
      {"integer, also a float", Valor(std::int64_t{-7}), false, false, false, std::nullopt, -7, -7.0},
      {"flag, never a number", Valor(true), false, false, false, true, std::nullopt, std::nullopt},
      {"list", Valor(Lista{Valor(1), Valor("a")}), false, true, false, std::nullopt, std::nullopt, std::nullopt},
      {"dictionary", Valor(Diccionario{{"a", Valor(1)}}), false, false, true, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(c.valor.texto() != nullptr, c.esTexto) << c.que;
    EXPECT_EQ(c.valor.lista() != nullptr, c.esLista) << c.que;
    EXPECT_EQ(c.valor.diccionario() != nullptr, c.esDiccionario) << c.que;
    EXPECT_EQ(c.valor.bandera(), c.bandera) << c.que;
    EXPECT_EQ(c.valor.entero(), c.entero) << c.que;
    EXPECT_EQ(c.valor.real(), c.real) << c.que;
  }
}

TEST(Propiedades, EqualityTakesKindAndNestedContents) {
  const Diccionario a{{"notas", Lista{Diccionario{{"id", "X"}, {"fecha", 1.0}}}}};
  // The list inside b is changed in place below. If the copy shared it with a, both would change
  // together and the inequality would fail.
  Diccionario b = a;
  EXPECT_EQ(Valor(a), Valor(b));
  (*const_cast<Lista*>(b["notas"].lista()))[0] = Diccionario{{"id", "X"}, {"fecha", std::int64_t{1}}};
  EXPECT_NE(Valor(a), Valor(b));  // a float and an integer of one value are different kinds
  EXPECT_NE(Valor(1.0), Valor(true));
  EXPECT_NE(Valor(std::numeric_limits<double>::quiet_NaN()), Valor(std::numeric_limits<double>::quiet_NaN()));
  // Compares addresses: buscar points at the element stored in the dictionary, not at a copy.
  EXPECT_EQ(buscar(a, "notas"), &a.at("notas"));
  EXPECT_EQ(buscar(a, "otra"), nullptr);
}

}  // namespace
