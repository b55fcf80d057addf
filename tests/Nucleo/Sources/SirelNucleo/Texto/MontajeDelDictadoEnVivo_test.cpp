// The live text is assembled on every call while the user speaks, so it is kept fast; these
// dictations pin its exact bytes, as the straightforward assembly gave them, so that no shortcut
// changes a result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SirelNucleo/Texto/MontajeDelDictado.h"

namespace {

using namespace sirel;


// Each entry gives the written form first and then the ways it may be said. The written forms
// carry accents, full stops, digits and inner capitals, so a later step that altered any of them
// would show in the expected bytes.
Vocabulario vocabularioDePrueba() {
  Vocabulario v;
  v.poner("Cádiz", {"ca diz", "cadiz"});
  v.poner("EE. UU.", {"estados unidos"});
  v.poner("Término7", {"termino 7", "palabra clave 7"});
  v.poner("iOS", {"ios"});
  v.poner("Ñandú SL", {"nandu ese ele"});
  // Overlaps with the spoken sign "coma" on purpose of the data below: "en la coma sur" comes out
  // as "En la, Sur". The vocabulary has written "Coma Sur" first, and the punctuation step then
  // turns its first word into a sign.
  v.poner("Coma Sur", {"coma sur"});
  return v;
}

// The finished phrases are applied in order and the provisional one after them. The provisional
// phrase may itself be a command, in which case it edits what the finished ones left.
struct CasoVivo {
  bool signos;
  bool vocabulario;
  std::vector<std::string> finales;
  std::string provisional;
};

// The order matters: the expected texts are paired with these cases by position, with the three
// generated cases last. A case added here needs its text at the same place in that list.
std::vector<CasoVivo> casosVivos() {
  // Commands act on the text built so far. "uno. dos. tres" gives "Uno. Dos. Tres", deleting the
  // last sentence leaves "Uno. Dos.", replacing "dos" gives "Uno. Cuatro.", and the provisional
  // deletion of the last word leaves "Uno."
  std::vector<CasoVivo> casos{
      {true, true, {}, ""},
      {true, true, {}, "hola coma qué tal"},
      {true, true, {"", "  ", "\t"}, "  \t "},
      {true, true, {}, "deshaz"},
      {true, true, {"vivo en ca diz punto y aparte trabajo en estados unidos"}, ""},
      {true, true, {"el termino 7 es importante coma pero la palabra clave 7 no", "abre interrogacion vienes cierra interrogacion"}, "y luego"},
      {true, true, {"hola a todos. Borra la última palabra.", "deshaz"}, "cambia todos por todas"},
      {true, true, {"las diez en punto", "punto de vista coma está en coma"}, "nuevo parrafo Fin"},
      {true, true, {"ÁRBOL nandu ese ele", "über straße"}, "ÉL dijo"},
      {true, true, {"uno. dos. tres", "borra la ultima frase", "cambia dos por cuatro"}, "borra la última palabra"},
      {false, true, {"hola coma adiós punto", "termino 7"}, "deshaz"},
      {false, false, {"hola coma adiós punto", "termino 7", "ios y cadiz"}, "y más"},
      {true, false, {"vivo en ca diz coma sur", "ios"}, "estados unidos"},
      {true, true, {"en la coma sur", "ios y ca  diz", "ca-diz cadiz. CADIZ"}, "cádiz"},
      {true, true, {"versión 2.5 lista... sí!", "¿qué?", "e\u0301xito con acento combinado"}, "quita ultima palabra"},
      {true, true, {"línea uno nueva linea línea dos", "salto de línea", "puntos suspensivos"}, "dos puntos fin"},
      {true, true, {"hola 👨‍👩‍👧 familia", "🇪🇸 bandera"}, "adiós 👋🏽"},
      {true, true, {"caf\xC3 roto \xFF fin", "otra\xE2\x80 más"}, "\xC3"},
      {true, true, {"uno\r\ndos", "tres\n\ncuatro", "  cinco  \n"}, "seis\r\n"},
      {true, true, {"abre comillas cita cierra comillas coma abre parentesis nota cierra parentesis guion y punto final"}, ""},
      {true, true, {"Punto y coma al principio", "coma", "punto", "¡Hola!", "qué bien cierra exclamacion"}, "deshacer"},
      {true, true, {"escribo algo", "cambia algo por otra cosa", "deshaz eso", "deshaz lo último"}, "  cambia   escribo por Digo  "},
      {true, true, {"Mañana reunión. Después llamar al cliente. Revisar el presupuesto"}, "borra la última frase"},
  };
  // More changes than can be undone, then undo beyond them.
  CasoVivo tope{true, true, {}, "deshaz"};
  // 55 phrases make 55 changes, of which the history keeps the last 50. The 52 undos below and the
  // provisional one can therefore take back only 50, which leaves "Palabra 0" to "palabra 4"; the
  // three spare undos do nothing.
  for (int i = 0; i < 55; ++i) tope.finales.push_back("palabra " + std::to_string(i));
  for (int i = 0; i < 52; ++i) tope.finales.push_back("deshaz");
  casos.push_back(tope);
  CasoVivo topeConBorrados{true, true, {}, "deshaz"};
  for (int i = 0; i < 30; ++i) {
    // Each phrase holds two sentences and so makes two changes. With 8 deletions and 5
    // replacements the loop makes 73 changes in all.
    topeConBorrados.finales.push_back("frase " + std::to_string(i) + ". otra " + std::to_string(i));
    // When both commands follow one phrase, the deletion runs first: at 0, "Otra 0" loses its
    // number and the replacement then turns "Otra" into "Una".
    if (i % 4 == 0) topeConBorrados.finales.push_back("borra la última palabra");
    if (i % 6 == 0) topeConBorrados.finales.push_back("cambia otra por una");
  }
  // These 45 undos and the provisional one stay within the limit of 50: 73 changes less 46 leave
  // 27, which ends exactly at "frase 10. Otra 10".
  for (int i = 0; i < 45; ++i) topeConBorrados.finales.push_back("deshaz");
  casos.push_back(topeConBorrados);
  // A longer dictation in the shape of live use.
  const char* const palabras[] = {"mañana", "reunión", "proyecto", "cliente", "después", "también", "de", "la",
                                  "que", "el", "en", "y", "más", "pero", "Ácido", "ÑU"};
  // The moduli below differ, so that suffixes and commands fall on different phrases and meet in
  // varied combinations. Changing any of them changes the long expected text.
  CasoVivo largo{true, true, {}, "y ahora digo algo"};
  for (int i = 0; i < 60; ++i) {
    std::string frase;
    // The step of 3 gives six different words within a phrase, and the 7 shifts where each phrase
    // starts. Phrase 0 takes words 0, 3, 6, 9, 12 and 15: "mañana cliente de el más ÑU".
    for (int p = 0; p < 6; ++p) frase.append(frase.empty() ? "" : " ").append(palabras[(i * 7 + p * 3) % 16]);
    // The suffixes are appended in this order, and phrase 0 gets all four. Its final "punto y
    // aparte" leaves just the full stop, because the line breaks at the end are trimmed before the
    // next phrase is added.
    if (i % 3 == 0) frase.append(" termino 7");
    if (i % 4 == 0) frase.append(" coma y luego");
    if (i % 5 == 0) frase.append(". Otra frase aquí");
    if (i % 9 == 0) frase.append(" punto y aparte");
    largo.finales.push_back(frase);
    if (i % 7 == 3) largo.finales.push_back("borra la última palabra");
    // An undo takes back one change, not a whole phrase: phrase 5 loses "Otra frase aquí" but
    // keeps its first sentence. At 38 a deletion comes just before, so the undo restores the
    // deleted word.
    if (i % 11 == 5) largo.finales.push_back("deshaz");
    // Replaces the occurrence nearest the end, which may lie in an earlier phrase: phrase 6 has no
    // "reunión", so the one before it in the text becomes "cita".
    if (i % 13 == 6) largo.finales.push_back("cambia reunión por cita");
  }
  casos.push_back(largo);
  return casos;
}

// Builds the assembler with only the vocabulary and the punctuation switch depending on the case.
// The zone and the clock are fixed, so the result cannot vary with the machine or the day.
MontajeDelDictado montajeDe(const CasoVivo& c) {
  return MontajeDelDictado(c.vocabulario ? vocabularioDePrueba() : Vocabulario{}, Plantillas{}, Signos{c.signos},
                           plataforma::tiempo::Zona::utc(), [] { return plataforma::tiempo::Fecha{0}; });
}

TEST(MontajeDelDictadoEnVivo, GivesTheSameBytesForVariedDictations) {
  // The case with broken UTF-8 pins two behaviours: stray bytes inside the finished phrases pass
  // through unchanged, while the provisional phrase made of a lone \xC3 comes out as EF BF BD, the
  // replacement character U+FFFD.
  const std::vector<std::string> esperados{
      "",
      "Hola, qué tal",
      "",
      "",
      "Vivo en Cádiz.\n\nTrabajo en EE. UU.",
      "El Término7 es importante, pero la Término7 no ¿Vienes? Y luego",
      "Hola a todas.",
      "Las diez en punto punto de vista, está en coma fin",
      "ÁRBOL Ñandú SL über straße ÉL dijo",
      "Uno.",
      "hola coma adiós punto",
      "hola coma adiós punto termino 7 ios y cadiz y más",
      "Vivo en ca diz, sur ios estados unidos",
      "En la, Sur iOS y Cádiz ca-diz Cádiz. Cádiz Cádiz",
      "Versión 2.5 lista... Sí! ¿qué? Éxito con acento",
      "Línea uno\nLínea dos…: fin",
      "Hola 👨‍👩‍👧 familia 🇪🇸 bandera adiós 👋🏽",
      "Caf\xC3" " roto \xFF" " fin otra\xE2" "\x80" " m\xC3" "\xA1" "s \xEF" "\xBF" "\xBD" "",
      "Uno dos tres cuatro cinco seis",
      "«Cita», (nota) - y.",
      "; al principio,. ¡Hola!",
      "Cambia escribo por Digo",
      "Mañana reunión. Después llamar al cliente.",
      "Palabra 0 palabra 1 palabra 2 palabra 3 palabra 4",
      "Frase 0. Una frase 1. Otra 1 frase 2. Otra 2 frase 3. Otra 3 frase 4. Otra frase 5. Otra 5 frase"
      " 6. Una 6 frase 7. Otra 7 frase 8. Otra frase 9. Otra 9 frase 10. Otra 10",
      "Mañana cliente de el más ÑU Término7, y luego. Otra frase aquí. La en pero mañana cliente "
      "de Ácido reunión después la en pero también que y Ácido cita después más ÑU proyecto tam"
      "bién que y, y luego cliente de el más ÑU proyecto. En pero mañana cliente de el Término7 re"
      "unión después la en pero mañana que y Ácido reunión después la, y luego ÑU proyecto tambi"
      "én que y Ácido Término7. De el más ÑU proyecto también. Otra frase pero mañana cliente de"
      " el más después la en pero mañana cliente Término7, y luego y Ácido reunión después la en"
      " proyecto también que y Ácido reunión el más ÑU proyecto también que Término7. Otra frase"
      " aquí la en pero mañana cliente Ácido reunión después la en pero Término7. También que y "
      "Ácido cita después más ÑU proyecto también que y, y luego. Otra frase aquí cliente de el m"
      "ás ÑU proyecto Término7 en pero mañana cliente de el reunión después la en pero mañana qu"
      "e y Ácido reunión después la Término7, y ÑU proyecto también que y Ácido. Otra frase aquí de el más ÑU proyecto también después la en pero mañana cliente, y luego y Ácido reunión después la en proyecto también que y Ácido cita Término7. Otra frase aquí el más ÑU pro"
      "yecto también mañana cliente de el más ÑU, y luego la en pero mañana cliente de Término7 Ácido reunión después la en pero también que y Ácido reunión después. Otra frase aquí más ÑU proyecto también que y Término7, y luego. Cliente de el más ÑU proyecto en pero mañan"
      "a cliente de el reunión después la en pero mañana Término7 que y Ácido reunión después la"
      ", y luego. Otra frase aquí ÑU proyecto también que y Ácido de el más ÑU proyecto también "
      "Término7 pero mañana cliente de el más después la en pero mañana cliente, y luego y Ácido "
      "cita después la en Término7. Otra frase proyecto también que y Ácido reunión el más ÑU pr"
      "oyecto también que mañana cliente de el más ÑU Término7, y luego Ácido reunión después l"
      "a en pero. Otra frase aquí también que y Ácido reunión después Término7 más ÑU proyecto "
      "también que y, y cliente de el más ÑU proyecto en pero mañana cliente de el Término7. Reuni"
      "ón después la en pero mañana. Otra frase aquí que y Ácido cita después la, y luego ÑU pro"
      "yecto también que y Ácido Término7 de el más ÑU proyecto también pero mañana cliente de e"
      "l y ahora digo algo",
  };
  const std::vector<CasoVivo> casos = casosVivos();
  // Stops before the loop, which reads both lists with one index and would run past the shorter
  // one.
  ASSERT_EQ(casos.size(), esperados.size());
  for (std::size_t i = 0; i < casos.size(); ++i) {
    // The index counts from zero and is the only name a case has, so it is what leads from a
    // failure back to the pair of entries.
    SCOPED_TRACE("case " + std::to_string(i));
    const MontajeDelDictado montaje = montajeDe(casos[i]);
    EXPECT_EQ(montaje.enVivo(casos[i].finales, casos[i].provisional), esperados[i]);
    // Nothing carries from one call to the next.
    EXPECT_EQ(montaje.enVivo(casos[i].finales, casos[i].provisional), esperados[i]);
  }
}

// Needs no expected texts: it compares two routes to the same result, so every case serves here,
// including the generated ones. With an empty provisional phrase the live text must equal what the
// editor holds after the finished phrases.
TEST(MontajeDelDictadoEnVivo, FinalPhrasesAloneAreWhatMontarAssembles) {
  for (const CasoVivo& c : casosVivos()) {
    const MontajeDelDictado montaje = montajeDe(c);
    EXPECT_EQ(montaje.enVivo(c.finales, ""), montaje.editor(c.finales).texto());
  }
}

// A verb of changing said alone, or with too few words for a reading, is text: it once read
// before the start of the words.
TEST(MontajeDelDictadoEnVivo, AChangeVerbWithoutAReadingIsWritten) {
  // With the verb alone there is no "por" to split at, so the result is an empty list.
  EXPECT_TRUE(OrdenesDeEdicion::cambios({"cambia"}, {"cambia"}).empty());
  // Here there is a "por", but no word to look for before it and no replacement after it.
  EXPECT_TRUE(OrdenesDeEdicion::cambios({"cambia", "por"}, {"cambia", "por"}).empty());
  const MontajeDelDictado montaje(Vocabulario{}, Plantillas{}, Signos{true}, plataforma::tiempo::Zona::utc(),
                                  [] { return plataforma::tiempo::Fecha{0}; });
  // Both routes are covered: "cambia" arrives as a finished phrase and "sustituye" as the
  // provisional one. Each is written as a word and leaves "Hola" as it was.
  EXPECT_EQ(montaje.enVivo({"hola", "cambia"}, "sustituye"), "Hola cambia sustituye");
}

}  // namespace
