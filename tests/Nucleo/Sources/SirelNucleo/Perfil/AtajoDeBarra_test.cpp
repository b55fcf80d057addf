/*
 * Checks the shortcuts of a top bar and the rules for the bar the user has saved. Each shortcut
 * has a raw text that serves both as its stored form and as its JSON, and only an exact match
 * turns that text back into a shortcut. Reading a saved bar drops what it does not recognise,
 * switching a shortcut edits the list in place, and the travel icon falls back to a suitcase. Each
 * test runs a table of cases and names the failing row.
 */
#include "SirelNucleo/Perfil/AtajoDeBarra.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "soporte/Soporte.h"

namespace {

using sirel::AtajoDeBarra;
using sirel::BarraDeArriba;
using A = AtajoDeBarra;

TEST(AtajoDeBarra, EachCaseHasItsRawValueTitleAndIcon) {
  const struct {
    AtajoDeBarra atajo;
    const char *crudo, *titulo, *icono;
  } casos[] = {
      {A::buscar, "buscar", "Buscar en las notas", "magnifyingglass"},
      {A::camara, "camara", "Traducir con la cámara", "camera.viewfinder"},
      {A::viaje, "viaje", "Viaje", "suitcase"},
      {A::podcast, "podcast", "Podcast", "antenna.radiowaves.left.and.right"},
      {A::conversar, "conversar", "Conversar", "bubble.left.and.text.bubble.right"},
      {A::practicar, "practicar", "Practicar idiomas", "character.bubble"},
      {A::rastreo, "rastreo", "Rastreo GPS", "location.north.circle"},
      {A::notas, "notas", "Notas", "book.pages"},
  };
  // Has to stop the test on a mismatch, because the loop below indexes `kAtajosDeBarra` by
  // position in this table.
  ASSERT_EQ(std::size(casos), sirel::kAtajosDeBarra.size());
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const auto& c = casos[i];
    EXPECT_EQ(sirel::kAtajosDeBarra[i], c.atajo) << "declaration order at " << i;
    EXPECT_EQ(sirel::valorCrudo(c.atajo), c.crudo);
    // Text to shortcut and back must agree: bars are saved as these raw texts, so changing one
    // would make shortcuts already saved unknown and drop them.
    EXPECT_EQ(sirel::atajoDeBarra(c.crudo), c.atajo);
    // No catalogue of the main bundle translates these: the Spanish text is the title.
    EXPECT_EQ(sirel::titulo(c.atajo), c.titulo);
    EXPECT_EQ(sirel::icono(c.atajo), c.icono);
    EXPECT_EQ(plataforma::json::codificar(c.atajo), std::string("\"") + c.crudo + "\"");
    EXPECT_EQ(plataforma::json::decodificar<AtajoDeBarra>(plataforma::json::codificar(c.atajo)), c.atajo);
  }
  std::set<std::size_t> hashes;
  for (A a : sirel::kAtajosDeBarra) hashes.insert(std::hash<A>{}(a));
  EXPECT_EQ(hashes.size(), 8u);
}

TEST(AtajoDeBarra, NoOtherTextIsAShortcut) {
  // Matching is exact, with no folding of case or accents and no trimming of blanks.
  for (const char* texto : {"Camara", "CAMARA", "cámara", " camara", "camara ", "", "ajustes"}) {
    EXPECT_FALSE(sirel::atajoDeBarra(texto).has_value()) << texto;
    EXPECT_FALLO(plataforma::json::decodificar<AtajoDeBarra>(std::string("\"") + texto + "\""),
                 plataforma::json::ErrorJSON::valorNoValido);
  }
  // A number is the wrong type, a different error from a text that names no shortcut.
  EXPECT_FALLO(plataforma::json::decodificar<AtajoDeBarra>("3"), plataforma::json::ErrorJSON::tipoEquivocado);
}

TEST(BarraDeArriba, ReadsTheSavedBar) {
  using Guardados = std::optional<std::vector<std::string>>;
  const struct {
    const char* nombre;
    Guardados guardados;
    // In the long list notas and buscar enter, the second notas and the unknown ajustes are
    // skipped without using up a place, then viaje and rastreo make four and podcast is left out.
    // Nothing saved and an empty list differ: only the first gives the default bar.
    std::vector<AtajoDeBarra> barra;
  } casos[] = {
      {"nothing saved gives the default bar", std::nullopt, {A::buscar, A::camara, A::viaje, A::podcast}},
      {"a saved empty list is an empty bar", std::vector<std::string>{}, {}},
      {"repeated and unknown skipped, four at most",
       std::vector<std::string>{"notas", "buscar", "notas", "ajustes", "viaje", "rastreo", "podcast"},
       {A::notas, A::buscar, A::viaje, A::rastreo}},
      {"a capital first letter is no raw value", std::vector<std::string>{"Buscar", "camara"}, {A::camara}},
      {"nothing valid is an empty bar, not the default", std::vector<std::string>{"Notas", "", "x"}, {}},
      {"the saved order is kept", std::vector<std::string>{"practicar", "conversar"}, {A::practicar, A::conversar}},
  };
  for (const auto& c : casos) EXPECT_EQ(BarraDeArriba::atajos(c.guardados), c.barra) << c.nombre;
}

TEST(BarraDeArriba, SwitchesAShortcutOnOrOff) {
  const struct {
    const char* nombre;
    AtajoDeBarra atajo;
    // Removal is tried before the limit of four, so a full bar can still lose a shortcut. Adding
    // to a full bar leaves it as it was and returns false.
    std::vector<AtajoDeBarra> antes, despues;
    bool cambia;
  } casos[] = {
      {"on the bar: taken off", A::podcast, {A::buscar, A::podcast, A::viaje}, {A::buscar, A::viaje}, true},
      {"on a full bar: still taken off", A::viaje, {A::buscar, A::camara, A::viaje, A::podcast},
       {A::buscar, A::camara, A::podcast}, true},
      {"only its first occurrence", A::notas, {A::notas, A::buscar, A::notas}, {A::buscar, A::notas}, true},
      {"a full bar takes no more", A::notas, {A::buscar, A::camara, A::viaje, A::podcast},
       {A::buscar, A::camara, A::viaje, A::podcast}, false},
      {"put at the end", A::notas, {A::buscar, A::camara, A::viaje}, {A::buscar, A::camara, A::viaje, A::notas}, true},
      {"on an empty bar", A::rastreo, {}, {A::rastreo}, true},
  };
  for (const auto& c : casos) {
    // A copy, because `alternar` changes the list it is given and the table is const.
    auto barra = c.antes;
    EXPECT_EQ(BarraDeArriba::alternar(c.atajo, barra), c.cambia) << c.nombre;
    EXPECT_EQ(barra, c.despues) << c.nombre;
  }
}

TEST(BarraDeArriba, ChoosesTheTravelIcon) {
  const struct {
    const char* nombre;
    // Nothing saved and a name that is not offered give the same suitcase, so a bad stored value
    // never reaches the screen as an error.
    std::optional<std::string> guardado;
    const char* icono;
  } casos[] = {
      {"an offered name", "tent", "tent"},
      {"the last offered name", "camera", "camera"},
      {"nothing saved", std::nullopt, "suitcase"},
      {"the empty text", "", "suitcase"},
      {"a capital first letter", "Tent", "suitcase"},
      {"a symbol not offered", "bicycle", "suitcase"},
  };
  for (const auto& c : casos) EXPECT_EQ(BarraDeArriba::iconoDeViaje(c.guardado), c.icono) << c.nombre;
}

}  // namespace
