/*
 * Checks the title proposed for a note and when saving replaces the one it has. proponer takes the
 * first sentence with words in it, drops fillers from its start, keeps up to six words, drops
 * dangling words from the end and capitalises the first letter. alGuardar builds on that: a stored
 * title equal to the proposal for the stored text is taken as automatic and follows the new text,
 * while another title is kept.
 */
#include "SirelNucleo/Funciones/TituloSolo.h"

#include <gtest/gtest.h>

namespace {

using sirel::TituloSolo;

struct Caso {
  const char* nombre;
  const char* texto;
  // nullopt means the text gives no title at all, which is not the same as an empty title.
  std::optional<std::string> titulo;
};

TEST(TituloSolo, Proponer) {
  // The order of the steps shows in the results. In "Tengo que ir mañana para la reunión de
  // equipo" the cut to six leaves "Tengo que ir mañana para la", and only then do "la" and "para"
  // go. Fillers go before the cut, so they use up none of the six words. Neither step may empty
  // the title: "Vale" and "de" survive on their own. A full stop between two digits does not end
  // the sentence, but one after a digit at the end of the text does.
  const Caso casos[] = {
      {"empty", "", std::nullopt},
      {"only punctuation and spaces", "  ¡¿...?! , « » \n\t", std::nullopt},
      {"ellipses first", "… … …\nhola mundo", "Hola mundo"},
      {"fillers then a cut to six", "Bueno, pues mañana llevo el coche al taller grande.", "Mañana llevo el coche al taller"},
      {"a filler alone is the title", "Vale. Luego te llamo.", "Vale"},
      {"only fillers", "bueno pues", "Bueno pues"},
      {"fillers in any case, accents and commas", "OYE, Pués ,vale cena con Ana", "Cena con Ana"},
      {"two-word fillers", "A ver, o sea, qué pasa aquí", "Qué pasa aquí"},
      {"half of a two-word filler stays", "A casa pronto", "A casa pronto"},
      {"a filler after the first word stays", "Hoy bueno vamos", "Hoy bueno vamos"},
      {"dangling words after the cut", "Tengo que ir mañana para la reunión de equipo", "Tengo que ir mañana"},
      {"a dangling word with a comma", "Hablar con Ana y, luego", "Hablar con Ana y, luego"},
      {"a dangling word with a comma at the end", "Hablar con Ana y,", "Hablar con Ana"},
      {"dangling words at the end", "Llamar a Luis por la", "Llamar a Luis"},
      {"dangling compared folded", "Cena con Ana EN", "Cena con Ana"},
      {"a lone dangling word", "de", "De"},
      {"two dangling words keep the first", "de la", "De"},
      {"decimal point", "Compré 3.5 kilos. Luego más", "Compré 3.5 kilos"},
      {"full stop and a space", "Fin. 5 más", "Fin"},
      {"full stop and a letter", "Fin.Otra", "Fin"},
      {"full stop ending the text", "3.", "3"},
      {"colon", "Compra: pan, leche y huevos", "Compra"},
      {"semicolon", "uno; dos", "Uno"},
      {"question and exclamation", "¿Vienes? ¡Sí!", "Vienes"},
      {"quotes and brackets", "«Hola» dijo [ella] “ya” ‘ok’ 'no'", "Hola dijo ella ya ok no"},
      {"a bracket before a comma stays", "Dijo (hola),", "Dijo hola)"},
      {"a word of marks alone goes", "hola « » mundo", "Hola mundo"},
      {"commas at the ends go, inner ones stay", ", hola, mundo,", "Hola, mundo"},
      {"CRLF does not end the sentence", "hola\r\nmundo. Otra", "Hola mundo"},
      {"tabs and no-break spaces split words", "uno\tdos\u00A0tres", "Uno dos tres"},
      {"only the first letter changes case", "éSTA es la CASA", "ÉSTA es la CASA"},
      {"a capital can be longer", "ßtraße larga", "SStraße larga"},
      {"combining accent stays with its letter", "e\u0301l vino", "E\u0301l vino"},
      {"numbers are words", "2024 fue bueno", "2024 fue bueno"},
      {"six words exactly", "uno dos tres cuatro cinco seis siete", "Uno dos tres cuatro cinco seis"},
      {"fillers do not count toward six", "eh em mira uno dos tres cuatro cinco seis siete", "Uno dos tres cuatro cinco seis"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TituloSolo::proponer(c.texto), c.titulo) << c.nombre;
  }
}

TEST(TituloSolo, AlGuardar) {
  using Antes = TituloSolo::Antes;
  // New notes, and stored notes without a title, get the proposal.
  EXPECT_EQ(TituloSolo::alGuardar(std::nullopt, "hola mundo"), "Hola mundo");
  // Without a word in the text there is no proposal, so a new note stays untitled.
  EXPECT_EQ(TituloSolo::alGuardar(std::nullopt, " ... "), std::nullopt);
  EXPECT_EQ(TituloSolo::alGuardar(Antes{std::nullopt, "viejo"}, "nuevo texto"), "Nuevo texto");
  // An automatic title follows the text.
  EXPECT_EQ(TituloSolo::alGuardar(Antes{"Texto viejo", "texto viejo. Más"}, "otro texto"), "Otro texto");
  // The automatic title is dropped, not kept, when the new text proposes nothing.
  EXPECT_EQ(TituloSolo::alGuardar(Antes{"Texto viejo", "texto viejo"}, "..."), std::nullopt);
  // Canonically equivalent titles count as the proposal.
  EXPECT_EQ(TituloSolo::alGuardar(Antes{"Cafe\u0301 solo", "café solo"}, "té"), "Té");
  // A title changed by hand stays, whatever the new text.
  EXPECT_EQ(TituloSolo::alGuardar(Antes{"Mi lista", "pan y leche"}, "otra cosa"), "Mi lista");
  // The proposal is "Texto viejo"; a capital of difference is enough to count as a change by hand.
  EXPECT_EQ(TituloSolo::alGuardar(Antes{"Texto Viejo", "texto viejo"}, "otra cosa"), "Texto Viejo");
  // An empty title is still a title: it differs from the proposal "Texto", so it is kept, unlike
  // nullopt, which gets a new one.
  EXPECT_EQ(TituloSolo::alGuardar(Antes{"", "texto"}, "otra cosa"), "");
  // A stored text with no proposal keeps its title.
  EXPECT_EQ(TituloSolo::alGuardar(Antes{"Audio", "..."}, "hola"), "Audio");
}

}  // namespace
