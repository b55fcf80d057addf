/*
 * Checks the phrase source over the phrases as shipped: a query for a theme's label must bring
 * every phrase of that theme, and a phrase's full text must find it at level 0. Hits carry the
 * phrase as title and the theme as detail.
 */
#include "SirelNucleo/Buscar/ProveedorDeFrases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/FrasesDeViaje.h"

namespace {

using namespace sirel;

std::vector<AciertoDeBusqueda> de(const std::string& texto) {
  return ProveedorDeFrases().resultados(ConsultaDeBusqueda(texto));
}

// A set drops order and repeats, so it serves only to test membership.
std::set<std::string> ids(const std::vector<AciertoDeBusqueda>& a) {
  std::set<std::string> s;
  for (const auto& [seccion, r] : a) s.insert(r.id);
  return s;
}

TEST(ProveedorDeFrases, ThemeLabelIsSearchedAndShown) {
  const auto comer = de("comer");
  std::set<std::string> esperado;
  for (const FraseDeViaje& f : FrasesDeViaje::todas())
    if (f.tema == TemaDeFrase::comer) esperado.insert("frase:" + f.texto);
  ASSERT_FALSE(esperado.empty());
  // Other phrases may match by their own words, so the themed ones must be included but need not
  // be the whole result.
  for (const auto& id : esperado) EXPECT_TRUE(ids(comer).contains(id)) << id;
  for (const auto& [s, r] : comer) {
    EXPECT_EQ(s, SeccionDeBusqueda::frases);
    EXPECT_LE(r.puntos, 3);
    EXPECT_EQ(r.lugar, (LugarDeBusqueda{LugarDeBusqueda::Viaje{"ayuda"}}));
    if (esperado.contains(r.id)) {
      EXPECT_EQ(r.detalle, "Comer");
    }
    EXPECT_EQ(r.id, "frase:" + r.titulo);
  }
  // Every phrase is found by its own text at level 0, in table order.
  for (const FraseDeViaje& f : FrasesDeViaje::todas()) {
    const auto a = de(f.texto);
    // A short phrase can be part of another, so the hit is searched for by id.
    const auto h = std::find_if(a.begin(), a.end(), [&](const auto& x) { return x.second.id == "frase:" + f.texto; });
    ASSERT_NE(h, a.end()) << f.texto;
    EXPECT_EQ(h->second.puntos, 0);
    EXPECT_EQ(h->second.detalle, std::string(nombre(f.tema)));
  }
}

}  // namespace
