/*
 * Checks a conversation between two people with a language each, from noting what is said to
 * showing, storing and timing it. apuntar adds a turn and returns its id, and that id is what
 * ponerTraduccion and the timeline stretches later use to find it. A turn stores its direction
 * when noted, so swapping the languages affects later turns and those stored without a full
 * direction. The remaining tests cover the JSON form, the useful stretches and segments of the
 * timeline, and when a Nota counts as a recording.
 */
#include "SirelNucleo/Idiomas/Conversacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/Nota.h"
#include "soporte/Soporte.h"

namespace sirel {
namespace {

using plataforma::base::Uuid;
using plataforma::json::ErrorJSON;
using plataforma::json::Fechas;
using plataforma::tiempo::Fecha;
using Lado = Conversacion::Lado;

const Idioma& ingles() { return Idiomas::ingles(); }
const Idioma& espanol() { return Idiomas::espanol(); }

TEST(Conversacion, NotesTrimmedUtterancesAndIgnoresBlankOnes) {
  Conversacion c(espanol(), ingles());
  // Blank speech gives no id and adds no turn, so callers must check the result before using it.
  EXPECT_EQ(c.apuntar(" \n\t \r\n", Lado::yo), std::nullopt);
  EXPECT_TRUE(c.turnos().empty());

  // A fixed date lets the test compare t.fecha exactly.
  const Fecha ahora{800'000'000};
  const auto id = c.apuntar("  hola \n", Lado::yo, ahora);
  ASSERT_TRUE(id);
  ASSERT_EQ(c.turnos().size(), 1u);
  const Conversacion::Turno& t = c.turnos()[0];
  EXPECT_EQ(t.id, *id);
  EXPECT_EQ(t.original, "hola");
  EXPECT_EQ(t.fecha, ahora);
  EXPECT_EQ(t.traducido, std::nullopt);
  EXPECT_EQ(t.lado, Lado::yo);
  // A new turn gets its own id. This call comes after the last use of t, because adding to a list
  // can move its elements.
  EXPECT_NE(c.apuntar("otra", Lado::yo), id);
}

TEST(Conversacion, AnUtteranceKeepsTheDirectionItWasNotedWith) {
  Conversacion c(espanol(), ingles());
  c.apuntar("hello", Lado::otro);
  // A copy, not a reference, so that the state before the swap is there to compare with
  // afterwards.
  const Conversacion::Turno noted = c.turnos()[0];
  EXPECT_EQ(noted.desde, ingles());
  EXPECT_EQ(noted.hacia, espanol());

  c.intercambiar();
  EXPECT_EQ(c.mio, ingles());
  EXPECT_EQ(c.suyo, espanol());
  EXPECT_EQ(c.turnos()[0], noted);
  // Asked about a turn, sentido answers with the stored direction, still English to Spanish. Asked
  // about a side, as on the next line, it uses the current languages, which are now the other way
  // round.
  EXPECT_EQ(c.sentido(c.turnos()[0]), (Conversacion::Sentido{ingles(), espanol()}));
  EXPECT_EQ(c.sentido(Lado::otro), (Conversacion::Sentido{espanol(), ingles()}));
}

TEST(Conversacion, AnUtteranceWithoutBothLanguagesFollowsItsSide) {
  Conversacion c(espanol(), ingles());
  const Conversacion::Turno sinNada{Uuid::nuevo(), Lado::otro, Fecha{}, "x", std::nullopt, std::nullopt, std::nullopt};
  Conversacion::Turno soloDesde = sinNada;
  // German is neither language of the conversation, so it would show up in the result if half a
  // direction were used. Both desde and hacia must be present; otherwise the two are taken from
  // the side.
  soloDesde.desde = *Idiomas::con("de-DE");
  Conversacion::Turno soloHacia = sinNada;
  soloHacia.hacia = *Idiomas::con("de-DE");
  for (const auto& t : {sinNada, soloDesde, soloHacia}) {
    // intercambiar changes the conversation, so each turn gets a fresh copy. With a shared one,
    // the second turn would start with the languages already swapped.
    Conversacion copia = c;
    EXPECT_EQ(copia.sentido(t), (Conversacion::Sentido{ingles(), espanol()}));
    copia.intercambiar();
    EXPECT_EQ(copia.sentido(t), (Conversacion::Sentido{espanol(), ingles()}));
  }
}

TEST(Conversacion, TranslationsGoToTheirUtteranceAndTheLastOneWins) {
  Conversacion c(espanol(), ingles());
  const auto a = *c.apuntar("uno", Lado::yo);
  const auto b = *c.apuntar("two", Lado::otro);
  const Conversacion antes = c;
  // An id that belongs to no turn is ignored: nothing is added and nothing is thrown.
  c.ponerTraduccion("nada", Uuid::nuevo());
  EXPECT_EQ(c, antes);

  // Translations are stored exactly as given, spaces included, whereas apuntar trims the original.
  c.ponerTraduccion(" one ", a);
  c.ponerTraduccion("dos", b);
  // The empty text replaces "dos" and counts as a translation, which is different from having none
  // (nullopt).
  c.ponerTraduccion("", b);
  EXPECT_EQ(c.turnos()[0].traducido, " one ");
  EXPECT_EQ(c.turnos()[1].traducido, "");
}

TEST(Conversacion, EachSideReadsItsOwnWordsAsSaidAndTheOthersTranslated) {
  Conversacion c(espanol(), ingles());
  const auto a = *c.apuntar("hola", Lado::yo);
  c.apuntar("hi", Lado::otro);
  c.ponerTraduccion("hello", a);

  const auto paraMi = c.lineas(Lado::yo);
  ASSERT_EQ(paraMi.size(), 2u);
  EXPECT_EQ(paraMi[0].texto, "hola");
  EXPECT_TRUE(paraMi[0].esSuyo);
  // The other side's turn has no translation yet, so an ellipsis holds its place. The line is not
  // left out, and both readers get the same number of lines.
  EXPECT_EQ(paraMi[1].texto, "\u2026");
  EXPECT_FALSE(paraMi[1].esSuyo);
  EXPECT_EQ(paraMi[1].turno, c.turnos()[1]);

  const auto paraElOtro = c.lineas(Lado::otro);
  EXPECT_EQ(paraElOtro[0].texto, "hello");
  EXPECT_FALSE(paraElOtro[0].esSuyo);
  EXPECT_EQ(paraElOtro[1].texto, "hi");
  EXPECT_TRUE(paraElOtro[1].esSuyo);
}

TEST(Conversacion, TranscriptNamesTheLanguagesOfEachBlock) {
  Conversacion c(espanol(), ingles());
  EXPECT_EQ(c.transcripcion(), "");
  const auto a = *c.apuntar("hola", Lado::yo);
  // Without a translation the block is a single line.
  EXPECT_EQ(c.transcripcion(), "[Español] hola");
  c.ponerTraduccion("hello", a);
  const auto b = *c.apuntar("fine", Lado::otro);
  c.ponerTraduccion("", b);
  c.apuntar("adiós", Lado::yo);
  c.intercambiar();  // noted directions stay
  // Blocks are separated by a blank line. The second has an empty translation and still gets its
  // "[Español] " line, with the space after the bracket, while the third has none and stops after
  // the original.
  EXPECT_EQ(c.transcripcion(),
            "[Español] hola\n[Inglés] hello\n\n[Inglés] fine\n[Español] \n\n[Español] adiós");
}

TEST(Conversacion, EmptyingKeepsTheLanguages) {
  Conversacion c(espanol(), ingles());
  c.apuntar("hola", Lado::yo);
  c.vaciar();
  EXPECT_TRUE(c.turnos().empty());
  EXPECT_EQ(c.mio, espanol());
  EXPECT_EQ(c.suyo, ingles());
}

TEST(Conversacion, JsonRoundTripsInBothDateForms) {
  Conversacion c(espanol(), *Idiomas::con("pt-BR"));
  // The dates are whole seconds, so neither date form has a fraction to lose. The second turn
  // stays untranslated to take an absent value through the round trip as well.
  const auto a = *c.apuntar("hola", Lado::yo, Fecha{786'000'000});
  c.ponerTraduccion("olá", a);
  c.apuntar("tudo bem?", Lado::otro, Fecha{786'000'060});
  // Text must be decoded with the same date form it was encoded with.
  for (const Fechas fechas : {Fechas::segundosDesde2001, Fechas::iso8601}) {
    const std::string texto = plataforma::json::codificar(c, fechas);
    EXPECT_EQ(plataforma::json::decodificar<Conversacion>(texto, fechas), c) << texto;
  }
  // With no date form given, dates are written as plain seconds, the same number that Fecha was
  // built from.
  const auto j = plataforma::json::analizar(plataforma::json::codificar(c));
  EXPECT_EQ(j["turnos"][0]["lado"], "yo");
  EXPECT_EQ(j["turnos"][0]["fecha"], 786'000'000);
  EXPECT_EQ(j["turnos"][0]["desde"]["codigo"], "es-ES");
  // A missing translation leaves its key out instead of writing null.
  EXPECT_FALSE(j["turnos"][1].contains("traducido"));
  EXPECT_EQ(std::hash<Conversacion>{}(c), std::hash<Conversacion>{}(plataforma::json::decodificar<Conversacion>(
                                                                       plataforma::json::codificar(c))));
}

TEST(Conversacion, JsonReadsOptionalsAsAbsentAndRefusesWhatIsMissingOrUnknown) {
  const std::string idiomas = R"("mio":{"codigo":"es-ES","nombre":"Español"},"suyo":{"codigo":"en-US","nombre":"Inglés"})";
  // This turn lacks desde, hacia and traducido, and all three may be absent. Its direction then
  // comes from the side: otro speaks suyo.
  const auto leida = plataforma::json::decodificar<Conversacion>(
      "{" + idiomas + R"(,"turnos":[{"id":"6f1c0b8e-0a6b-4c6e-9d0e-2b3c4d5e6f70","lado":"otro","fecha":3,"original":"hi"}]})");
  ASSERT_EQ(leida.turnos().size(), 1u);
  EXPECT_EQ(leida.turnos()[0].desde, std::nullopt);
  EXPECT_EQ(leida.turnos()[0].traducido, std::nullopt);
  EXPECT_EQ(leida.sentido(leida.turnos()[0]).desde, leida.suyo);

  // In order: no turns list, no second language, an unknown side, a turn without its original, and
  // a date given as text where the default form expects a number. A value of the right type but
  // unknown, such as "ella", is valorNoValido; one of the wrong type is tipoEquivocado.
  const struct {
    std::string json;
    ErrorJSON caso;
  } casos[] = {
      {"{" + idiomas + "}", ErrorJSON::faltaClave},
      {R"({"mio":{"codigo":"es-ES","nombre":"Español"},"turnos":[]})", ErrorJSON::faltaClave},
      {"{" + idiomas + R"(,"turnos":[{"id":"6f1c0b8e-0a6b-4c6e-9d0e-2b3c4d5e6f70","lado":"ella","fecha":3,"original":"hi"}]})",
       ErrorJSON::valorNoValido},
      {"{" + idiomas + R"(,"turnos":[{"id":"6f1c0b8e-0a6b-4c6e-9d0e-2b3c4d5e6f70","lado":"yo","fecha":3}]})",
       ErrorJSON::faltaClave},
      {"{" + idiomas + R"(,"turnos":[{"id":"6f1c0b8e-0a6b-4c6e-9d0e-2b3c4d5e6f70","lado":"yo","fecha":"x","original":"a"}]})",
       ErrorJSON::tipoEquivocado},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.json);
    EXPECT_FALLO(plataforma::json::decodificar<Conversacion>(caso.json), caso.caso);
  }
}

// --- the timeline ---

TEST(TramoDeCharla, OnlyStretchesWithLengthAndUtterancesAreUseful) {
  const Uuid id = Uuid::nuevo();
  // Only a length above zero counts. NaN fails that comparison too, but a test written as "drop if
  // zero or less" would let it through and spoil the later sums of times. The stretch without ids
  // goes even though it lasts 5, and a repeated id is no reason to drop one.
  const std::vector<TramoDeCharla> tramos = {{{id}, 2},  {{id}, 0},  {{id}, -1},
                                             {{id}, std::numeric_limits<double>::quiet_NaN()},
                                             {{}, 5},    {{id, id}, 0.5}};
  EXPECT_EQ(TramoDeCharla::utiles(tramos), (std::vector<TramoDeCharla>{{{id}, 2}, {{id, id}, 0.5}}));
  const TramoDeCharla t{{id}, 2.5};
  EXPECT_EQ(plataforma::json::decodificar<TramoDeCharla>(plataforma::json::codificar(t)), t);
  EXPECT_FALLO(plataforma::json::decodificar<TramoDeCharla>(R"({"turnos":[]})"), ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<TramoDeCharla>(R"({"turnos":["x"],"duracion":1})"),
               ErrorJSON::valorNoValido);
}

// A conversation of five turns that covers the translation states: A and D translated, B and C not
// yet, E translated as an empty text. GoogleTest builds the fixture anew for each test, so changes
// do not carry over.
class LineaDeTiempo : public ::testing::Test {
 protected:
  LineaDeTiempo() : c(espanol(), ingles()) {
    a = *c.apuntar("A", Lado::yo);
    b = *c.apuntar("B", Lado::otro);
    cc = *c.apuntar("C", Lado::yo);
    d = *c.apuntar("D", Lado::otro);
    e = *c.apuntar("E", Lado::yo);
    c.ponerTraduccion("a", a);
    c.ponerTraduccion("d", d);
    c.ponerTraduccion("", e);
  }
  Conversacion c;
  Uuid a, b, cc, d, e;
};

TEST_F(LineaDeTiempo, StretchesAreLaidEndToEndWithTheirUtterancesTexts) {
  // The first stretch fills 0 to 4 with A, its translation and the untranslated B. The one of
  // length 0 gives no segment and no time, so D starts at 4 and ends at 7.
  EXPECT_EQ(c.segmentos({{{a, b}, 4}, {{cc}, 0}, {{d}, 3}}),
            (std::vector<Segmento>{{0, 4, "A\na\nB"}, {4, 7, "D\nd"}}));
  // ids of no utterance give nothing but the stretch still takes its time; one without ids
  // takes none
  EXPECT_EQ(c.segmentos({{{Uuid::nuevo()}, 2}, {{}, 5}, {{e}, 5}}), (std::vector<Segmento>{{2, 7, "E\n"}}));
  // Text follows the ids as listed: a repeated id repeats its text, and an unknown one between
  // them leaves no empty line.
  EXPECT_EQ(c.segmentos({{{b, Uuid::nuevo(), b}, 1}}), (std::vector<Segmento>{{0, 1, "B\nB"}}));
  EXPECT_TRUE(c.segmentos({}).empty());
}

TEST_F(LineaDeTiempo, AStretchWithNoTextLeavesAGap) {
  // an utterance whose original is empty and which has no translation
  auto j = plataforma::json::analizar(plataforma::json::codificar(c));
  // Edited through JSON because apuntar refuses blank text, so such a turn can come only from
  // stored data.
  j["turnos"][0]["original"] = "";
  j["turnos"][0].erase("traducido");
  const auto leida = plataforma::json::decodificar<Conversacion>(plataforma::json::texto(j));
  // The first stretch has no text and yields no segment, yet its second still passes, so B starts
  // at 1 and not at 0.
  EXPECT_EQ(leida.segmentos({{{a}, 1}, {{b}, 1}}), (std::vector<Segmento>{{1, 2, "B"}}));
}

TEST_F(LineaDeTiempo, UtterancesFromAPosition) {
  EXPECT_EQ(c.turnosDesde(0), (std::vector<Uuid>{a, b, cc, d, e}));
  // A negative position counts as the start, and one at or past the end gives an empty list, so
  // callers need no range check.
  EXPECT_EQ(c.turnosDesde(-3), (std::vector<Uuid>{a, b, cc, d, e}));
  EXPECT_EQ(c.turnosDesde(3), (std::vector<Uuid>{d, e}));
  EXPECT_TRUE(c.turnosDesde(5).empty());
  EXPECT_TRUE(c.turnosDesde(50).empty());
}

TEST(Nota, IsARecordingWithAnAudioFileOrWhenItIsAConversation) {
  Nota nota(Uuid::nuevo(), Fecha{}, "texto", {}, {}, {}, {}, Nota::Origen::aparato, {});
  EXPECT_FALSE(nota.esGrabacion());
  nota.origen = Nota::Origen::conversacion;
  EXPECT_TRUE(nota.esGrabacion());
  // With an origin other than conversacion, the result now depends on audio alone, and having a
  // value there is enough.
  nota.origen = Nota::Origen::lectura;
  nota.audio = "";
  EXPECT_TRUE(nota.esGrabacion());
}

}  // namespace
}  // namespace sirel
