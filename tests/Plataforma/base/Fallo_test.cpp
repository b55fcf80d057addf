/*
 * Throws failures built from several enums and checks what a handler sees through their common
 * base. ver runs a callable that must throw and copies the fields of the exception into a Visto,
 * which the test compares later with a table row.
 */
#include "Plataforma/base/Fallo.h"

#include <gtest/gtest.h>

#include <string>

namespace prueba {
// The jump to 40 keeps a case's number apart from its position in the list, and leaves 7 as a
// value that names no case.
enum class ErrorDePrueba { primero, segundo, tercero = 40 };
struct Almacen {
  enum class Fallo { lleno, roto };
};
}  // namespace prueba

namespace {

using plataforma::base::Fallo;
using plataforma::base::FalloBase;

// What one handler for every failure sees.
struct Visto {
  // Owned strings, because the exception they are copied from ends with its handler.
  std::string area, caso, que;
  long long numero, estado;
};

template <typename F>
Visto ver(F&& lanzar) {
  try {
    lanzar();
  } catch (const FalloBase& e) {
    return {std::string(e.area()), std::string(e.nombreDelCaso()), e.what(), e.numeroDelCaso(), e.estado()};
  }
  // Reached when lanzar returns normally; an exception of an unrelated type is not caught here and
  // fails the test by itself.
  ADD_FAILURE() << "nothing thrown";
  return {};
}

TEST(Fallo, OneHandlerSeesTheAreaCaseAndPayloadOfAnyFailure) {
  struct Caso {
    Visto visto;
    const char* area;
    const char* caso;
    long long numero;
    long long estado;
  };
  const Caso casos[] = {
      {ver([] { throw Fallo(prueba::ErrorDePrueba::segundo, "detalle", 13); }), "prueba::ErrorDePrueba", "segundo", 1,
       13},
      {ver([] { throw Fallo(prueba::ErrorDePrueba::tercero); }), "prueba::ErrorDePrueba", "tercero", 40, 0},
      {ver([] { throw Fallo(prueba::Almacen::Fallo::roto); }), "prueba::Almacen::Fallo", "roto", 1, 0},
      // A value that is no case keeps its number and has no name.
      {ver([] { throw Fallo(static_cast<prueba::ErrorDePrueba>(7)); }), "prueba::ErrorDePrueba", "", 7, 0},
      {ver([] { throw Fallo(static_cast<prueba::ErrorDePrueba>(900)); }), "prueba::ErrorDePrueba", "", 900, 0},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(c.visto.area, c.area);
    EXPECT_EQ(c.visto.caso, c.caso) << c.visto.numero;
    EXPECT_EQ(c.visto.numero, c.numero);
    EXPECT_EQ(c.visto.estado, c.estado);
  }
  EXPECT_EQ(casos[0].visto.que, "detalle");
  // Thrown without a detail, the message is made from the number, 40 for tercero.
  EXPECT_EQ(casos[1].visto.que, "fallo 40");
}

TEST(Fallo, IsStillCaughtByItsOwnTypeAndAsAStandardException) {
  try {
    throw Fallo(prueba::ErrorDePrueba::primero, "x");
  } catch (const Fallo<prueba::ErrorDePrueba>& e) {
    EXPECT_EQ(e.caso(), prueba::ErrorDePrueba::primero);
  }
  EXPECT_THROW(throw Fallo(prueba::ErrorDePrueba::primero), std::runtime_error);
}

}  // namespace
