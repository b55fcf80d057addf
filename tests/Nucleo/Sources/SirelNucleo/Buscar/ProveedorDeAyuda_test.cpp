// The help source, on the country cards, the offices and the money table as shipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Buscar/AciertosDePrueba.h"
#include "SirelNucleo/Buscar/ProveedorDeAyuda.h"
#include "SirelNucleo/Viaje/DineroDePaises.h"
#include "SirelNucleo/Viaje/Embajadas.h"
#include "SirelNucleo/Viaje/Paises.h"

namespace {

using namespace sirel;

using pruebas::buscar::de;
using pruebas::buscar::hit;
using pruebas::buscar::ids;

// A general help word fits every country, so the hits must be the whole table in its own order,
// each at level 3 because the word is not in the country's name.
TEST(ProveedorDeAyuda, HelpWordsListEveryCountryInTableOrder) {
  std::vector<std::string> todos;
  for (const Pais& p : Paises::todos()) todos.push_back("ayuda:" + p.codigo);
  for (const char* texto : {"embajada", "policia", "urgencias", "Teléfono"}) {
    SCOPED_TRACE(texto);
    const auto v = de<ProveedorDeAyuda>(texto);
    EXPECT_EQ(ids(v), todos);
    for (const auto& r : v) EXPECT_EQ(r.puntos, 3);
  }
  // Every word of the query has to match: "urgencias" alone gives all countries, and "francia"
  // narrows them to one.
  const auto francia = de<ProveedorDeAyuda>("urgencias francia");
  ASSERT_EQ(ids(francia), std::vector<std::string>{"ayuda:FR"});
  EXPECT_EQ(francia[0].titulo, "Francia");
  EXPECT_EQ(francia[0].lugar, (LugarDeBusqueda{LugarDeBusqueda::Ayuda{"FR"}}));
}

TEST(ProveedorDeAyuda, FoundByOtherNamesAndOfficesAndNamedByCardsAlone) {
  EXPECT_EQ(ids(de<ProveedorDeAyuda>("france")), std::vector<std::string>{"ayuda:FR"});
  // The consulate in Paris is one of France's offices.
  const auto paris = de<ProveedorDeAyuda>("paris");
  EXPECT_NE(hit(paris, "ayuda:FR"), nullptr);
  // The second word matches nothing, which rules out every country even if the first word would
  // find it.
  EXPECT_TRUE(de<ProveedorDeAyuda>("bomberos zzq").empty());
  EXPECT_TRUE(de<ProveedorDeAyuda>("").empty());
}

// The detail of every card: its number to call, then its first office, else its card's
// consulate.
TEST(ProveedorDeAyuda, DetailOfEveryCountry) {
  // Records which kinds of detail the loop met, so that the check at the end fails if no country
  // took the office branch.
  std::set<std::string> formas;
  for (const Pais& p : Paises::todos()) {
    SCOPED_TRACE(p.codigo);
    // The folded name equals the folded title, hence level 0. Other countries may match as well,
    // so the hit is picked by its id.
    const auto v = de<ProveedorDeAyuda>(DineroDePaises::normalizar(p.nombre));
    const auto* r = hit(v, "ayuda:" + p.codigo);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->puntos, 0);
    std::vector<std::string> partes;
    // One number at most is shown: the general one, else the police, else the ambulance.
    if (p.emergencias.general) partes.push_back("Urgencias " + *p.emergencias.general);
    else if (p.emergencias.policia) partes.push_back("Urgencias " + *p.emergencias.policia);
    else if (p.emergencias.ambulancia) partes.push_back("Urgencias " + *p.emergencias.ambulancia);
    const auto sedes = Embajadas::de(p.codigo);
    // With neither an office nor a consulate on the card, the detail stops after the number.
    if (!sedes.empty()) {
      partes.push_back(sedes.front().nombre);
      formas.insert("oficina");
    } else if (p.consulado) {
      partes.push_back(p.consulado->ciudad ? "Consulado en " + *p.consulado->ciudad : p.consulado->nombre);
      formas.insert("consulado");
    }
    std::string esperado;
    // The separator goes before every part but the first. With no parts the expected detail is an
    // empty text, which is not the same as an absent one.
    for (std::size_t i = 0; i < partes.size(); ++i) esperado += (i ? " \u00B7 " : "") + partes[i];
    EXPECT_EQ(r->detalle, esperado);
    // Embassies come before consulates.
    if (sedes.size() > 1 && sedes.front().tipo == Representacion::Tipo::consulado) {
      for (const auto& s : sedes) EXPECT_EQ(s.tipo, Representacion::Tipo::consulado);
    }
  }
  EXPECT_TRUE(formas.contains("oficina"));
}

}  // namespace
