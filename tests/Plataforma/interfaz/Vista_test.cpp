/*
 * Builds small view trees and checks which view ends up holding an activated constraint and which
 * requests are refused, then checks when a label reports its text. Views are held by shared_ptr,
 * while a constraint names its views by plain pointer, so the tests keep every view alive to the
 * end.
 */
#include "Plataforma/interfaz/Vista.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "Plataforma/interfaz/Etiqueta.h"

namespace {

using plataforma::interfaz::Atributo;
using plataforma::interfaz::Restriccion;
using plataforma::interfaz::Vista;

TEST(Vista, ConstraintsGoToTheNearestCommonAncestor) {
  auto raiz = std::make_shared<Vista>(plataforma::interfaz::Rectangulo{0, 0, 100, 50});
  auto caja = std::make_shared<Vista>();
  auto hoja = std::make_shared<Vista>();
  raiz->anadirSubvista(caja);
  caja->anadirSubvista(hoja);
  // Activated together but stored apart. The first ties hoja to its own parent, so the common
  // ancestor is caja itself; the second reaches up to raiz.
  Restriccion::activar({hoja->bordeInicial().igualA(caja->bordeInicial(), 8),
                        hoja->centroVertical().igualA(raiz->centroVertical())});
  ASSERT_EQ(caja->restricciones().size(), 1u);
  EXPECT_EQ(caja->restricciones()[0],
            (Restriccion{hoja.get(), Atributo::bordeInicial, caja.get(), Atributo::bordeInicial, 8, true}));
  ASSERT_EQ(raiz->restricciones().size(), 1u);
  EXPECT_EQ(raiz->restricciones()[0].primera, hoja.get());
  EXPECT_TRUE(hoja->restricciones().empty());
}

TEST(Vista, ViewsWithoutACommonAncestorActivateNothing) {
  auto a = std::make_shared<Vista>();
  auto b = std::make_shared<Vista>();
  auto hija = std::make_shared<Vista>();
  a->anadirSubvista(hija);
  // The first constraint alone would be valid and go to `a`. That `a` stays empty shows the whole
  // list is checked before anything is stored.
  EXPECT_THROW(
      Restriccion::activar({hija->bordeFinal().igualA(a->bordeFinal()), hija->bordeFinal().igualA(b->bordeFinal())}),
      std::logic_error);
  EXPECT_TRUE(a->restricciones().empty());
  EXPECT_THROW(b->anadirSubvista(hija), std::logic_error);  // it has a superview
  EXPECT_THROW(hija->anadirSubvista(a), std::logic_error);  // a loop
}

TEST(Etiqueta, TellsEveryChangeOfItsText) {
  auto etiqueta = plataforma::interfaz::Etiqueta::queAjusta("uno");
  std::vector<std::string> vistos;
  etiqueta->alCambiarTexto([&](const std::string& t) { vistos.push_back(t); });
  etiqueta->ponerTexto("dos");
  // Setting the same text again must not call back, so "dos" is expected once.
  etiqueta->ponerTexto("dos");
  etiqueta->ponerTexto("tres");
  EXPECT_EQ(vistos, (std::vector<std::string>{"dos", "tres"}));
  EXPECT_TRUE(etiqueta->ajustaLineas());
  EXPECT_TRUE(etiqueta->traduceMascaraDeAutoajuste());
}

}  // namespace
