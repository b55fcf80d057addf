/*
 * Checks the sources for notes and for notebooks, alone and together under the search engine.
 * Small builders make records with predictable ids, and tables then pin down each hit's title,
 * detail, place and level. Further tests cover copies, first searches from several threads at once
 * and the order in which the engine joins hits. A source gives its hits in list order; the engine
 * groups them by section, sorts each group by level and then by title form, and keeps 20 in the
 * fullest case tested here.
 */
#include "SirelNucleo/Buscar/ProveedorDeNotas.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "SirelNucleo/Buscar/BuscadorUnico.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;

// The prefix of 24 characters and the 12 digits make 36, and the buffer has one more for the
// terminator. The number is padded, so 1 ends in "000000000001". It must not be negative: the sign
// would break the text, and the result is dereferenced without a check.
Uuid uuid(int n) {
  char t[37];
  std::snprintf(t, sizeof t, "00000000-0000-4000-8000-%012d", n);
  return *Uuid::desdeTexto(t);
}

// The body comes before the title because the title is optional: a note without one takes it from
// the body.
Nota nota(int n, std::string texto, std::optional<std::string> titulo = std::nullopt,
          std::optional<std::string> mejorado = std::nullopt, std::optional<std::string> traduccion = std::nullopt) {
  Nota x;
  x.id = uuid(n);
  x.texto = std::move(texto);
  x.titulo = std::move(titulo);
  x.mejorado = std::move(mejorado);
  x.traduccion = std::move(traduccion);
  return x;
}

// Takes the base class, so the tests reach both kinds of source through the interface that the
// engine uses.
std::vector<AciertoDeBusqueda> buscarEn(const ProveedorDeBusqueda& fuente, std::string_view texto) {
  return fuente.resultados(ConsultaDeBusqueda(texto));
}

// Sixteen characters of words and 184 of filler, longer than both the 60-character title and the
// 120-character detail. It is plain ASCII, so substr, which counts bytes, cuts where a count of
// characters would.
const std::string k200 = "playa del norte " + std::string(184, 'x');  // 200 characters

TEST(ProveedorDeNotas, CadaNotaDaSuTituloSuDetalleYSuNivel) {
  struct Caso {
    const char* nombre;
    Nota nota;
    const char* consulta;
    std::optional<std::string> titulo;  // nothing: no hit
    // When a title is expected but this is empty, the hit must carry no detail at all, which
    // differs from an empty one.
    std::optional<std::string> detalle;
    int puntos;
  };
  // The last letter takes two bytes, so a cut at 60 bytes would split it, while a cut at 60
  // characters keeps it whole.
  const std::string ñ60 = std::string(59, 'n') + "\u00F1";  // 60 characters, 61 bytes
  // An untitled note takes its title from the improved text if there is one, else from the plain
  // text, and has no detail. A note with a title, even an empty one, shows its body as detail.
  // Levels follow that title: "playa" begins it and gives 1, "nuevo" stands inside "Texto nuevo"
  // and gives 2, and "viejo", left only in the plain text, gives 3.
  const std::vector<Caso> casos{
      {"untitled: the body's first 60 characters, no detail", nota(1, k200), "playa", k200.substr(0, 60), std::nullopt,
       1},
      {"untitled body that is the query scores 0", nota(1, "Playa"), "playa", "Playa", std::nullopt, 0},
      {"found only past the 60th character scores 3", nota(1, k200 + " faro"), "faro", k200.substr(0, 60), std::nullopt,
       3},
      {"titled note found in its translation only", nota(1, k200, "Viaje", std::nullopt, "the beach"), "beach", "Viaje",
       k200.substr(0, 120), 3},
      {"improved text is the body for title and detail", nota(1, "texto viejo", std::nullopt, "Texto nuevo"), "nuevo",
       "Texto nuevo", std::nullopt, 2},
      {"the plain text still counts beside the improved one", nota(1, "texto viejo", std::nullopt, "Texto nuevo"),
       "viejo", "Texto nuevo", std::nullopt, 3},
      {"titled detail comes from the improved text", nota(1, "viejo", "Mi nota", "nuevo"), "nota", "Mi nota", "nuevo",
       2},
      {"an empty title stays and gets a detail", nota(1, "cuerpo", ""), "cuerpo", "", "cuerpo", 3},
      {"a line break within 60 characters stays in the title", nota(1, "uno\ndos"), "dos", "uno\ndos", std::nullopt, 2},
      {"the 60-character cut counts characters, not bytes", nota(1, ñ60 + "zzz"), "nnn", ñ60, std::nullopt, 1},
      {"no match gives no hit", nota(1, "nada que ver", "Título"), "playa", std::nullopt, std::nullopt, 0},
      {"a note with no title and no text matches nothing", nota(1, ""), "a", std::nullopt, std::nullopt, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // One note per source, so any hit belongs to the case under test and the id checked below is
    // the same throughout.
    const ProveedorDeNotas fuente({c.nota});
    const auto r = buscarEn(fuente, c.consulta);
    // Must come before the checks below, which read the first hit and the expected title.
    if (!c.titulo) {
      EXPECT_TRUE(r.empty());
      continue;
    }
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].first, SeccionDeBusqueda::notas);
    EXPECT_EQ(r[0].second.id, "nota:00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(r[0].second.titulo, *c.titulo);
    EXPECT_EQ(r[0].second.detalle, c.detalle);
    EXPECT_EQ(r[0].second.lugar, LugarDeBusqueda{LugarDeBusqueda::Nota{uuid(1)}});
    EXPECT_EQ(r[0].second.puntos, c.puntos);
    // The level is the query's own rule over the same texts.
    EXPECT_EQ(ConsultaDeBusqueda(c.consulta).puntos(*c.titulo, {c.nota.texto, c.nota.mejorado, c.nota.traduccion}),
              c.puntos);
  }
}

// The ids run 3, 1, 2, so a source that sorted by id would fail here.
TEST(ProveedorDeNotas, HitsComeInListOrderAndCopiesAgree) {
  const std::vector<Nota> notas{nota(3, "faro rojo"), nota(1, "otra cosa"), nota(2, "el faro")};
  const ProveedorDeNotas fuente(notas);
  // Copied before any search has run on the original; both must then give the same hits.
  const ProveedorDeNotas copia = fuente;
  for (const ProveedorDeNotas* f : {&fuente, &copia}) {
    const auto r = buscarEn(*f, "faro");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].second.id, "nota:" + uuid(3).texto());
    EXPECT_EQ(r[1].second.id, "nota:" + uuid(2).texto());
  }
  EXPECT_EQ(fuente.notas(), notas);
  // The query has only punctuation, which leaves no word to look for, and that must not count as
  // matching everything.
  EXPECT_TRUE(buscarEn(fuente, "¿?").empty());
  EXPECT_TRUE(ProveedorDeNotas({}).resultados(ConsultaDeBusqueda("faro")).empty());
}

// The source is shared as const and has not been searched yet, so whatever it prepares on its
// first search is prepared while other threads ask for it.
TEST(ProveedorDeNotas, TheFirstSearchesFromSeveralThreadsAgree) {
  std::vector<Nota> notas;
  for (int i = 0; i < 200; ++i) notas.push_back(nota(i, "nota número " + std::to_string(i) + " del faro"));
  const ProveedorDeNotas fuente(notas);
  // Sized before the threads start and not resized later: each thread writes its own element, so
  // they need no lock.
  std::vector<std::size_t> cuantos(4);
  std::vector<std::thread> hilos;
  // The index is captured by value, because the loop changes it while the threads run; the source
  // and the counts are shared by reference.
  for (std::size_t h = 0; h < cuantos.size(); ++h)
    hilos.emplace_back([&, h] { cuantos[h] = buscarEn(fuente, "faro").size(); });
  // All threads must end before the counts are read and before the vectors they use go away.
  for (auto& h : hilos) h.join();
  for (const std::size_t c : cuantos) EXPECT_EQ(c, 200u);
}

// Order follows the notebooks and not the levels: "viajes" gives 0, 1, 0, as a notebook's matching
// sections come before the next notebook.
TEST(ProveedorDeCarpetas, NotebooksThenTheirSections) {
  const Libreta viajes{uuid(10), "Viajes", "rojo", {{uuid(11), "Japón"}, {uuid(12), "Viajes cortos"}}};
  // Same name as the first notebook but another id, so hits must be told apart by id.
  const Libreta otra{uuid(20), "Viajes", "azul", {}};
  const Libreta casa{uuid(30), "Casa", "verde", {{uuid(31), "Japonés"}}};
  const ProveedorDeCarpetas fuente({viajes, otra, casa});
  struct Esperado {
    std::string id;
    std::string titulo;
    std::string detalle;
    // The notebook that the hit opens. For a section this is its parent and not the section
    // itself.
    Uuid abre;
    int puntos;
  };
  struct Caso {
    const char* nombre;
    const char* consulta;
    std::vector<Esperado> hits;
  };
  // The parent's name shows in a section's detail but is not searched: "viajes" does not bring up
  // the section "Japón". The accent does not count, so "japon" equals "Japón" at level 0 and
  // begins "Japonés" at level 1.
  const std::vector<Caso> casos{
      {"notebook name, then its section, then the namesake notebook",
       "viajes",
       {{"carpeta:" + uuid(10).texto(), "Viajes", "Carpeta", uuid(10), 0},
        {"seccion:" + uuid(12).texto(), "Viajes cortos", "En Viajes", uuid(10), 1},
        {"carpeta:" + uuid(20).texto(), "Viajes", "Carpeta", uuid(20), 0}}},
      {"a section matches where its notebook does not; it opens the notebook",
       "japon",
       {{"seccion:" + uuid(11).texto(), "Japón", "En Viajes", uuid(10), 0},
        {"seccion:" + uuid(31).texto(), "Japonés", "En Casa", uuid(30), 1}}},
      {"word inside a name", "cortos", {{"seccion:" + uuid(12).texto(), "Viajes cortos", "En Viajes", uuid(10), 2}}},
      {"nothing", "playa", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto r = buscarEn(fuente, c.consulta);
    // Lengths must agree before the loop, which indexes both lists with the same counter.
    ASSERT_EQ(r.size(), c.hits.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r[i].first, SeccionDeBusqueda::carpetas);
      EXPECT_EQ(r[i].second,
                (ResultadoDeBusqueda{c.hits[i].id, c.hits[i].titulo, c.hits[i].detalle,
                                     LugarDeBusqueda{LugarDeBusqueda::Carpeta{c.hits[i].abre}}, c.hits[i].puntos}));
    }
  }
}

TEST(FuentesPropias, TypeConstantsAndTheEngineOverBoth) {
  EXPECT_EQ(ProveedorDeNotas::cubre(), std::vector<std::string>{"Historial.notas"});
  EXPECT_EQ(ProveedorDeCarpetas::cubre(), std::vector<std::string>{"Historial.libretas"});
  EXPECT_EQ(ProveedorDeNotas::secciones(), std::vector<SeccionDeBusqueda>{SeccionDeBusqueda::notas});
  EXPECT_EQ(ProveedorDeCarpetas::secciones(), std::vector<SeccionDeBusqueda>{SeccionDeBusqueda::carpetas});

  // The folder source goes in first although its section is expected second, so the checks below
  // show that sections have an order of their own.
  std::vector<std::unique_ptr<ProveedorDeBusqueda>> fuentes;
  fuentes.push_back(std::make_unique<ProveedorDeCarpetas>(std::vector<Libreta>{{uuid(9), "Madrid", "", {}}}));
  fuentes.push_back(std::make_unique<ProveedorDeNotas>(
      std::vector<Nota>{nota(1, "Vuelo a Madrid"), nota(2, "madrid"), nota(3, "Madrid, hotel", "Álava")}));
  // Through the base pointer, the call must reach the same list as the concrete type's static
  // function.
  EXPECT_EQ(fuentes[0]->cubreDelTipo(), ProveedorDeCarpetas::cubre());
  EXPECT_EQ(BuscadorUnico::secciones(fuentes),
            (std::vector<SeccionDeBusqueda>{SeccionDeBusqueda::notas, SeccionDeBusqueda::carpetas}));

  const auto grupos = BuscadorUnico::buscar("Madrid", fuentes);
  // The groups are read by index from here on, so a wrong count has to stop the test.
  ASSERT_EQ(grupos.size(), 2u);
  EXPECT_EQ(grupos[0].id(), "notas");
  std::vector<std::string> titulos;
  // Titles are compared in order, so a sort by title alone would fail: "Álava" would no longer be
  // last.
  for (const auto& r : grupos[0].resultados) titulos.push_back(r.titulo);
  // Level 0, level 2, then level 3 (found only in the body of a titled note).
  EXPECT_EQ(titulos, (std::vector<std::string>{"madrid", "Vuelo a Madrid", "Álava"}));
  EXPECT_EQ(grupos[1].id(), "carpetas");
  ASSERT_EQ(grupos[1].resultados.size(), 1u);
  EXPECT_EQ(grupos[1].resultados[0].id, "carpeta:" + uuid(9).texto());
}

}  // namespace

namespace {

using namespace sirel;

// A source that hands its hits made, as sources without kept forms do.
class Hecha : public ProveedorDe<Hecha> {
 public:
  explicit Hecha(std::vector<AciertoDeBusqueda> a) : aciertos_(std::move(a)) {}
  // The list is a local static, so the reference returned stays valid for the whole run.
  static const std::vector<std::string>& cubre() {
    static const std::vector<std::string> k{"Prueba.hecha"};
    return k;
  }
  static const std::vector<SeccionDeBusqueda>& secciones() {
    static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::notas};
    return k;
  }
  // Ignores the query and returns the stored hits as they are, so a test must give them the levels
  // that its query would have given.
  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda&) const override { return aciertos_; }

 private:
  std::vector<AciertoDeBusqueda> aciertos_;
};

// Leaves the title unset, so the body serves as title and sorting goes by the text.
Nota sinTitulo(int n, std::string texto) {
  Nota x;
  x.id = uuid(n);
  x.texto = std::move(texto);
  return x;
}

TEST(FuentesPropias, KeptFormsAndMadeHitsSortAsOne) {
  // 30 notes of one source, all at level 2, titles in reverse order; a made hit ties with one.
  std::vector<Nota> muchas;
  // The letter wraps after 26: 26 gives "faro a26", while 1 and 27 give "faro b1" and "faro b27".
  // The number keeps every title different.
  for (int i = 30; i >= 1; --i)
    muchas.push_back(sinTitulo(i, "faro " + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i)));
  const ProveedorDeNotas primera(muchas);
  // These titles differ from those of two notes only in case and spacing, so they tie with them
  // once folded and test how ties are settled.
  const Hecha hecha({{SeccionDeBusqueda::notas, ResultadoDeBusqueda{"hecha", "FARO a26", std::nullopt,
                                                                    LugarDeBusqueda{LugarDeBusqueda::Viaje{"x"}}, 1}},
                     {SeccionDeBusqueda::notas, ResultadoDeBusqueda{"igual", "Faro  b1", std::nullopt,
                                                                    LugarDeBusqueda{LugarDeBusqueda::Viaje{"y"}}, 1}}});
  // Repeats the text of note 1 under another id, which makes a tie of three with the made hit.
  const ProveedorDeNotas segunda({sinTitulo(99, "faro b1")});
  // This order settles ties between equal forms; changing it changes the ids expected below.
  const std::vector<const ProveedorDeBusqueda*> fuentes{&segunda, &primera, &hecha};
  const auto grupos = BuscadorUnico::buscar("faro", fuentes);
  ASSERT_EQ(grupos.size(), 1u);
  const auto& r = grupos[0].resultados;
  // The three sources offer 1, 30 and 2 hits, 33 in all, and the group keeps 20.
  ASSERT_EQ(r.size(), 20u);
  // Every hit is level 1 ("faro …" begins with the query): by title form, equal forms in source
  // order (segunda, primera, hecha), whichever way each source hands its hits.
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < 6; ++i) ids.push_back(r[i].id);
  // The two forms "faro a26" come first, primera's note before the made one. Then come the three
  // "faro b1", from segunda, primera and hecha, and last "faro b27".
  EXPECT_EQ(ids, (std::vector<std::string>{"nota:" + uuid(26).texto(), "hecha", "nota:" + uuid(99).texto(),
                                           "nota:" + uuid(1).texto(), "igual", "nota:" + uuid(27).texto()}));
  EXPECT_EQ(r[3].titulo, "faro b1");
  EXPECT_EQ(r[3].puntos, 1);
  // Note 1 was added last of the 30, so it is at index 29 when its source is asked directly.
  EXPECT_EQ(r[3].lugar, LugarDeBusqueda{LugarDeBusqueda::Nota{uuid(1)}});
  // A hit made for the engine is the one the source gives by itself.
  EXPECT_EQ(r[3], primera.resultados(ConsultaDeBusqueda("faro"))[29].second);
  // The letters a and b take six places, c, d and e two each, which makes twelve, and f to m one
  // each, which makes twenty.
  EXPECT_EQ(r.back().id, "nota:" + uuid(12).texto());  // "faro m12": the 20th form in order
}

}  // namespace
