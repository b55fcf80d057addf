// The sources over the built-in reference tables, on the tables as shipped: the rows below name
// only facts those tables hold (Japan's yen, the euro countries, Morocco's entry row ...).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Buscar/AciertosDePrueba.h"
#include "SirelNucleo/Buscar/ProveedorDePaises.h"
#include "SirelNucleo/Buscar/ProveedorDeParaEntrar.h"
#include "SirelNucleo/Viaje/DineroDePaises.h"
#include "SirelNucleo/Viaje/ParaEntrar.h"

namespace {

using namespace sirel;
using pruebas::buscar::Visto;

// Fuente must be default constructible: these sources read the built-in tables and are handed no
// data.
template <typename Fuente>
std::vector<AciertoDeBusqueda> de(const char* texto) {
  return Fuente().resultados(ConsultaDeBusqueda(texto));
}

// A set loses order and repeats, so it serves to ask whether an id was found, not where or how
// often.
std::set<std::string> ids(const std::vector<AciertoDeBusqueda>& a) {
  std::set<std::string> s;
  for (const auto& [seccion, r] : a) s.insert(r.id);
  return s;
}

bool usa(const PaisConDinero& p, const char* moneda) {
  return std::find(p.monedas.begin(), p.monedas.end(), moneda) != p.monedas.end();
}

TEST(ProveedorDePaises, StopWordsLeaveTheCountry) {
  // The four texts come down to the same search. In "divisa del pais japon" the first three words
  // are dropped, and the "japon" that remains is the whole name, hence the score 0.
  for (const char* texto : {"moneda de japon", "japon", "Japón", "divisa del pais japon"}) {
    SCOPED_TRACE(texto);
    const auto a = de<ProveedorDePaises>(texto);
    ASSERT_FALSE(a.empty());
    const auto& japon = std::find_if(a.begin(), a.end(), [](const auto& x) { return x.second.id == "pais:JP"; })->second;
    EXPECT_EQ(japon.puntos, 0);
    EXPECT_EQ(japon.titulo, "Japón");
    EXPECT_EQ(japon.detalle, "Usa " + DineroDePaises::nombre("JPY") + " (JPY)");
    EXPECT_EQ(japon.lugar, (LugarDeBusqueda{LugarDeBusqueda::Pais{"JP", "JPY"}}));
    for (const auto& [s, r] : a) EXPECT_EQ(s, SeccionDeBusqueda::paises);
  }
  // When stop words are all there is, nothing remains to search for, and the answer is no hits,
  // not the whole table. "usa" is among these texts, so it does not find the United States.
  for (const char* texto : {"moneda", "monedas de que pais", "usa"}) {
    SCOPED_TRACE(texto);
    EXPECT_TRUE(de<ProveedorDePaises>(texto).empty());
  }
}

TEST(ProveedorDePaises, CurrencyCodesCountFromThreeCharacters) {
  const auto eur = de<ProveedorDePaises>("eur");
  std::size_t usanEuro = 0;
  for (const PaisConDinero& p : DineroDePaises::paises()) {
    if (!usa(p, "EUR")) continue;
    ++usanEuro;
    EXPECT_TRUE(ids(eur).contains("pais:" + p.codigo)) << p.codigo;
  }
  // Guards against an empty check: if usa matched no row, the loop above would pass without
  // testing anything.
  EXPECT_GT(usanEuro, 10u);
  for (const auto& [s, r] : eur) EXPECT_LE(r.puntos, 3);
  // Two characters reach no currency: every hit is through a name.
  for (const auto& [s, r] : de<ProveedorDePaises>("eu")) EXPECT_LE(r.puntos, 2) << r.id;
  // Typed without its accent, the word reaches countries through the names of their currencies and
  // through no country name, so all the hits score 3.
  const auto dolar = de<ProveedorDePaises>("dolar");
  EXPECT_TRUE(ids(dolar).contains("pais:US"));
  for (const auto& [s, r] : dolar) EXPECT_EQ(r.puntos, 3) << r.id;
}

TEST(ProveedorDePaises, TwoCurrenciesAndARowWithout) {
  // A row without currencies never gives a hit, even when its name matches.
  EXPECT_FALSE(ids(de<ProveedorDePaises>("antartida")).contains("pais:AQ"));
  std::size_t conVarias = 0;
  for (const PaisConDinero& p : DineroDePaises::paises()) {
    if (p.monedas.size() < 2) continue;
    ++conVarias;
    const auto b = de<ProveedorDePaises>(DineroDePaises::normalizar(p.nombre).c_str());
    // Looked up by id because the name of one country may find others too.
    const auto f = std::find_if(b.begin(), b.end(), [&](const auto& x) { return x.second.id == "pais:" + p.codigo; });
    ASSERT_NE(f, b.end()) << p.codigo;
    // The first currency opens the sentence and the others follow with " y ", so three would read
    // "Usa A (a) y B (b) y C (c)".
    std::string esperado = "Usa " + DineroDePaises::nombre(p.monedas[0]) + " (" + p.monedas[0] + ")";
    for (std::size_t i = 1; i < p.monedas.size(); ++i)
      esperado += " y " + DineroDePaises::nombre(p.monedas[i]) + " (" + p.monedas[i] + ")";
    EXPECT_EQ(f->second.detalle, esperado);
    // The place carries a single currency, the first in the row, however many the country has.
    EXPECT_EQ(f->second.lugar, (LugarDeBusqueda{LugarDeBusqueda::Pais{p.codigo, p.monedas[0]}}));
  }
  EXPECT_GT(conVarias, 0u);
}

TEST(ProveedorDeParaEntrar, TableOfQueries) {
  // Two things are needed for a hit: a trigger word and a country with an entry row. "que piden
  // para entrar en marruecos" leaves "marruecos", the whole name, so 0. "morocco" is another name
  // for the same country and gives 3.
  const struct {
    const char* nombre;
    const char* consulta;
    std::vector<Visto> esperado;
  } casos[] = {
      {"a country alone does not trigger", "japon", {}},
      {"trigger and country", "visado japon", {{"entrar:JP", 0, "Pasaporte \u00B7 Sin visado"}}},
      {"a question", "que piden para entrar en marruecos", {{"entrar:MA", 0, "Pasaporte \u00B7 Sin visado"}}},
      {"other names count", "visa morocco", {{"entrar:MA", 3, "Pasaporte \u00B7 Sin visado"}}},
      {"nothing left after the trigger and stop words", "requisitos de entrada", {}},
      {"a trigger word used otherwise, and nothing named", "esta semana", {}},
      {"a country without an entry row", "visado india", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(pruebas::buscar::vistos(ProveedorDeParaEntrar(), c.consulta, SeccionDeBusqueda::paraEntrar), c.esperado);
  }
  const auto a = de<ProveedorDeParaEntrar>("visado japon");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].second.titulo, "Japón");
  EXPECT_EQ(a[0].second.lugar, (LugarDeBusqueda{LugarDeBusqueda::Viaje{"paraEntrar"}}));
}

TEST(ProveedorDeParaEntrar, DetailOfEveryCombination) {
  using D = DocumentoDeEntrada;
  using V = VisadoDeEntrada;
  // An absent half takes the separator with it: the dot appears only when both document and visa
  // are known, and with neither the detail is empty.
  const struct {
    std::optional<D> documento;
    std::optional<V> visado;
    const char* detalle;
  } casos[] = {
      {D::dniOPasaporte, V::no, "DNI o pasaporte \u00B7 Sin visado"},
      {D::pasaporte, V::visado, "Pasaporte \u00B7 Visado"},
      {D::segunNacionalidad, V::segunNacionalidad, "Documento según tu país \u00B7 Visado según tu país"},
      {std::nullopt, V::autorizacion, "Autorización electrónica"},
      {D::pasaporte, std::nullopt, "Pasaporte"},
      {std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.detalle);
    EntradaDePais e;
    // The same code serves all the rows, since the expected text depends on the document and the
    // visa alone.
    e.codigo = "JP";
    e.documento = c.documento;
    e.visado = c.visado;
    EXPECT_EQ(ProveedorDeParaEntrar::detalle(e), c.detalle);
  }
}

TEST(ProveedorDeParaEntrar, EveryEntryRowIsFoundByItsCountrysName) {
  for (const EntradaDePais& e : ParaEntrar::todos()) {
    // Iterators from separate calls of paises() are compared here, which is valid only while it
    // hands out one lasting table by reference.
    const auto fila = std::find_if(DineroDePaises::paises().begin(), DineroDePaises::paises().end(),
                                   [&](const PaisConDinero& p) { return p.codigo == e.codigo; });
    // The name to search for comes from the money table, so an entry row whose code is missing
    // there fails here.
    ASSERT_NE(fila, DineroDePaises::paises().end()) << e.codigo;
    // "vacunas" acts as the trigger word and is then dropped, which leaves the full name and the
    // score 0.
    const std::string texto = "vacunas " + fila->nombre;
    const auto a = de<ProveedorDeParaEntrar>(texto.c_str());
    const auto f = std::find_if(a.begin(), a.end(), [&](const auto& x) { return x.second.id == "entrar:" + e.codigo; });
    ASSERT_NE(f, a.end()) << texto;
    EXPECT_EQ(f->second.puntos, 0);
    EXPECT_EQ(f->second.detalle, ProveedorDeParaEntrar::detalle(e));
  }
}

}  // namespace
