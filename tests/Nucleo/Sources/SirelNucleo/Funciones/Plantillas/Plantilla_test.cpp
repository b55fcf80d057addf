/*
 * Pins the built-in templates, the way a user's copy takes the place of one, the one-line summary,
 * the JSON form, and equality with hashing. A copy is tied to its built-in by the name stored in
 * reemplaza, and that link decides which built-ins are still listed. The JSON tests fix the exact
 * keys and their order as well as the round trip, because stored templates have to be readable
 * again. The helpers hand out built-ins by position, so the tests depend on the order checked in
 * the first one.
 */
#include "SirelNucleo/Funciones/Plantillas/Plantilla.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "Plataforma/json/Json.h"

namespace {

using sirel::Plantilla;
namespace json = plataforma::json;
using Cuerpo = Plantilla::Cuerpo;

// Positions are 0 work report, 1 mail, 2 minutes and 3 list. at() throws on an index outside the
// list.
const Plantilla& deSerie(std::size_t i) { return Plantilla::deSerie().at(i); }

// Makes the smallest template: a new id, a name and a list body, with the optional parts empty.
// reemplaza is the last member and is set afterwards, as the initializer stops before it.
Plantilla propia(std::string nombre, std::optional<std::string> reemplaza = std::nullopt) {
  Plantilla p{plataforma::base::Uuid::nuevo(), std::move(nombre), {}, std::nullopt, std::nullopt, std::nullopt, Cuerpo::lista(),
              std::nullopt};
  p.reemplaza = std::move(reemplaza);
  return p;
}

TEST(Plantilla, TheFourBuiltIns) {
  const std::vector<Plantilla>& lista = Plantilla::deSerie();
  // An assertion and not an expectation, because the indexing below needs four elements.
  ASSERT_EQ(lista.size(), 4u);
  EXPECT_EQ(lista[0].nombre, "parte de trabajo");
  EXPECT_EQ(lista[0].otrosNombres, std::vector<std::string>{"parte"});
  EXPECT_EQ(lista[0].titulo, "Parte de trabajo \u2014 {fecha}");
  EXPECT_EQ(lista[0].cuerpo, Cuerpo::campos({"Cliente", "Dirección", "Trabajo", "Material", "Horas"}));
  EXPECT_EQ(lista[1].nombre, "correo");
  EXPECT_EQ(lista[1].otrosNombres, (std::vector<std::string>{"correo electronico", "email", "mail"}));
  EXPECT_EQ(lista[1].saludo, "Hola:");
  EXPECT_EQ(lista[1].despedida, "Un saludo.");
  EXPECT_EQ(lista[1].cuerpo, Cuerpo::parrafos());
  EXPECT_EQ(lista[2].nombre, "acta");
  EXPECT_EQ(lista[2].encargoIA,
            "Ordénalo como el acta de una reunión: asistentes, temas, acuerdos y tareas con responsable y fecha.");
  EXPECT_EQ(lista[3].nombre, "lista");
  EXPECT_EQ(lista[3].otrosNombres, std::vector<std::string>{"lista de la compra"});
  EXPECT_EQ(lista[3].cuerpo, Cuerpo::lista());
  // A set drops duplicates, so a size of four at the end proves that no two built-ins share an id.
  std::unordered_set<plataforma::base::Uuid> ids;
  for (const Plantilla& p : lista) {
    EXPECT_FALSE(p.reemplaza) << p.nombre;
    EXPECT_TRUE(p.encargoIA) << p.nombre;
    ids.insert(p.id);
  }
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_EQ(Plantilla::deSerie(), lista);  // the same list for the whole run
  // Same object, not just equal content: the helper above returns references into this list, which
  // must stay valid.
  EXPECT_EQ(&Plantilla::deSerie(), &lista);
}

TEST(Plantilla, ACopyTakesTheBuiltInsPlace) {
  const Plantilla copia = Plantilla::copiaParaCambiar(deSerie(1));
  EXPECT_NE(copia.id, deSerie(1).id);
  EXPECT_EQ(copia.reemplaza, "correo");
  // Undoing the new id and the link makes the copy equal to the built-in again, so those are the
  // two fields that copiaParaCambiar changes.
  Plantilla igualada = copia;
  igualada.id = deSerie(1).id;
  igualada.reemplaza.reset();
  EXPECT_EQ(igualada, deSerie(1));

  const auto nombres = [](const std::vector<Plantilla>& lista) {
    std::vector<std::string> n;
    for (const Plantilla& p : lista) n.push_back(p.nombre);
    return n;
  };
  // The copy's link "correo" removes that built-in from the list; the others keep their order.
  EXPECT_EQ(nombres(Plantilla::deSerie({copia})), (std::vector<std::string>{"parte de trabajo", "acta", "lista"}));
  EXPECT_EQ(nombres(Plantilla::deSerie({propia("otro", "Correo")})),
            (std::vector<std::string>{"parte de trabajo", "correo", "acta", "lista"}));  // compared exactly
  // The link does the hiding, not the template's own name, which is "mi correo" here.
  EXPECT_EQ(nombres(Plantilla::deSerie({propia("mi correo", "correo")})),
            (std::vector<std::string>{"parte de trabajo", "acta", "lista"}));
  EXPECT_EQ(nombres(Plantilla::deSerie({})), nombres(Plantilla::deSerie()));

  const Plantilla primera = propia("una", "acta");
  const Plantilla segunda = propia("otra", "acta");
  // The template without a link is passed over, and of two that replace the same built-in the
  // first wins.
  EXPECT_EQ(Plantilla::cambiada(deSerie(2), {propia("x"), primera, segunda}), primera);
  // Sharing the built-in's name is not enough; without reemplaza there is no replacement.
  EXPECT_EQ(Plantilla::cambiada(deSerie(2), {propia("acta")}), std::nullopt);
  EXPECT_EQ(Plantilla::cambiada(deSerie(2), {}), std::nullopt);
}

TEST(Plantilla, OneLineForLists) {
  struct Caso {
    const char* nombre;
    Plantilla plantilla;
    const char* resumen;
  };
  // A title of spaces is empty once trimmed, so the summary leaves it out and starts with the
  // fields.
  Plantilla tresEspacios = deSerie(0);
  tresEspacios.titulo = "   ";
  // The greeting alone decides the wording for a paragraphs body. Without it the summary is "Texto
  // tal cual" even if a closing remains, and with it the summary mentions both even if the closing
  // is gone.
  Plantilla soloDespedida = deSerie(1);
  soloDespedida.saludo.reset();
  Plantilla saludoSinDespedida = deSerie(1);
  saludoSinDespedida.despedida.reset();
  // The tab and the outer spaces go, and both {fecha} marks are shown as (fecha).
  Plantilla tituloConBlancos = deSerie(3);
  tituloConBlancos.titulo = "\t {fecha} compra {fecha} ";
  Plantilla tituloConSalto = deSerie(3);
  tituloConSalto.titulo = "\n";
  const std::vector<Caso> casos = {
      {"work report", deSerie(0), "«Parte de trabajo — (fecha)» · Cliente · Dirección · Trabajo · Material · Horas"},
      {"e-mail", deSerie(1), "Con saludo y despedida"},
      {"minutes", deSerie(2), "«Acta — (fecha)» · Asistentes · Temas · Acuerdos · Tareas"},
      {"list", deSerie(3), "Un punto por cosa"},
      {"blank title", tresEspacios, "Cliente · Dirección · Trabajo · Material · Horas"},
      {"closing without greeting", soloDespedida, "Texto tal cual"},
      {"greeting without closing", saludoSinDespedida, "Con saludo y despedida"},
      {"title trimmed of blanks", tituloConBlancos, "«(fecha) compra (fecha)» · Un punto por cosa"},
      {"line breaks are not trimmed", tituloConSalto, "«\n» · Un punto por cosa"},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.plantilla.resumen(), c.resumen) << c.nombre;
}

TEST(Plantilla, JsonOfEveryKindThereAndBack) {
  // Fills the optional parts so that each key gets written: title and task come from the work
  // report and the link from the copy. The other names are emptied to show that an empty list is
  // still written.
  Plantilla completa = Plantilla::copiaParaCambiar(deSerie(0));
  completa.saludo = "Buenas:";
  completa.despedida = "Fin.";
  completa.otrosNombres = {};
  std::vector<Plantilla> lista = Plantilla::deSerie();
  lista.push_back(completa);
  lista.push_back(propia("vacía"));
  // A fields body without labels has to come back as a fields body, not as one of the kinds that
  // carry no values.
  lista.push_back(Plantilla{plataforma::base::Uuid::nuevo(), "sin campos", {"a"}, "t", std::nullopt, std::nullopt,
                            Cuerpo::campos({}), "hazlo"});
  const std::string texto = plataforma::json::codificar(lista);
  EXPECT_EQ(plataforma::json::decodificar<std::vector<Plantilla>>(texto), lista);

  const plataforma::json::Json escrito = plataforma::json::analizar(plataforma::json::codificar(completa));
  std::vector<std::string> claves;
  for (const auto& [clave, valor] : escrito.items()) claves.push_back(clave);
  // The expected order is not alphabetical, so this pins the order in which keys are written as
  // well as their names.
  EXPECT_EQ(claves, (std::vector<std::string>{"id", "nombre", "otrosNombres", "titulo", "saludo", "despedida", "cuerpo",
                                              "encargoIA", "reemplaza"}));
  EXPECT_EQ(escrito["id"], completa.id.texto());
  EXPECT_EQ(escrito["otrosNombres"], plataforma::json::Json::array());
  // The body is an object whose single key names its kind, with the labels in an array under "_0".
  EXPECT_EQ(escrito["cuerpo"].dump(), R"({"campos":{"_0":["Cliente","Dirección","Trabajo","Material","Horas"]}})");

  const Plantilla minima = propia("m");
  // Empty optionals leave their key out instead of writing null, while otrosNombres is written
  // even when empty. A kind without values gets an empty object.
  EXPECT_EQ(plataforma::json::codificar(minima), R"({"id":")" + minima.id.texto() + R"(","nombre":"m","otrosNombres":[],"cuerpo":{"lista":{}}})");
  EXPECT_EQ(plataforma::json::codificar(Cuerpo::parrafos()), R"({"parrafos":{}})");
  EXPECT_EQ(plataforma::json::codificar(Cuerpo::campos({"A", "B"})), R"({"campos":{"_0":["A","B"]}})");
}

TEST(Plantilla, ReadingIsStrict) {
  const std::string id = "e621e1f8-c36c-495a-93fc-0c247a3e6e5f";  // any case is read
  // Builds an object that already has id and nombre. The argument is pasted before the closing
  // brace, so it must start with a comma or be empty.
  const auto con = [&](const std::string& resto) { return R"({"id":")" + id + R"(","nombre":"n")" + resto + "}"; };
  struct Caso {
    const char* nombre;
    std::string texto;
    std::optional<Cuerpo> cuerpo;  // nothing: the decoding fails
  };
  // Unknown members are ignored, but the body must hold exactly one known kind. Missing
  // otrosNombres or cuerpo, or a value of the wrong type, makes the reading fail.
  const std::vector<Caso> casos = {
      {"list with an unknown member", con(R"(,"otrosNombres":[],"cuerpo":{"lista":{},"otro":1})"), Cuerpo::lista()},
      {"members of the case's value ignored", con(R"(,"otrosNombres":[],"cuerpo":{"parrafos":{"x":1}})"), Cuerpo::parrafos()},
      {"fields", con(R"(,"otrosNombres":[],"cuerpo":{"campos":{"_0":["A"],"_1":2}})"), Cuerpo::campos({"A"})},
      {"two cases", con(R"(,"otrosNombres":[],"cuerpo":{"lista":{},"parrafos":{}})"), std::nullopt},
      {"no case", con(R"(,"otrosNombres":[],"cuerpo":{"otro":{}})"), std::nullopt},
      {"case value not an object", con(R"(,"otrosNombres":[],"cuerpo":{"lista":true})"), std::nullopt},
      {"fields without _0", con(R"(,"otrosNombres":[],"cuerpo":{"campos":{}})"), std::nullopt},
      {"fields not texts", con(R"(,"otrosNombres":[],"cuerpo":{"campos":{"_0":[1]}})"), std::nullopt},
      {"body not an object", con(R"(,"otrosNombres":[],"cuerpo":"lista")"), std::nullopt},
      {"no body", con(R"(,"otrosNombres":[])"), std::nullopt},
      {"no other names", con(R"(,"cuerpo":{"lista":{}})"), std::nullopt},
      {"a title of the wrong type", con(R"(,"otrosNombres":[],"titulo":3,"cuerpo":{"lista":{}})"), std::nullopt},
      {"not a UUID", R"({"id":"x","nombre":"n","otrosNombres":[],"cuerpo":{"lista":{}}})", std::nullopt},
  };
  for (const Caso& c : casos) {
    if (c.cuerpo) {
      const Plantilla p = plataforma::json::decodificar<Plantilla>(c.texto);
      EXPECT_EQ(p.cuerpo, *c.cuerpo) << c.nombre;
      // The id went in with lower-case letters and is written back in capitals.
      EXPECT_EQ(p.id.texto(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    } else {
      EXPECT_THROW(plataforma::json::decodificar<Plantilla>(c.texto), plataforma::json::FalloJSON) << c.nombre;
    }
  }
  // The instruction's key is "encargoIA" and nothing else.
  EXPECT_EQ(plataforma::json::decodificar<Plantilla>(con(R"(,"otrosNombres":[],"cuerpo":{"lista":{}},"encargoIA":"haz")")).encargoIA, "haz");
  // A key that differs in one letter's case counts as unknown: it is skipped without failure and
  // the task stays empty.
  EXPECT_EQ(plataforma::json::decodificar<Plantilla>(con(R"(,"otrosNombres":[],"cuerpo":{"lista":{}},"encargoIa":"haz")")).encargoIA,
            std::nullopt);
  // One bad template fails the whole list.
  const std::string buena = con(R"(,"otrosNombres":[],"cuerpo":{"lista":{}})");
  // con("") has neither otrosNombres nor cuerpo, so the second element cannot be read.
  EXPECT_THROW(plataforma::json::decodificar<std::vector<Plantilla>>("[" + buena + "," + con("") + "]"), plataforma::json::FalloJSON);
  EXPECT_THROW(plataforma::json::decodificar<std::vector<Plantilla>>(buena), plataforma::json::FalloJSON);  // not a list
}

TEST(Plantilla, EqualityAndHashCoverEveryField) {
  const Plantilla base = Plantilla::copiaParaCambiar(deSerie(2));
  // Nine copies for nine fields. Each differs from base in one field, so a field forgotten in the
  // comparison or the hash shows up by its index. A new field needs another entry here.
  std::vector<Plantilla> distintas(9, base);
  distintas[0].id = plataforma::base::Uuid::nuevo();
  distintas[1].nombre += "x";
  distintas[2].otrosNombres.push_back("x");
  distintas[3].titulo.reset();
  // An empty greeting is not the same as no greeting.
  distintas[4].saludo = "";
  distintas[5].despedida = "";
  distintas[6].cuerpo = Cuerpo::campos({"Asistentes"});
  distintas[7].encargoIA.reset();
  // The copy holds "acta", so a capital letter alone makes it different.
  distintas[8].reemplaza = "Acta";
  const std::hash<Plantilla> hash;
  for (std::size_t i = 0; i < distintas.size(); ++i) {
    EXPECT_NE(distintas[i], base) << i;
    // std::hash allows unequal values to share a hash, so this asks for more than its contract. A
    // field left out of the hash would give equal values here.
    EXPECT_NE(hash(distintas[i]), hash(base)) << i;
  }
  EXPECT_EQ(hash(Plantilla(base)), hash(base));
  EXPECT_NE(Cuerpo::lista(), Cuerpo::parrafos());
  // Having no labels does not turn a fields body into paragraphs.
  EXPECT_NE(Cuerpo::campos({}), Cuerpo::parrafos());
}

}  // namespace
