/*
 * Runs BuscadorUnico over hand-made sources, so that grouping, ordering and cutting are checked
 * apart from how real sources find their hits. Fija gives back the same hits for any query and
 * records each call, while Otra finds nothing and serves for its section list. Tests pass the
 * sources as base pointers to buscar or secciones, then reduce the returned groups to ids and
 * compare their order. The last tests pin the built-in section values, the fields left out of the
 * search, and the equality and hashing of places and hits. Each test builds its own sources, so no
 * call count carries over.
 */
#include "SirelNucleo/Buscar/BuscadorUnico.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace sirel;

// A source that hands back fixed hits and counts its calls.
class Fija : public ProveedorDe<Fija> {
 public:
  explicit Fija(std::vector<AciertoDeBusqueda> aciertos) : aciertos_(std::move(aciertos)) {}
  static const std::vector<std::string>& cubre() {
    static const std::vector<std::string> k{"Prueba.fija"};
    return k;
  }
  static const std::vector<SeccionDeBusqueda>& secciones() {
    // Listed out of section order on purpose: frases sorts last among the built-in sections, so a
    // result that merely kept this order would fail the secciones test.
    static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::frases, SeccionDeBusqueda::notas,
                                                  SeccionDeBusqueda::carteles};
    return k;
  }
  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const override {
    // The query does not filter anything. A hit that is missing from a result was therefore
    // dropped by the search itself, not by this source.
    ++llamadas;
    ultima = consulta.palabras();
    return aciertos_;
  }
  // Mutable because resultados is const, yet has to record that it ran and with which words.
  mutable int llamadas = 0;
  mutable std::vector<std::string> ultima;

 private:
  std::vector<AciertoDeBusqueda> aciertos_;
};

// Shares the notas section with Fija, which gives the secciones test a duplicate to merge, and
// adds ayuda, which Fija lacks.
class Otra : public ProveedorDe<Otra> {
 public:
  static const std::vector<std::string>& cubre() {
    static const std::vector<std::string> k{"Prueba.otra"};
    return k;
  }
  static const std::vector<SeccionDeBusqueda>& secciones() {
    static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::notas, SeccionDeBusqueda::ayuda};
    return k;
  }
  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda&) const override { return {}; }
};

// Hits differ just in id, title and level; the detail is absent and the place is the same for all.
// Lower puntos rank first, with 0 the best.
ResultadoDeBusqueda hit(std::string id, std::string titulo, int puntos) {
  return {std::move(id), std::move(titulo), std::nullopt, {LugarDeBusqueda::Viaje{"relojes"}}, puntos};
}

// Keeps the order of the group, so comparing the ids checks the ranking as well as the content.
std::vector<std::string> ids(const GrupoDeResultados& g) {
  std::vector<std::string> v;
  for (const auto& r : g.resultados) v.push_back(r.id);
  return v;
}

std::vector<std::string> secciones(const std::vector<GrupoDeResultados>& gs) {
  std::vector<std::string> v;
  for (const auto& g : gs) v.push_back(g.id());
  return v;
}

TEST(BuscadorUnico, ATextWithoutWordsCallsNoSource) {
  Fija f({{SeccionDeBusqueda::notas, hit("a", "a", 0)}});
  const ProveedorDeBusqueda* fuentes[] = {&f};
  // Empty text, spaces, punctuation and an emoji with a mark all fold to zero words. With no words
  // the search must return before asking any source.
  for (const char* texto : {"", "   ", "¿?", "\xF0\x9F\x98\x80 !"}) {
    SCOPED_TRACE(texto);
    EXPECT_TRUE(BuscadorUnico::buscar(texto, fuentes).empty());
  }
  // Still zero after four searches. The search for "hola" then brings it to exactly one, which
  // shows that the counter works and that a source is asked once per search.
  EXPECT_EQ(f.llamadas, 0);
  EXPECT_TRUE(BuscadorUnico::buscar("hola", fuentes).size() == 1);
  EXPECT_EQ(f.llamadas, 1);
  EXPECT_EQ(f.ultima, (std::vector<std::string>{"hola"}));
}

TEST(BuscadorUnico, GroupsBySectionValueInSectionOrderWhateverTheSourceOrder) {
  // Same id, title and orden as the built-in notas but another icon. Groups are keyed by the whole
  // section value, so this one must not merge with notas.
  const SeccionDeBusqueda otroIcono{"notas", "Notas", "otro", 10};
  const SeccionDeBusqueda mismoOrden{"aaa", "Antes", "x", 10};  // same orden, id sorts first
  Fija a({{SeccionDeBusqueda::frases, hit("f1", "Hola", 0)},
          {SeccionDeBusqueda::notas, hit("n1", "Uno", 2)},
          {otroIcono, hit("o1", "Otro", 0)}});
  Fija b({{SeccionDeBusqueda::notas, hit("n2", "Uno", 2)},
          {SeccionDeBusqueda::carteles, hit("c1", "Salida", 1)},
          {mismoOrden, hit("m1", "M", 0)}});
  // The same two sources in both orders: section order must not change, while ties inside a group
  // follow the order of the sources.
  const ProveedorDeBusqueda* ab[] = {&a, &b};
  const ProveedorDeBusqueda* ba[] = {&b, &a};
  const auto gab = BuscadorUnico::buscar("x", ab);
  const auto gba = BuscadorUnico::buscar("x", ba);
  // The two "notas" values differing in the icon are two groups; their order is left open.
  ASSERT_EQ(gab.size(), 5u);
  // Orden 10 is shared by three groups, and "aaa" wins by id. The two "notas" groups fill places 1
  // and 2 in either order, which leaves carteles at 3 and frases at 4.
  EXPECT_EQ(gab[0].id(), "aaa");
  EXPECT_EQ(gab[3].id(), "carteles");
  EXPECT_EQ(gab[4].id(), "frases");
  EXPECT_EQ(secciones(gba)[0], "aaa");
  // Looks the group up by value because its place is open. Both hits have level 2 and the title
  // "Uno", so they tie and keep arrival order: n1 from a, then n2 from b.
  for (const auto& g : gab)
    if (g.seccion == SeccionDeBusqueda::notas) { EXPECT_EQ(ids(g), (std::vector<std::string>{"n1", "n2"})); }
  for (const auto& g : gba)
    if (g.seccion == SeccionDeBusqueda::notas) { EXPECT_EQ(ids(g), (std::vector<std::string>{"n2", "n1"})); }
  for (const auto& g : gab)
    if (g.seccion == otroIcono) { EXPECT_EQ(ids(g), (std::vector<std::string>{"o1"})); }
}

TEST(BuscadorUnico, OrdersHitsByLevelThenFoldedTitleStablyAndKeepsTheBestTwenty) {
  struct Caso {
    const char* nombre;
    std::vector<ResultadoDeBusqueda> hits;
    std::vector<std::string> esperado;
  };
  // Hit i has level i / 5 and title "t" plus 100 + i, so h24 is level 4 with "t124" and h0 is
  // level 0 with "t100". Adding 100 keeps the numbers at three digits, so text order matches
  // number order.
  std::vector<ResultadoDeBusqueda> veinticinco;
  // Arrive worst first: the cut must come after the sort.
  for (int i = 24; i >= 0; --i) veinticinco.push_back(hit("h" + std::to_string(i), "t" + std::to_string(100 + i), i / 5));
  // h0 to h19, levels 0 to 3. The five hits of level 4, h20 to h24, arrive first and must be the
  // ones cut.
  std::vector<std::string> mejores;
  for (int i = 0; i < 20; ++i) mejores.push_back("h" + std::to_string(i));
  const std::vector<Caso> casos{
      {"level first, then title", {hit("b", "b", 1), hit("a", "z", 0), hit("c", "a", 1)}, {"a", "c", "b"}},
      {"Álava and alava tie and keep arrival order",
       {hit("1", "alava", 2), hit("2", "Álava", 2), hit("3", "ALAVA!", 2)},
       {"1", "2", "3"}},
      {"the same tie the other way", {hit("2", "Álava", 2), hit("1", "alava", 2)}, {"2", "1"}},
      {"titles compare folded, not as typed", {hit("z", "Zamora", 1), hit("a", "ávila", 1)}, {"a", "z"}},
      {"twenty-five hits leave the best twenty", veinticinco, mejores},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::vector<AciertoDeBusqueda> aciertos;
    // All hits go to one section, so exactly one group is expected and its order is the whole
    // result.
    for (const auto& h : c.hits) aciertos.emplace_back(SeccionDeBusqueda::notas, h);
    Fija f(aciertos);
    const ProveedorDeBusqueda* fuentes[] = {&f};
    const auto grupos = BuscadorUnico::buscar("x", fuentes);
    ASSERT_EQ(grupos.size(), 1u);
    EXPECT_EQ(ids(grupos[0]), c.esperado);
  }
}

TEST(BuscadorUnico, SectionsOfTheSourcesOnceByOrder) {
  const ProveedorDeBusqueda* fuentes[] = {new Fija({}), new Otra()};
  const auto s = BuscadorUnico::secciones(std::span<const ProveedorDeBusqueda* const>(fuentes));
  // The sources are deleted before the result is compared, so the returned sections must not
  // depend on them staying alive.
  for (auto* f : fuentes) delete f;
  // Fija gives frases, notas and carteles, and Otra gives notas and ayuda. The five entries become
  // four because notas is merged, and they come back sorted by orden.
  EXPECT_EQ(s, (std::vector<SeccionDeBusqueda>{SeccionDeBusqueda::notas, SeccionDeBusqueda::carteles,
                                               SeccionDeBusqueda::ayuda, SeccionDeBusqueda::frases}));
  EXPECT_TRUE(BuscadorUnico::secciones(std::span<const ProveedorDeBusqueda* const>()).empty());
  // The type's lists without an instance, and the same through one.
  EXPECT_EQ(Otra::cubre(), (std::vector<std::string>{"Prueba.otra"}));
  std::vector<std::unique_ptr<ProveedorDeBusqueda>> propias;
  propias.push_back(std::make_unique<Otra>());
  // Compares addresses, not contents: the call through the base must return the type's own static
  // list, not a copy of it.
  EXPECT_EQ(&propias[0]->cubreDelTipo(), &Otra::cubre());
  EXPECT_EQ(&propias[0]->seccionesDelTipo(), &Otra::secciones());
  EXPECT_EQ(BuscadorUnico::secciones(propias), Otra::secciones());
}

TEST(BuscadorUnico, TheBuiltInSectionsAndTheUnsearchedFields) {
  const std::vector<SeccionDeBusqueda> todas{
      SeccionDeBusqueda::notas,    SeccionDeBusqueda::carpetas,   SeccionDeBusqueda::destinos,
      SeccionDeBusqueda::miViaje,  SeccionDeBusqueda::documentos, SeccionDeBusqueda::relojes,
      SeccionDeBusqueda::antesDeSalir, SeccionDeBusqueda::gastos, SeccionDeBusqueda::carteles,
      SeccionDeBusqueda::paises,   SeccionDeBusqueda::paraEntrar, SeccionDeBusqueda::ayuda,
      SeccionDeBusqueda::enchufes, SeccionDeBusqueda::frases};
  // The set drops equal values, so a size of 14 proves that no two built-in sections compare
  // equal.
  std::unordered_set<SeccionDeBusqueda> distintas(todas.begin(), todas.end());
  EXPECT_EQ(distintas.size(), 14u);
  // Strictly rising, so no two built-in sections share an orden and their order never falls back
  // on the id.
  for (std::size_t i = 1; i < todas.size(); ++i) EXPECT_LT(todas[i - 1].orden, todas[i].orden) << todas[i].id;
  EXPECT_EQ(SeccionDeBusqueda::carteles, (SeccionDeBusqueda{"carteles", "Carteles", "signpost.right", 85}));
  EXPECT_EQ(SeccionDeBusqueda::paises.titulo, "Países y monedas");
  EXPECT_EQ(BuscadorUnico::sinBuscar().size(), 5u);
  EXPECT_EQ(BuscadorUnico::sinBuscar().at("CuadernoDeViaje.pareja"),
            "es la última pareja de monedas del conversor, no un dato de la persona");
}

TEST(BuscadorUnico, PlacesAndHitsCompareAndHashByCaseAndPayload) {
  const auto u = plataforma::base::Uuid::desdeTexto("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").value();
  // Payloads repeat across cases: one Uuid in three of them, "F" in two, "ES" in both Pais and
  // Ayuda. Equality must therefore look at the case too, and the two Pais values differ just in
  // their currency.
  const std::vector<LugarDeBusqueda> lugares{
      {LugarDeBusqueda::Nota{u}},        {LugarDeBusqueda::Carpeta{u}},      {LugarDeBusqueda::Destino{u}},
      {LugarDeBusqueda::Pais{"ES", "EUR"}}, {LugarDeBusqueda::Pais{"ES", "USD"}}, {LugarDeBusqueda::Ayuda{"ES"}},
      {LugarDeBusqueda::Enchufe{"F"}},   {LugarDeBusqueda::Viaje{"F"}}};
  std::unordered_set<LugarDeBusqueda> distintos(lugares.begin(), lugares.end());
  EXPECT_EQ(distintos.size(), lugares.size());
  EXPECT_TRUE(distintos.contains(LugarDeBusqueda{LugarDeBusqueda::Pais{"ES", "EUR"}}));
  const ResultadoDeBusqueda r{"nota:" + u.texto(), "T", "d", lugares[0], 1};
  ResultadoDeBusqueda sinDetalle = r;
  sinDetalle.detalle.reset();
  // r goes in twice and counts once; the copy without detail counts apart, so detalle takes part
  // in equality.
  std::unordered_set<ResultadoDeBusqueda> hits{r, sinDetalle, r};
  EXPECT_EQ(hits.size(), 2u);
}

}  // namespace
