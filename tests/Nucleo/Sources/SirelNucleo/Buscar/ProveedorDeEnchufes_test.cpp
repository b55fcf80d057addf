// The plug source, on the country cards and the plug table as shipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Buscar/AciertosDePrueba.h"
#include "SirelNucleo/Buscar/ProveedorDeEnchufes.h"
#include "SirelNucleo/Viaje/Enchufes.h"
#include "SirelNucleo/Viaje/Paises.h"

namespace {

using namespace sirel;

using pruebas::buscar::de;
using pruebas::buscar::hit;
using pruebas::buscar::ids;

// Words about plugs in general give every type in table order, at level 3.
TEST(ProveedorDeEnchufes, OnlyPlugWordsListEveryType) {
  std::vector<std::string> todos;
  for (const auto& t : Enchufes::todos()) todos.push_back("enchufe:" + t.letra);
  // With an empty table the loops below would pass without checking anything.
  ASSERT_FALSE(todos.empty());
  for (const char* texto : {"enchufe", "tipos de enchufe", "Clavijas"}) {
    SCOPED_TRACE(texto);
    const auto v = de<ProveedorDeEnchufes>(texto);
    EXPECT_EQ(ids(v), todos);
    for (std::size_t i = 0; i < v.size(); ++i) {
      // Pairs hits and types by position, which holds because the ids were just compared in table
      // order.
      const auto& t = Enchufes::todos()[i];
      EXPECT_EQ(v[i].puntos, 3);
      EXPECT_EQ(v[i].titulo, "Tipo " + t.letra);
      EXPECT_EQ(v[i].detalle, t.nombre + " \u00B7 " + t.voltaje);
      EXPECT_EQ(v[i].lugar, (LugarDeBusqueda{LugarDeBusqueda::Enchufe{t.letra}}));
    }
  }
  EXPECT_TRUE(de<ProveedorDeEnchufes>("").empty());
}

// A letter, alone or after plug words, gives its one type at level 0 even though the title is
// "Tipo G". A letter that no type has gives nothing, and for it the inner loop has no hit to
// check.
TEST(ProveedorDeEnchufes, ALetterPicksItsTypeAlone) {
  const struct {
    const char* texto;
    std::vector<std::string> ids;
  } casos[] = {
      {"tipo g", {"enchufe:G"}}, {"g", {"enchufe:G"}}, {"Enchufe tipo G", {"enchufe:G"}}, {"z", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto v = de<ProveedorDeEnchufes>(c.texto);
    EXPECT_EQ(ids(v), c.ids);
    for (const auto& r : v) {
      EXPECT_EQ(r.puntos, 0);
      EXPECT_EQ(r.titulo, "Tipo G");
    }
  }
}

TEST(ProveedorDeEnchufes, CountriesThatUseAType) {
  // Both checks must come first: the pointer is null for an unknown code, and a card without plugs
  // would leave nothing to expect.
  const Pais* japon = Paises::pais("JP");
  ASSERT_NE(japon, nullptr);
  ASSERT_FALSE(japon->enchufes.empty());
  // Built by walking the table of types, not the card's own list, because hits follow the table's
  // order.
  std::vector<std::string> esperado;
  for (const auto& t : Enchufes::todos())
    if (std::find(japon->enchufes.begin(), japon->enchufes.end(), t.letra) != japon->enchufes.end())
      esperado.push_back("enchufe:" + t.letra);
  const auto v = de<ProveedorDeEnchufes>("japon tipo");
  EXPECT_EQ(ids(v), esperado);
  // "tipo" is in every title but "japon" is not, so the match as a whole falls to level 3.
  for (const auto& r : v) EXPECT_EQ(r.puntos, 3);
  // The type's own title, name and standards are searched too.
  const auto schuko = de<ProveedorDeEnchufes>("schuko");
  EXPECT_NE(hit(schuko, "enchufe:F"), nullptr);
  // A word after the letter must not lose the type: here the letter and the type's own texts match
  // together.
  const auto tituloG = de<ProveedorDeEnchufes>("tipo g britanico");
  ASSERT_NE(hit(tituloG, "enchufe:G"), nullptr);
}

}  // namespace
