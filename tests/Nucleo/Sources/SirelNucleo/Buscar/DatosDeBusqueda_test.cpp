/*
 * Checks how DatosDeBusqueda turns the user's data into the list of sources that BuscadorUnico
 * searches. Most tests start from empty data, call proveedores and inspect either the type lists
 * of the sources or the groups a search over them gives. The list is a snapshot: data changed
 * afterwards shows up only in a new call to proveedores. The remaining tests tie the notebook's
 * described fields to the search and run odd queries over incomplete, repeated records.
 */
#include "SirelNucleo/Buscar/DatosDeBusqueda.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "SirelNucleo/Buscar/BuscadorUnico.h"
#include "SirelNucleo/Buscar/ProveedorDeNotas.h"

namespace {

using namespace sirel;

// Leaves documentos without a value, which is not the same as an empty list: the snapshot test
// below gets different results from the two.
DatosDeBusqueda vacios() { return DatosDeBusqueda({}, {}, MiViaje{}, MisDestinos{}, CuadernoDeViaje{}); }

TEST(DatosDeBusqueda, ElevenSourcesInTheirOrderEvenWithNothing) {
  const std::vector<std::vector<std::string>> esperado{
      {"Historial.notas"},
      {"Historial.libretas"},
      {"MisDestinos.destinos"},
      {"MiViaje.reservas", "MiViaje.nombre"},
      {"AlmacenDeDocumentos.lista"},
      {"CuadernoDeViaje.ciudades", "CuadernoDeViaje.antesDeSalir", "CuadernoDeViaje.gastos",
       "CuadernoDeViaje.carteles"},
      {"DineroDePaises.paises"},
      {"ParaEntrar.todos"},
      {"Paises.todos", "Embajadas.de"},
      {"Enchufes.todos"},
      {"FrasesDeViaje.todas"},
  };
  const auto lista = vacios().proveedores();
  ASSERT_EQ(lista.size(), 11u);
  // Position matters as well as content, since other code here takes the notes source as the first
  // element.
  for (std::size_t i = 0; i < lista.size(); ++i) EXPECT_EQ(lista[i]->cubreDelTipo(), esperado[i]) << i;
  EXPECT_FALSE(vacios().documentos.has_value());
}

TEST(DatosDeBusqueda, TheSectionsAreTheFourteenInOrder) {
  const std::vector<SeccionDeBusqueda> esperado{
      SeccionDeBusqueda::notas,    SeccionDeBusqueda::carpetas,     SeccionDeBusqueda::destinos,
      SeccionDeBusqueda::miViaje,  SeccionDeBusqueda::documentos,   SeccionDeBusqueda::relojes,
      SeccionDeBusqueda::antesDeSalir, SeccionDeBusqueda::gastos,   SeccionDeBusqueda::carteles,
      SeccionDeBusqueda::paises,   SeccionDeBusqueda::paraEntrar,   SeccionDeBusqueda::ayuda,
      SeccionDeBusqueda::enchufes, SeccionDeBusqueda::frases};
  EXPECT_EQ(BuscadorUnico::secciones(vacios().proveedores()), esperado);
}

TEST(DatosDeBusqueda, EveryNotebookFieldIsSearchedOrSaidWhyNot) {
  // Counts how often each notebook field is claimed, either by a source or by the list of
  // unsearched fields. Exactly one is right: 0 means a forgotten field, 2 a field claimed twice.
  std::map<std::string, int> veces;
  for (const auto& f : vacios().proveedores())
    for (const auto& c : f->cubreDelTipo())
      if (c.starts_with("CuadernoDeViaje.")) ++veces[c];
  for (const auto& [clave, porque] : BuscadorUnico::sinBuscar()) {
    EXPECT_FALSE(porque.empty()) << clave;
    // The prefix filter leaves out unsearched fields of other types, which would otherwise fail
    // the final check as names without a field.
    if (clave.starts_with("CuadernoDeViaje.")) ++veces[clave];
  }
  std::set<std::string> campos;
  // Takes the real field names from the notebook's own description by unpacking its tuple, so a
  // newly described field fails here until it is searched or given a reason.
  std::apply([&](const auto&... c) { (campos.insert(std::string("CuadernoDeViaje.") + c.clave), ...); },
             CuadernoDeViaje::describir().campos);
  EXPECT_EQ(campos.size(), 9u);
  // Indexing the map yields 0 for a field nobody claimed, so it fails the comparison. The next
  // loop checks the other direction, that each claimed name is a real field.
  for (const auto& c : campos) EXPECT_EQ(veces[c], 1) << c;
  for (const auto& [c, n] : veces) EXPECT_TRUE(campos.contains(c)) << c << " names no field";
}

TEST(DatosDeBusqueda, ALaterChangeDoesNotReachSourcesAlreadyTaken) {
  DatosDeBusqueda datos = vacios();
  Nota nota;
  nota.texto = "primera";
  datos.notas.push_back(nota);
  const auto lista = datos.proveedores();
  // Both changes come after the list was taken: the note goes away and documentos turns from no
  // value into an empty list.
  datos.notas.clear();
  datos.documentos = std::vector<DocumentoPersonal>{};
  const auto* notas = dynamic_cast<const ProveedorDeNotas*>(lista[0].get());
  ASSERT_NE(notas, nullptr);
  EXPECT_EQ(notas->notas().size(), 1u);
  EXPECT_EQ(BuscadorUnico::buscar("primera", lista).size(), 1u);
  // The documents source taken before the vault opened still gives the hint.
  const auto conDocumentos = [](const std::vector<GrupoDeResultados>& grupos) {
    for (const auto& g : grupos)
      if (g.id() == "documentos") return true;
    return false;
  };
  // Same query, two snapshots: without a value the documents source still answers "pasaporte",
  // while with an empty list it has nothing to show.
  EXPECT_TRUE(conDocumentos(BuscadorUnico::buscar("pasaporte", lista)));
  EXPECT_FALSE(conDocumentos(BuscadorUnico::buscar("pasaporte", datos.proveedores())));
}

TEST(DatosDeBusqueda, AnyQueryOverAwkwardDataGivesHitsOrNone) {
  DatosDeBusqueda datos = vacios();
  const auto id = *plataforma::base::Uuid::desdeTexto("00000000-0000-4000-8000-000000000001");
  // Records here have empty texts and repeat one id, even within the same list, so sources cannot
  // count on a title or on unique ids.
  datos.destinos.destinos.push_back(Destino(id, "", {Sitio(id, TipoDeSitio::otros, ""), Sitio(id, TipoDeSitio::otros, "")}));
  datos.viaje.reservas.push_back(Reserva(id, TipoDeReserva::hotel, ""));
  datos.viaje.reservas.push_back(Reserva(id, TipoDeReserva::hotel, ""));
  datos.cuaderno.gastos.push_back(Gasto(id, "", plataforma::decimal::Decimal(0), "", plataforma::tiempo::Fecha{0}, std::nullopt));
  datos.cuaderno.carteles = std::vector<Cartel>{Cartel{}, Cartel{}};
  datos.documentos = std::vector<DocumentoPersonal>{{id, TipoDeDocumento::visado, "", std::nullopt, std::nullopt}};
  const auto lista = datos.proveedores();
  std::string largo;
  // Each piece is six bytes with a decomposed accent, which makes a query of 2000 words and 12000
  // bytes.
  for (int i = 0; i < 2000; ++i) largo += "ab\u0301c ";
  // Covers flags and scripts without matches, ill-formed bytes, one-letter words, a lone combining
  // mark, very many words and one word of 3000 letters.
  for (const std::string& q : {std::string("\xF0\x9F\x87\xAA\xF0\x9F\x87\xB8 日本 ビザ"), std::string("\xFF\xFE visado \x80"),
                               std::string("a"), std::string("ñ"), std::string("\u0301"), largo,
                               std::string("enchufe tipo \xF0\x9F\x98\x80"), std::string(3000, 'x')}) {
    // No groups at all is a valid answer. A group that does come back must hold at least one hit
    // and stay within the limit.
    for (const auto& g : BuscadorUnico::buscar(q, lista)) {
      EXPECT_FALSE(g.resultados.empty());
      EXPECT_LE(g.resultados.size(), BuscadorUnico::maximoPorSeccion);
    }
  }
}

}  // namespace
