/*
 * Feeds an EditorPorVoz one phrase at a time and checks both the outcome it reports and the text
 * it ends up holding. A phrase is either carried out as an editing command (delete, replace, undo)
 * or written at the end of the text, and the steps of a case build on one another because they
 * share one editor. A separate test pushes the undo history past its limit, and the last one looks
 * at the tables of command phrases without an editor.
 */
#include "SirelNucleo/Texto/EditorPorVoz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace sirel;
using R = EditorPorVoz::Resultado;

// A phrase that only resembles a command, such as "cambia por algo", expects escrito: it becomes
// text and is not reported as a failure.
struct Paso {
  std::string frase;
  R resultado;
};

// The starting text is not a change and cannot be undone: from "Uno.", one "deshaz" takes back
// "dos." and the next finds nothing to do.
struct Caso {
  const char* nombre;
  std::string inicial;
  bool signos;
  std::vector<Paso> pasos;
  std::string final;
};

TEST(EditorPorVoz, CarriesOutCommandsAndWritesEverythingElse) {
  // With several "por", the split at the last one is tried first. "reemplaza dos por tres por
  // cuatro" looks for "dos por tres", which "uno dos" lacks, then for "dos", and so writes "tres
  // por cuatro" in its place.
  const std::vector<Caso> casos = {
      {"a new sentence after a full stop", "", true, {{"Hola.", R::escrito}, {"qu\u00E9 tal.", R::escrito}},
       "Hola. Qu\u00E9 tal."},
      {"a piece that goes on a sentence loses its capital", "", true,
       {{"hola", R::escrito}, {"qu\u00E9 tal", R::escrito}}, "Hola qu\u00E9 tal"},
      {"a capital that was dictated stays", "", true, {{"hola", R::escrito}, {"Madrid", R::escrito}}, "Hola Madrid"},
      {"a sign hangs on the text before it", "", true, {{"hola", R::escrito}, {"coma", R::escrito}}, "Hola,"},
      {"spoken punctuation off", "", false, {{"hola", R::escrito}, {"coma", R::escrito}}, "hola coma"},
      {"nothing to write", "Hola", true, {{" \n ", R::nadaQueHacer}, {"", R::nadaQueHacer}}, "Hola"},
      {"no space after a line break, and a capital", "Uno\n", true, {{"dos", R::escrito}}, "Uno\nDos"},
      {"a trailing spoken line break goes in the trim", "", true,
       {{"uno nueva linea", R::escrito}, {"dos", R::escrito}}, "Uno dos"},
      {"delete the last word with what follows it", "Hola a todos.", true,
       {{"borra la \u00FAltima palabra", R::borradaPalabra}}, "Hola a"},
      {"delete the last sentence", "Uno. Dos.", true, {{"borra la ultima frase", R::borradaFrase}}, "Uno."},
      {"commands ignore case, accents and punctuation", "Uno. Dos.", true,
       {{"Borra la \u00DAltima frase.", R::borradaFrase}, {"ELIMINAR ultima palabra", R::borradaPalabra}}, ""},
      {"deleting from an empty text does nothing", "", true,
       {{"borra la ultima palabra", R::nadaQueHacer}, {"quita ultima frase", R::nadaQueHacer},
        {"deshaz", R::nadaQueHacer}},
       ""},
      {"a command must be the whole sentence", "", true,
       {{"Borra la \u00FAltima frase por favor", R::escrito}}, "Borra la \u00FAltima frase por favor"},
      {"undo brings back the text before the change", "Uno.", true,
       {{"dos.", R::escrito}, {"deshaz eso", R::deshecho}, {"deshaz lo \u00FAltimo", R::nadaQueHacer}}, "Uno."},
      {"replaces the occurrence nearest the end", "El perro es negro y el gato es negro", true,
       {{"cambia negro por blanco", R::cambiado}}, "El perro es negro y el gato es blanco"},
      {"punctuation between the words stops the match", "Hola, perro", true,
       {{"cambia hola perro por gato", R::escrito}}, "Hola, perro cambia hola perro por gato"},
      {"the replacement takes the capital of what it replaces", "Perro grande", true,
       {{"cambia perro por gato", R::cambiado}}, "Gato grande"},
      {"nothing to find is not a replacement", "Hola", true, {{"cambia por algo", R::escrito}},
       "Hola cambia por algo"},
      {"the last por is tried first", "blanco por negro", true,
       {{"sustituye blanco por negro por gris", R::cambiado}}, "gris"},
      {"an earlier por when the later finds nothing", "uno dos", true,
       {{"reemplaza dos por tres por cuatro", R::cambiado}}, "uno tres por cuatro"},
      {"punctuation around the replaced words stays", "\u00BFVienes, Juan?", true,
       {{"cambia juan por Pedro", R::cambiado}}, "\u00BFVienes, Pedro?"},
      {"a replacement can be undone", "Perro grande", true,
       {{"cambia perro por gato", R::cambiado}, {"deshacer", R::deshecho}}, "Perro grande"},
  };
  for (const Caso& c : casos) {
    // Each case needs its own editor, or the undo history of one case would change what "deshaz"
    // does in the next.
    EditorPorVoz editor(c.inicial, Signos{c.signos});
    for (const Paso& p : c.pasos) EXPECT_EQ(editor.recibir(p.frase), p.resultado) << c.nombre << ": " << p.frase;
    EXPECT_EQ(editor.texto(), c.final) << c.nombre;
  }
}

TEST(EditorPorVoz, UndoesTheLastFiftyChangesAndNoMore) {
  EditorPorVoz editor("", Signos{true});
  // Each numbered sentence is one change, ten more than the history holds. ASSERT ends the test at
  // the first phrase that is not written, since the counts below would then mean nothing.
  for (int i = 0; i < 60; ++i) ASSERT_EQ(editor.recibir("frase " + std::to_string(i) + "."), R::escrito);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(editor.recibir("deshaz"), R::deshecho) << i;
  // Back to the text after the first ten sentences; the older ones are gone for good.
  std::string diez;
  // The phrases were dictated in lower case; the capital comes from the start of the text or the
  // full stop before, and only the first sentence goes without a leading space.
  for (int i = 0; i < 10; ++i) diez += (i ? " Frase " : "Frase ") + std::to_string(i) + ".";
  EXPECT_EQ(editor.texto(), diez);
  EXPECT_EQ(editor.recibir("deshaz"), R::nadaQueHacer);
  // An undo cannot itself be undone, and a change that did nothing left no entry.
  EditorPorVoz otro("", Signos{true});
  EXPECT_EQ(otro.recibir("uno."), R::escrito);
  // Takes "Uno" together with its full stop, so the text is empty and the two signs that follow
  // stand alone as ",,".
  EXPECT_EQ(otro.recibir("borra la ultima palabra"), R::borradaPalabra);
  EXPECT_EQ(otro.recibir("coma coma"), R::escrito);
  EXPECT_EQ(otro.texto(), ",,");
  // The first undo removes ",," and gives the empty text; the second takes back the deletion and
  // "Uno." returns.
  EXPECT_EQ(otro.recibir("deshaz"), R::deshecho);
  EXPECT_EQ(otro.recibir("deshaz"), R::deshecho);
  EXPECT_EQ(otro.texto(), "Uno.");
  EXPECT_EQ(otro.recibir("deshaz"), R::deshecho);
  EXPECT_EQ(otro.texto(), "");
  EXPECT_EQ(otro.recibir("deshaz"), R::nadaQueHacer);
}

TEST(EditorPorVoz, CommandTablesHoldEveryPhrase) {
  const auto& todas = OrdenesDeEdicion::todas();
  // Must stop the test on a mismatch, because the checks below index the table up to 27.
  ASSERT_EQ(todas.size(), 28u);
  EXPECT_EQ(todas[0].dicho, (std::vector<std::string>{"borra", "la", "ultima", "frase"}));
  EXPECT_EQ(todas[1].dicho, (std::vector<std::string>{"borra", "ultima", "frase"}));
  // Positions are pinned as well as contents, so adding or reordering a phrase means updating
  // these indexes.
  EXPECT_EQ(todas[23].dicho, (std::vector<std::string>{"eliminar", "ultima", "palabra"}));
  EXPECT_EQ(todas[23].accion, AccionDeEdicion::borrarPalabra);
  EXPECT_EQ(todas[27].dicho, (std::vector<std::string>{"deshaz", "lo", "ultimo"}));
  using S = OrdenesDeEdicion::Sustitucion;
  // The first list holds the words as dictated, the second their normalised form. What to look for
  // comes from the second ("b"), the replacement from the first ("B", "C"), so dictated capitals
  // survive. Readings come with the last "por" first.
  EXPECT_EQ(OrdenesDeEdicion::cambios({"Cambia", "a", "por", "B", "por", "C"}, {"cambia", "a", "por", "b", "por", "c"}),
            (std::vector<S>{{{"a", "por", "b"}, {"C"}}, {{"a"}, {"B", "por", "C"}}}));
  // "pon" is not a verb of changing, so the "por" after it gives no reading.
  EXPECT_TRUE(OrdenesDeEdicion::cambios({"pon", "a", "por", "b"}, {"pon", "a", "por", "b"}).empty());
}

}  // namespace
