/*
 * Checks the source for personal documents in its two states, an open vault given as a list and a
 * locked one given as no list at all. An open vault is searched by title, by the name of the
 * document's kind and by one fixed word; a locked one can give a single hint and no document.
 * Tables of queries cover both states, and a property test then draws random documents and
 * compares every hit and level with the texts that should count. All hits lead to the same
 * documents screen.
 */
#include "SirelNucleo/Buscar/ProveedorDeDocumentos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Buscar/AciertosDePrueba.h"
#include "Nucleo/Sources/SirelNucleo/Buscar/GeneradorDePrueba.h"

namespace {

using namespace sirel;
using pruebas::buscar::Visto;
using pruebas::viaje::uuid;

// The last two fields, expiry and country, start empty; fixture() sets them for one document.
DocumentoPersonal doc(int n, TipoDeDocumento tipo, std::string nombre) {
  return {uuid(n), tipo, std::move(nombre), std::nullopt, std::nullopt};
}

// Only the first document has a country and an expiry, so the query "es" would find it if the
// country were searched.
std::vector<DocumentoPersonal> fixture() {
  auto ana = doc(1, TipoDeDocumento::pasaporte, "Pasaporte de Ana");
  ana.pais = "ES";
  ana.caduca = plataforma::tiempo::Fecha{1e9};
  return {ana, doc(2, TipoDeDocumento::visado, "Visado India"),
          doc(3, TipoDeDocumento::seguro, "Póliza Mapfre"),
          doc(4, TipoDeDocumento::certificadoDeVacunacion, "Fiebre amarilla"),
          doc(5, TipoDeDocumento::otro, "Carta de invitación")};
}

// An absent list means a locked vault, while an empty list means an open one without documents.
// The two give different results, so callers must not swap them.
std::vector<Visto> buscar(std::optional<std::vector<DocumentoPersonal>> d, const char* texto) {
  return pruebas::buscar::vistos(ProveedorDeDocumentos(std::move(d)), texto, SeccionDeBusqueda::documentos);
}

std::string did(int n) { return "documento:" + uuid(n).texto(); }

TEST(ProveedorDeDocumentos, OpenVaultTable) {
  // Level 1 is a title that begins with the query, and 3 a match outside the title: "seguro viaje"
  // finds "Póliza Mapfre" because both words are in its kind's name, "Seguro de viaje".
  const struct {
    const char* nombre;
    const char* consulta;
    std::vector<Visto> esperado;
  } casos[] = {
      {"title begins with the query", "pasaporte", {{did(1), 1, "Pasaporte"}}},
      {"a visa has no kind name and an empty detail; found by its title", "visado", {{did(2), 1, ""}}},
      {"the kind's name is searched", "seguro viaje", {{did(3), 3, "Seguro de viaje"}}},
      {"the fixed word finds every document",
       "documento",
       {{did(1), 3, "Pasaporte"}, {did(2), 3, ""}, {did(3), 3, "Seguro de viaje"}, {did(4), 3, ""}, {did(5), 3, "Otro"}}},
      {"no kind name for a vaccination certificate", "certificado", {}},
      {"the country and the expiry are not searched", "es", {}},
      {"the other kind is named", "otro", {{did(5), 3, "Otro"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(buscar(fixture(), c.consulta), c.esperado);
  }
}

TEST(ProveedorDeDocumentos, LockedVaultGivesTheHintOnlyForKindWords) {
  // The hint has a fixed id and level 3, whatever word brought it up.
  const Visto kAviso{"documentos", 3, "Se abren con Face ID, Touch ID o el código"};
  // Every word of the query must begin a word the hint knows. "mis docu" passes; "pasaporte roma"
  // fails on its second word, and "pasaportes" is longer than the word it would have to begin. An
  // empty query and one of punctuation have no words and give no hint.
  const struct {
    const char* consulta;
    bool aviso;
  } casos[] = {
      {"pasa", true},           {"mis docu", true},  {"viaje", true},   {"de", true},
      {"DNI", true},            {"carné", true},     {"Tarjeta sanitaria", true},
      {"pasaporte roma", false}, {"roma", false},    {"otro", false},   {"visado", false},
      {"pasaportes", false},    {"", false},        {"¿?", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.consulta);
    const auto v = buscar(std::nullopt, c.consulta);
    EXPECT_EQ(v, c.aviso ? std::vector<Visto>{kAviso} : std::vector<Visto>{});
  }
  const auto a = ProveedorDeDocumentos(std::nullopt).resultados(ConsultaDeBusqueda("pasa"));
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].second.titulo, "Mis documentos");
  EXPECT_EQ(a[0].second.lugar, (LugarDeBusqueda{LugarDeBusqueda::Viaje{"documentos"}}));
}

// The open, empty vault has nothing to unlock, so a kind's name that would bring up the hint on a
// locked one gives nothing.
TEST(ProveedorDeDocumentos, OpenEmptyVaultGivesNoHint) {
  EXPECT_TRUE(buscar(std::vector<DocumentoPersonal>{}, "pasaporte").empty());
}

TEST(ProveedorDeDocumentos, HitsGoToTheDocumentsScreen) {
  const auto a = ProveedorDeDocumentos(fixture()).resultados(ConsultaDeBusqueda("india"));
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].second.titulo, "Visado India");
  EXPECT_EQ(a[0].second.lugar, (LugarDeBusqueda{LugarDeBusqueda::Viaje{"documentos"}}));
  // Six agrees with the names in kNombres that are not empty; the other two kinds have none to
  // search.
  EXPECT_EQ(ProveedorDeDocumentos::tipos().size(), 6u);
}

}  // namespace

namespace {

using pruebas::buscar::Esperado;
using pruebas::buscar::Generador;

// The kind names by TipoDeDocumento's order; visas and vaccination certificates have none.
const char* const kNombres[] = {"DNI", "Pasaporte", "Tarjeta sanitaria", "Seguro de viaje", "Carné de conducir", "",
                                "", "Otro"};

// The empty names in kNombres stand among the scored texts but match nothing, so visas and
// certificates are found by title or by the fixed word.
TEST(ProveedorDeDocumentos, ScoresExactlyTheSearchedTextsAndNothingElse) {
  Generador g(20260104);
  for (int vuelta = 0; vuelta < 400; ++vuelta) {
    std::vector<DocumentoPersonal> lista;
    // The count is drawn once, when the loop starts, and then runs down to zero; zero gives an
    // open vault without documents.
    for (int i = g.entre(0, 5); i > 0; --i)
      lista.push_back({g.uuid(), static_cast<TipoDeDocumento>(g.entre(0, 7)), g.texto(), std::nullopt, g.opcional()});
    const ConsultaDeBusqueda consulta(g.consulta());
    const auto antes = ProveedorDeDocumentos(lista).resultados(consulta);
    std::vector<Esperado> esperados;
    for (const auto& d : lista)
      esperados.push_back({"documento:" + d.id.texto(), d.nombre,
                           {std::string(kNombres[static_cast<int>(d.tipo)]), std::string("documento")}});
    pruebas::buscar::comprobar(esperados, antes, consulta);
    // Expiry and country are redrawn, and the hits and levels must come out as before.
    for (auto& d : lista) {
      d.caduca = plataforma::tiempo::Fecha{g.numero()};
      d.pais = g.opcional();
    }
    EXPECT_EQ(pruebas::buscar::nivel(ProveedorDeDocumentos(lista).resultados(consulta)), pruebas::buscar::nivel(antes))
        << consulta.texto();
  }
}

}  // namespace
