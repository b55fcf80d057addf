/*
 * Checks the source that searches destinations and their places, from fixed tables of queries up
 * to a comparison with scoring every record by hand. The tests share fixture(), whose names
 * overlap on purpose, and buscar(), which runs one query and gives the hits in a form that can be
 * compared whole. Hits come in data order, a destination before its places, and the levels run
 * from 0, the best, to 3. The last test also runs the engine over the source, where order may
 * change, so there it compares membership and count.
 */
#include "SirelNucleo/Buscar/ProveedorDeDestinos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Buscar/AciertosDePrueba.h"
#include "SirelNucleo/Buscar/BuscadorUnico.h"

namespace {

using namespace sirel;
using pruebas::buscar::Visto;
using pruebas::viaje::uuid;

plataforma::base::Uuid id(int n) { return uuid(n); }

// The address is optional because the detail leaves it out when it is missing, and the table needs
// both cases.
Sitio sitio(int n, TipoDeSitio tipo, std::string nombre, std::optional<std::string> direccion = std::nullopt) {
  return Sitio(id(n), tipo, std::move(nombre), std::move(direccion));
}

// "Roma" and "Roma antigua" let one query hit at levels 0 and 1, and the two museums lie in
// different destinations so that a label query has to cross them. The ids of places start with
// their destination's number, as 21 and 22 for 2.
MisDestinos fixture() {
  MisDestinos d;
  d.destinos.push_back(Destino(id(1), "Roma",
                               {sitio(11, TipoDeSitio::museo, "Museos Vaticanos"),
                                sitio(12, TipoDeSitio::restaurante, "Da Enzo", "Via dei Vascellari 29"),
                                sitio(13, TipoDeSitio::zonaTuristica, "Trastevere")}));
  d.destinos.push_back(Destino(id(2), "Granada",
                               {sitio(21, TipoDeSitio::zonaTuristica, "Albaicín", "Calle Real 3"),
                                sitio(22, TipoDeSitio::zonaTuristica, "Sacromonte")}));
  d.destinos.push_back(Destino(id(3), "Sevilla", {sitio(31, TipoDeSitio::museo, "Bellas Artes")}));
  d.destinos.push_back(Destino(id(4), "Roma antigua", {}));
  return d;
}

std::vector<Visto> buscar(const MisDestinos& d, const char* texto) {
  return pruebas::buscar::vistos(ProveedorDeDestinos(d), texto, SeccionDeBusqueda::destinos);
}

// The bare id text; the expected rows add "destino:" or "sitio:" before it.
std::string sid(int n) { return id(n).texto(); }

TEST(ProveedorDeDestinos, TableOfQueries) {
  const std::string kVia = "Restaurantes \u00B7 Roma \u00B7 Via dei Vascellari 29";
  // Each row gives the id, the level and the detail. Level 0 is a title equal to the query, 1 a
  // title that begins with it, and 3 a match that needs a text outside the title. So "museos"
  // gives 1 for "Museos Vaticanos" and 3 for "Bellas Artes", found by its label, while "trastevere
  // roma" gives 3 because "roma" is only in the destination's name.
  const struct {
    const char* nombre;
    const char* consulta;
    std::vector<Visto> esperado;
  } casos[] = {
      {"destination first, then every place of it through the destination's name",
       "roma",
       {{"destino:" + sid(1), 0, "3 sitios"},
        {"sitio:" + sid(11), 3, "Museos \u00B7 Roma"},
        {"sitio:" + sid(12), 3, kVia},
        {"sitio:" + sid(13), 3, "Zonas turísticas \u00B7 Roma"},
        {"destino:" + sid(4), 1, "0 sitios"}}},
      {"a place's own title beats the destination name",
       "trastevere roma",
       {{"sitio:" + sid(13), 3, "Zonas turísticas \u00B7 Roma"}}},
      {"place found by its own title, detail with address",
       "albaicin",
       {{"sitio:" + sid(21), 0, "Zonas turísticas \u00B7 Granada \u00B7 Calle Real 3"}}},
      {"place without address leaves the address out",
       "sacromonte",
       {{"sitio:" + sid(22), 0, "Zonas turísticas \u00B7 Granada"}}},
      {"the kind's label finds every museum, in any destination",
       "museos",
       {{"sitio:" + sid(11), 1, "Museos \u00B7 Roma"}, {"sitio:" + sid(31), 3, "Museos \u00B7 Sevilla"}}},
      {"one place reads 1 sitio", "sevilla", {{"destino:" + sid(3), 0, "1 sitio"}, {"sitio:" + sid(31), 3, "Museos \u00B7 Sevilla"}}},
      {"the address is searched", "vascellari", {{"sitio:" + sid(12), 3, kVia}}},
      {"nothing matches", "tokio", {}},
  };
  const MisDestinos d = fixture();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(buscar(d, c.consulta), c.esperado);
  }
}

TEST(ProveedorDeDestinos, HitsCarryTitleAndTheDestinationAsPlace) {
  const auto aciertos = ProveedorDeDestinos(fixture()).resultados(ConsultaDeBusqueda("albaicin"));
  // Stops the test here, since the next line reads the first element.
  ASSERT_EQ(aciertos.size(), 1u);
  const auto& r = aciertos[0].second;
  EXPECT_EQ(r.titulo, "Albaicín");
  // A place has no screen of its own in the result: it opens destination 2, not its own id 21.
  EXPECT_EQ(r.lugar, (LugarDeBusqueda{LugarDeBusqueda::Destino{id(2)}}));
  // The places of Granada match too through its name, so only the first hit, the destination
  // itself, is looked at.
  const auto destino = ProveedorDeDestinos(fixture()).resultados(ConsultaDeBusqueda("granada"));
  ASSERT_FALSE(destino.empty());
  EXPECT_EQ(destino[0].second.titulo, "Granada");
  EXPECT_EQ(destino[0].second.lugar, (LugarDeBusqueda{LugarDeBusqueda::Destino{id(2)}}));
}

TEST(ProveedorDeDestinos, FieldsNotSearchedFindNothing) {
  MisDestinos d;
  Sitio s = sitio(1, TipoDeSitio::hotel, "Pensión");
  s.telefono = "telefonazo";
  s.correo = "correazo@example.org";
  s.coordenadas = Coordenadas{41.9, 12.5};
  s.horario = "de nueve a cinco";
  d.destinos.push_back(Destino(id(9), "Destino", {s}, "compartidazo"));
  EXPECT_TRUE(buscar(d, "telefonazo").empty());
  EXPECT_TRUE(buscar(d, "correazo").empty());
  EXPECT_TRUE(buscar(d, "compartidazo").empty());
  // The control: opening hours are searched, so one hit shows that the place is in the data and
  // that the empty results above come from the fields.
  EXPECT_EQ(buscar(d, "nueve").size(), 1u);
}

TEST(ProveedorDeDestinos, EmptyTextsAndDuplicateIdsNeverStop) {
  MisDestinos d;
  d.destinos.push_back(Destino(id(1), "", {sitio(2, TipoDeSitio::otros, ""), sitio(2, TipoDeSitio::otros, "")}));
  d.destinos.push_back(Destino(id(1), "", {}));
  EXPECT_TRUE(buscar(d, "x").empty());
  // The two places share an id and still give one hit each, found by the label of their kind; the
  // source does not merge by id.
  EXPECT_EQ(buscar(d, "otros").size(), 2u);
  EXPECT_TRUE(buscar(d, "").empty());
  EXPECT_TRUE(ProveedorDeDestinos(MisDestinos{}).resultados(ConsultaDeBusqueda("roma")).empty());
}

// The source keeps the forms its first search made: every later search, on it or on a copy,
// and the engine, which makes only the hits it keeps, give what scoring each record gives.
TEST(ProveedorDeDestinos, KeptFormsScoreAsEachRecordDoesInEverySearch) {
  // Fills opening hours, web and note, so that queries such as "sabado" and "flamenco granada" can
  // match only through these fields.
  MisDestinos d = fixture();
  d.destinos[0].sitios[0].horario = "Lunes a sábado";
  d.destinos[0].sitios[1].web = "https://example.org/enzo";
  d.destinos[1].sitios[1].nota = "Cuevas y flamenco";
  const ProveedorDeDestinos fuente(d);
  // Copied before either has run a search, so both meet their first query inside the loop.
  const ProveedorDeDestinos copia = fuente;
  for (const char* q : {"roma", "museos", "calle 3", "ro", "sabado", "enzo", "flamenco granada", "sitios", "x"}) {
    SCOPED_TRACE(q);
    const ConsultaDeBusqueda consulta(q);
    std::vector<std::pair<std::string, int>> esperado;
    for (const Destino& de : d.destinos) {
      if (const auto p = consulta.puntos(de.nombre)) esperado.emplace_back("destino:" + de.id.texto(), *p);
      for (const Sitio& s : de.sitios) {
        // This list has to name the same texts as the source searches, in step with it; a field
        // added to one side alone makes the test fail.
        const auto p =
            consulta.puntos(s.nombre, {std::string(nombre(s.tipo)), s.direccion, s.horario, s.web, s.nota, de.nombre});
        if (p) esperado.emplace_back("sitio:" + s.id.texto(), *p);
      }
    }
    // The original is searched again after the copy, so that a repeated search of the same query
    // is compared too.
    for (const ProveedorDeDestinos* f : {&fuente, &copia, &fuente}) {
      std::vector<std::pair<std::string, int>> visto;
      for (const auto& [seccion, r] : f->resultados(consulta)) visto.emplace_back(r.id, r.puntos);
      EXPECT_EQ(visto, esperado);
    }
    const auto grupos = BuscadorUnico::buscar(q, std::vector<const ProveedorDeBusqueda*>{&copia});
    std::size_t enGrupos = 0;
    for (const auto& g : grupos) {
      for (const auto& r : g.resultados) {
        ++enGrupos;
        // The engine sorts its hits, so each is looked up by id and level instead of by position.
        EXPECT_NE(std::find(esperado.begin(), esperado.end(), std::pair{r.id, r.puntos}), esperado.end()) << r.id;
      }
    }
    // Together with the lookup above, the count shows that no hit was lost. It relies on the
    // fixture's ten records staying under the 20 hits that the engine keeps in a section.
    EXPECT_EQ(enGrupos, esperado.size());
  }
}

}  // namespace
