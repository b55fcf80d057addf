/*
 * Checks how a podcast talk becomes a note, either as a summary followed by the transcript or as a
 * kept talk that can be stored with its turns and settings. Both take their text from
 * transcripcion(), which includes the partner's opening greeting. Their titles differ in source:
 * the summary's first non-empty line for one, the person's first question for the other.
 * sinPresentacion() and resumen() give the talk without its greeting and what followed the first
 * question.
 */
#include "SirelNucleo/Podcast/NotaDePodcast.h"

#include <gtest/gtest.h>

namespace {

using namespace sirel;
using plataforma::tiempo::Fecha;
using Quien = TurnoDePodcast::Quien;

TurnoDePodcast persona(std::string texto) { return TurnoDePodcast(Quien::persona, std::move(texto)); }
TurnoDePodcast ia(std::string texto) { return TurnoDePodcast(Quien::ia, std::move(texto)); }

// The first turn is the partner's greeting, and the tests depend on it: some expect it kept and
// others expect it dropped.
const std::vector<TurnoDePodcast> kCharla{ia("Hola, ¿qué necesitas?"), persona("¿Qué tal Lisboa?"), ia("Preciosa."),
                                          persona("¿Y en marzo?")};

TEST(NotaDePodcast, TranscriptMarksWhoSpokeAndKeepsTextsAsTheyAre) {
  EXPECT_EQ(NotaDePodcast::transcripcion(kCharla),
            "\u00B7 Hola, ¿qué necesitas?\n\u2014 ¿Qué tal Lisboa?\n\u00B7 Preciosa.\n\u2014 ¿Y en marzo?");
  // Texts are not trimmed or escaped, and an inner line feed stays. An empty turn still gets its
  // mark and a space, and no line feed ends the transcript.
  EXPECT_EQ(NotaDePodcast::transcripcion({persona("  <a>\n b "), ia("")}), "\u2014   <a>\n b \n\u00B7 ");
  EXPECT_EQ(NotaDePodcast::transcripcion({}), "");
}

TEST(NotaDePodcast, TitleFromTheFirstNonEmptyLine) {
  // Empty lines at the start are skipped, then one line is chosen and stripped of #, * and blanks
  // at both ends, so " **#  Plan *#\t" gives "Plan". If nothing remains there is no title, and
  // later lines are not tried. CR LF counts as one character that is not a line feed, so the text
  // after it joins the title.
  struct Caso {
    const char* que;
    std::string texto;
    std::optional<std::string> titulo;
  } casos[] = {
      {"heading after two empty lines", "\n\n# Viaje a Lisboa\n- hotel", "Viaje a Lisboa"},
      {"marks and spaces at both ends", " **#  Plan *#\t\nresto", "Plan"},
      {"inner marks stay", "# C# y *puntos*", "C# y *puntos"},
      {"only marks: no title, later lines ignored", "# ##  \nTítulo de verdad", std::nullopt},
      {"blank first line is not skipped", "   \nTítulo", std::nullopt},
      {"nothing", "", std::nullopt},
      {"only line feeds", "\n\n\n", std::nullopt},
      {"CRLF does not end the line", "# Uno\r\nDos", "Uno\r\nDos"},
      {"a no-break space is trimmed", "#\u00A0Hola\u00A0", "Hola"},
      {"200 characters cut to 80", std::string(200, 'x'), std::string(80, 'x')},
  };
  for (const auto& c : casos) EXPECT_EQ(NotaDePodcast::titulo(c.texto), c.titulo) << c.que;

  std::string acentos;
  for (int i = 0; i < 85; ++i) acentos += "e\u0301";  // one character of two code points each
  std::string ochenta;
  for (int i = 0; i < 80; ++i) ochenta += "e\u0301";
  // The cut counts visible characters, so 80 letters keep their accents, 160 code points in all.
  // Counting code points would stop after 40 letters.
  EXPECT_EQ(NotaDePodcast::titulo(acentos), ochenta);
}

TEST(NotaDePodcast, SummaryNote) {
  const Fecha fecha{800'000'000};
  const Nota n = NotaDePodcast::nota("# Lisboa\n- ir en marzo", kCharla, fecha);
  EXPECT_EQ(n.texto, "# Lisboa\n- ir en marzo\n\n" + NotaDePodcast::transcripcion(kCharla));
  EXPECT_EQ(n.origen, Nota::Origen::conversacion);
  EXPECT_EQ(n.titulo, "Lisboa");
  EXPECT_EQ(n.fecha, fecha);
  EXPECT_FALSE(n.charla);
  EXPECT_FALSE(n.mejorado);
  EXPECT_FALSE(n.audio);
  // The caller gives no id for a summary note, so each call must make a new one.
  EXPECT_NE(n.id, NotaDePodcast::nota("x", {}, fecha).id);

  const Nota vacia = NotaDePodcast::nota("Resumen", {}, fecha);
  // The blank line after the summary is written even when there is no transcript to follow it.
  EXPECT_EQ(vacia.texto, "Resumen\n\n");
}

TEST(NotaDePodcast, KeptTalkNote) {
  const auto id = plataforma::base::Uuid::nuevo();
  const AjusteDeCharla ajuste(LargoDeRespuesta::rapida, "sé breve");
  const Nota n = NotaDePodcast::charla(kCharla, ajuste, id, Fecha{5});
  // Here the id comes from the caller and must be kept, unlike in the summary note.
  EXPECT_EQ(n.id, id);
  EXPECT_EQ(n.fecha, Fecha{5});
  EXPECT_EQ(n.texto, NotaDePodcast::transcripcion(kCharla));
  EXPECT_EQ(n.origen, Nota::Origen::aparato);
  EXPECT_EQ(n.titulo, "¿Qué tal Lisboa?");  // the greeting is not the title
  // The whole talk is stored, greeting included. CharlaGuardada ignores turn ids when comparing,
  // so this line says nothing about them.
  EXPECT_EQ(n.charla, (CharlaGuardada{kCharla, ajuste}));
  EXPECT_FALSE(n.mejorado);
  EXPECT_FALSE(n.turnos);

  struct Caso {
    const char* que;
    // Only the person's first turn can give the title: if it is empty, the next question is not
    // tried. The cut does not trim, so a space and 100 letters become the space and 79 letters.
    std::vector<TurnoDePodcast> turnos;
    std::optional<std::string> titulo;
  } casos[] = {
      {"only the greeting", {ia("Hola")}, std::nullopt},
      {"no turns", {}, std::nullopt},
      {"an empty first question", {persona(""), persona("Luego")}, std::nullopt},
      {"cut to 80, not trimmed", {persona(" " + std::string(100, 'q'))}, " " + std::string(79, 'q')},
  };
  for (const auto& c : casos) EXPECT_EQ(NotaDePodcast::charla(c.turnos, ajuste, id, Fecha{5}).titulo, c.titulo) << c.que;
}

TEST(NotaDePodcast, WithoutTheGreetingAndWhatFollowed) {
  EXPECT_EQ(NotaDePodcast::sinPresentacion(kCharla),
            (std::vector<TurnoDePodcast>{kCharla[1], kCharla[2], kCharla[3]}));
  // The first question is left out as well, and the remaining turns are joined with a middle dot.
  EXPECT_EQ(NotaDePodcast::resumen(kCharla), "Preciosa. \u00B7 ¿Y en marzo?");

  // If the person never spoke, all of the partner's turns count as presentation, not just the
  // first.
  const std::vector<TurnoDePodcast> soloIA{ia("Hola"), ia("¿Sigues ahí?")};
  EXPECT_TRUE(NotaDePodcast::sinPresentacion(soloIA).empty());
  EXPECT_EQ(NotaDePodcast::resumen(soloIA), "");
  EXPECT_EQ(NotaDePodcast::resumen({ia("Hola"), persona("Una pregunta")}), "");
  // The person's own later turns and an empty text count like any other.
  EXPECT_EQ(NotaDePodcast::resumen({persona("a"), persona("b"), ia(""), persona("c")}), "b \u00B7  \u00B7 c");
}

}  // namespace
