/*
 * Checks how a user's edits to a text become learned vocabulary. A word diff splits the old and
 * new texts into blocks, a filter keeps the replacements worth learning, and Aprendizaje counts
 * them by key until a second sighting turns them into proposals. Accepting a proposal writes it
 * into a Vocabulario passed in by the caller, while rejecting it silences its key. The counts and
 * rejections are the state that persists, as JSON inside an encrypted file.
 */
#include "SirelNucleo/Funciones/Correcciones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using Correcciones::Bloque;
using Correcciones::Cambio;
using Lista = std::vector<std::string>;

// "inicio: quitadas -> puestas", one per block, for comparing whole diffs.
std::vector<std::string> describir(const std::vector<Bloque>& bloques) {
  // Turns each block into one string so that a mismatch prints a readable diff; a block with
  // nothing removed or added still yields "n: ->".
  std::vector<std::string> salida;
  for (const Bloque& b : bloques) {
    std::string t = std::to_string(b.inicio) + ":";
    for (const std::string& q : b.quitadas) t += " " + q;
    t += " ->";
    for (const std::string& p : b.puestas) t += " " + p;
    salida.push_back(t);
  }
  return salida;
}

Lista palabras(std::size_t cuantas, const std::string& prefijo) {
  Lista l;
  // The remainder by 97 makes words repeat, so the large diff has many equal candidates for each
  // word and must still align them in order.
  for (std::size_t i = 0; i < cuantas; ++i) l.push_back(prefijo + std::to_string(i % 97));
  return l;
}

TEST(Correcciones, WordDiffGivesABlockAfterEveryMatchedWord) {
  struct Caso {
    const char* nombre;
    Lista viejas;
    Lista nuevas;
    std::vector<std::string> esperado;
  };
  // n matched words give n + 1 blocks, empty ones included, and inicio is an index into the old
  // words. For a b c d against b c a d, the common run b c d is kept: a goes at 0, the blocks
  // after b and c start at 2 and 3, the a put in appears at 3, and the last block starts at 4, the
  // end of the old list.
  const std::vector<Caso> casos = {
      {"both empty", {}, {}, {"0: ->"}},
      {"all new", {}, {"a", "b"}, {"0: -> a b"}},
      {"all gone", {"a", "b"}, {}, {"0: a b ->"}},
      {"equal lists", {"a", "b"}, {"a", "b"}, {"0: ->", "1: ->", "2: ->"}},
      {"one word replaced", {"a", "b"}, {"a", "c"}, {"0: ->", "1: b -> c"}},
      {"removal before insertion on a tie", {"x"}, {"y"}, {"0: x -> y"}},
      {"insertion in the middle", {"a", "c"}, {"a", "b", "c"}, {"0: ->", "1: -> b", "2: ->"}},
      {"exact equality: case counts", {"Juan"}, {"juan"}, {"0: Juan -> juan"}},
      {"the longest common run is kept", {"a", "b", "c", "d"}, {"b", "c", "a", "d"},
       {"0: a ->", "2: ->", "3: -> a", "4: ->"}},
      {"repeated old word matched first", {"s", "s"}, {"s"}, {"0: ->", "1: s ->"}},
  };
  for (const Caso& c : casos) EXPECT_EQ(describir(Correcciones::bloques(c.viejas, c.nuevas)), c.esperado) << c.nombre;
}

TEST(Correcciones, WordDiffAtTheCapAndBeyondIt) {
  // 2,000 by 2,000 words is within the cap: one changed word is found as such.
  Lista viejas = palabras(2000, "p");
  Lista nuevas = viejas;
  nuevas[1000] = "otra";
  const std::vector<Bloque> dentro = Correcciones::bloques(viejas, nuevas);
  // 1999 words match, which gives 2000 blocks; the changed word falls in the block after the first
  // 1000 matches.
  ASSERT_EQ(dentro.size(), 2000u);
  EXPECT_EQ(dentro[1000].inicio, 1000u);
  EXPECT_EQ(dentro[1000].quitadas, Lista{viejas[1000]});
  EXPECT_EQ(dentro[1000].puestas, Lista{"otra"});
  // One word more passes the cap: one block replaces everything, with no table built.
  nuevas.push_back("fin");
  const std::vector<Bloque> fuera = Correcciones::bloques(viejas, nuevas);
  ASSERT_EQ(fuera.size(), 1u);
  EXPECT_EQ(fuera[0].inicio, 0u);
  EXPECT_EQ(fuera[0].quitadas, viejas);
  EXPECT_EQ(fuera[0].puestas, nuevas);
}

TEST(Correcciones, FindsTheReplacementsWorthLearning) {
  struct Caso {
    const char* nombre;
    std::string antes;
    std::string despues;
    std::vector<Cambio> esperado;
  };
  // A change of capitals alone counts inside a sentence or after a comma, but not at the start or
  // after a full stop or colon, where grammar asks for the capital. Accent changes, with or
  // without capitals, teach nothing, nor does a word rewritten as digits. Punctuation at the edges
  // is stripped after the diff: "ola." against "Hola." is learned as ola and Hola.
  const std::vector<Caso> casos = {
      {"a capital inside a sentence", "quedamos con juan ma\u00F1ana", "quedamos con Juan ma\u00F1ana", {{"juan", "Juan"}}},
      {"a capital at the start", "juan viene", "Juan viene", {}},
      {"a capital after a full stop", "vale. juan viene", "vale. Juan viene", {}},
      {"a capital after a colon", "dijo: juan", "dijo: Juan", {}},
      {"a capital after a comma", "vale, juan viene", "vale, Juan viene", {{"juan", "Juan"}}},
      {"accents only", "la cancion nueva", "la canci\u00F3n nueva", {}},
      {"accents and capitals only", "en cadiz hoy", "en C\u00C1DIZ hoy", {}},
      {"four words put in", "llama a Maria", "llama a Mar\u00EDa Luisa P\u00E9rez G\u00F3mez", {}},
      {"nothing put in", "el papel de Ana", "el papel", {}},
      {"digits to letters", "tengo 3 gatos", "tengo tres gatos", {{"3", "tres"}}},
      {"letters to digits", "tengo tres gatos", "tengo 3 gatos", {}},
      {"punctuation around words does not count", "hola, ola.", "hola, Hola.", {{"ola", "Hola"}}},
      {"a word of punctuation only is left out of the joined words", "ca - diz", "C\u00E1diz", {{"ca diz", "C\u00E1diz"}}},
      {"two words for one", "voy a nueva jork", "voy a Nueva York", {{"nueva jork", "Nueva York"}}},
      {"repeats kept, in text order", "di ola y ola", "di Hola y Hola", {{"ola", "Hola"}, {"ola", "Hola"}}},
      {"line breaks split words", "uno\ndos", "uno\ntres", {{"dos", "tres"}}},
      {"empty texts", "", "", {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(Correcciones::cambios(c.antes, c.despues), c.esperado) << c.nombre;
}

TEST(Correcciones, TextsBeyondTheCapLearnNothing) {
  std::string antes;
  std::string despues;
  for (int i = 0; i < 2000; ++i) {
    // The trailing space adds no empty word, so both texts hold exactly 2000 words and the "x"
    // appended below makes the 2001st.
    antes += i == 1000 ? "ola " : "x ";
    despues += i == 1000 ? "Hola " : "x ";
  }
  // 2,000 by 2,000 words are diffed; 2,000 by 2,001 (4,002,000 pairs) are not.
  EXPECT_EQ(Correcciones::cambios(antes, despues), (std::vector<Cambio>{{"ola", "Hola"}}));
  EXPECT_TRUE(Correcciones::cambios(antes, despues + "x").empty());
}

TEST(Aprendizaje, ProposesAtTheSecondSightingUnlessRejectedOrKnown) {
  const Cambio ola{"ola", "Hola"};
  Aprendizaje a;
  Vocabulario v;
  // The two sightings in one call take the count from 0 to 2, and the change is returned once, not
  // once per sighting.
  EXPECT_EQ(a.anotar({ola, ola}, v), std::vector<Cambio>{ola});  // once, at its second sighting
  EXPECT_EQ(a.cuentas.at(Aprendizaje::clave(ola)), 2);
  EXPECT_EQ(a.anotar({ola}, v), std::vector<Cambio>{ola});  // proposing does not reset the count
  // A hex escape takes in every hex digit that follows it. The H here ends it, but a word starting
  // with A to F would need the literal split after \x01.
  EXPECT_EQ(a.cuentas.at("ola\x01Hola"), 3);

  // The counting key lowers the heard words only.
  EXPECT_EQ(Aprendizaje::clave({"OLA", "Hola"}), "ola\x01Hola");

  // Rejected: counted again from 1, never proposed.
  a.rechazar(ola);
  // A second rejection must not add the key twice. Rejecting also erases the count, which is why
  // the three sightings below end at 3 and not at 6.
  a.rechazar(ola);
  EXPECT_EQ(a.rechazadas, std::vector<std::string>{"ola\x01Hola"});
  EXPECT_FALSE(a.cuentas.contains("ola\x01Hola"));
  EXPECT_TRUE(a.anotar({ola, ola, ola}, v).empty());
  EXPECT_EQ(a.cuentas.at("ola\x01Hola"), 3);

  // What the vocabulary already does is not proposed.
  Aprendizaje b;
  Vocabulario conAda;
  conAda.poner("Ada", {"ada"});
  const Cambio ada{"ada", "Ada"};
  // Two sightings would be enough, but conAda already writes ada as Ada. The next call passes the
  // empty v to the same learner and does get the proposal, so the vocabulary given in each call
  // decides.
  EXPECT_TRUE(b.anotar({ada, ada}, conAda).empty());
  EXPECT_EQ(b.anotar({ada, ada}, v), std::vector<Cambio>{ada});
}

TEST(Aprendizaje, AcceptingTeachesTheVocabulary) {
  Vocabulario v;
  v.poner("Hola", {"hola"});
  Aprendizaje a;
  // One sighting leaves a count of 1 without a proposal, which gives aceptar an entry to clear.
  a.anotar({{"ola", "Hola"}}, v);
  // A term already written Hola exists, so the heard form joins its list instead of creating a
  // second term; accepting again adds no duplicate.
  a.aceptar({"ola", "Hola"}, v);
  EXPECT_TRUE(a.cuentas.empty());
  ASSERT_EQ(v.terminos.size(), 1u);
  EXPECT_EQ(v.terminos[0].comoSeOye, (Lista{"hola", "ola"}));
  a.aceptar({"ola", "Hola"}, v);
  EXPECT_EQ(v.terminos[0].comoSeOye, (Lista{"hola", "ola"}));
  EXPECT_EQ(v.corregir("ola amigo"), "Hola amigo");

  // No term written so: a new one, trimmed by the vocabulary.
  a.aceptar({"ca diz", "C\u00E1diz"}, v);
  ASSERT_EQ(v.terminos.size(), 2u);
  EXPECT_EQ(v.terminos[1].escrito, "C\u00E1diz");
  EXPECT_EQ(v.terminos[1].comoSeOye, Lista{"ca diz"});
  // Accepting leaves the rejections alone.
  a.rechazar({"x", "y"});
  a.aceptar({"x", "y"}, v);
  EXPECT_EQ(a.rechazadas, Lista{"x\x01y"});
}

TEST(Aprendizaje, CodesWithTheSeparatorEscapedAndRequiresBothKeys) {
  Aprendizaje a;
  a.cuentas["ola\x01Hola"] = 2;
  a.rechazadas = {"x\x01y"};
  const std::string texto = plataforma::json::codificar(a);
  EXPECT_EQ(texto, R"({"cuentas":{"ola\u0001Hola":2},"rechazadas":["x\u0001y"]})");
  EXPECT_EQ(plataforma::json::decodificar<Aprendizaje>(texto), a);
  EXPECT_EQ(plataforma::json::decodificar<Aprendizaje>(R"({"cuentas":{},"rechazadas":[]})"), Aprendizaje{});
  EXPECT_FALLO(plataforma::json::decodificar<Aprendizaje>(R"({"cuentas":{}})"), plataforma::json::ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<Aprendizaje>(R"({"rechazadas":[]})"), plataforma::json::ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<Aprendizaje>(R"({"cuentas":{"a":"2"},"rechazadas":[]})"), plataforma::json::ErrorJSON::tipoEquivocado);

  const Cambio c{"ola", "Hola"};
  EXPECT_EQ(plataforma::json::codificar(c), R"({"oido":"ola","escrito":"Hola"})");
  EXPECT_EQ(plataforma::json::decodificar<Cambio>(plataforma::json::codificar(c)), c);
  EXPECT_FALLO(plataforma::json::decodificar<Cambio>(R"({"oido":"ola"})"), plataforma::json::ErrorJSON::faltaClave);
}

TEST(Aprendizaje, SealedStoreRoundTripsAndOpensUnderItsKeyOnly) {
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  // The key is created on this first call; the later call with the same name must return the same
  // bytes, or the reopened store could not read the file.
  const Cifrado cifrado = Cifrado::desdeBytes(llaves.llaveCreadaSiFalta("pruebas"));
  const FicheroCifrado<Aprendizaje> almacen = Aprendizaje::almacen(t.ruta(), cifrado);
  EXPECT_EQ(almacen.fichero(), t / "correcciones.sirel");
  EXPECT_EQ(almacen.leer(), std::nullopt);

  Aprendizaje a;
  a.anotar({{"ola", "Hola"}}, Vocabulario{});
  // With one count and one rejection, the round trip covers both fields.
  a.rechazar({"x", "y"});
  almacen.guardar(a);
  EXPECT_EQ(Aprendizaje::almacen(t.ruta(), Cifrado::desdeBytes(llaves.llaveCreadaSiFalta("pruebas"))).leer(), a);
  EXPECT_FALLO(Aprendizaje::almacen(t.ruta(), Cifrado::desdeBytes(Cifrado::llaveNueva())).leer(),
               ErrorCifrado::noSeAbre);
}

}  // namespace
