/*
 * Checks that a Turno keeps its four fields through JSON, that decoding refuses a missing key or a
 * value of the wrong kind, and that equality looks at every field.
 */
#include "SirelNucleo/Funciones/Reunion/Turno.h"

#include <gtest/gtest.h>

#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::json::ErrorJSON;

TEST(Turno, RoundTripsWithAllFourKeys) {
  const Turno t{2, 0.5, 4, "¿qué tal?"};
  EXPECT_EQ(plataforma::json::codificar(t), R"({"persona":2,"inicio":0.5,"fin":4.0,"texto":"¿qué tal?"})");
  EXPECT_EQ(plataforma::json::decodificar<Turno>(plataforma::json::codificar(t)), t);
  // Decoding accepts more than encoding writes: 2.0 passes as a whole number, 4 as a fractional
  // one, and the unknown key "otro" is ignored.
  EXPECT_EQ(
      plataforma::json::decodificar<Turno>(R"({"persona":2.0,"inicio":0.5,"fin":4,"texto":"¿qué tal?","otro":1})"), t);
}

TEST(Turno, EveryKeyIsRequiredWithItsKind) {
  struct Caso {
    const char* texto;
    ErrorJSON caso;
  };
  // A null value is a wrong kind, not a missing key.
  const Caso casos[] = {
      {R"({"persona":1,"inicio":0,"texto":"a"})", ErrorJSON::faltaClave},
      {R"({"inicio":0,"fin":1,"texto":"a"})", ErrorJSON::faltaClave},
      {R"({"persona":1,"inicio":0,"fin":1})", ErrorJSON::faltaClave},
      {R"({"persona":1.5,"inicio":0,"fin":1,"texto":"a"})", ErrorJSON::tipoEquivocado},
      {R"({"persona":"1","inicio":0,"fin":1,"texto":"a"})", ErrorJSON::tipoEquivocado},
      {R"({"persona":1,"inicio":0,"fin":null,"texto":"a"})", ErrorJSON::tipoEquivocado},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_FALLO(plataforma::json::decodificar<Turno>(c.texto), c.caso);
  }
}

TEST(Turno, EqualityAndHashOverAllFields) {
  const Turno a{1, 0, 1, "a"};
  EXPECT_EQ(std::hash<Turno>{}(a), std::hash<Turno>{}(Turno{1, 0, 1, "a"}));
  // Each value differs from a in one field. Hashes are not compared here, since unequal values may
  // share one.
  for (const Turno& otro : {Turno{2, 0, 1, "a"}, Turno{1, 0.5, 1, "a"}, Turno{1, 0, 2, "a"}, Turno{1, 0, 1, "b"}})
    EXPECT_NE(a, otro);
}

}  // namespace
