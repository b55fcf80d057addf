/*
 * Checks the whole path of a dictation: phrases pass through vocabulary, punctuation and the voice
 * editor, and the assembled text may come with a spoken template or a reminder. Live text and
 * timed segments are shorter paths, and the tests show what each leaves out. A fixture supplies a
 * fixed clock and counts its readings, so the tests can also tell when the time was consulted. The
 * subtitle helper that keeps the tail of a text is tested at the end.
 */
#include "SirelNucleo/Texto/MontajeDelDictado.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using namespace sirel;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;

// Wednesday 5 March 2025, 12:00 in Madrid.
const Fecha kAhora = Fecha::desdeUnix(1741172400.0);

// The counter is shared between this fixture and the clocks of the assemblers it makes, so a test
// can read it after the calls. It adds up over all of them, which is why a test that checks it
// creates its own fixture.
struct Montaje {
  std::shared_ptr<std::atomic<int>> lecturas = std::make_shared<std::atomic<int>>(0);

  MontajeDelDictado con(bool signos, Vocabulario vocabulario = {}) const {
    // A local copy lets the clock capture the shared pointer itself instead of this, so the
    // counter outlives the fixture if an assembler does.
    auto cuenta = lecturas;
    return MontajeDelDictado(std::move(vocabulario), Plantillas{}, Signos{signos}, *Zona::conId("Europe/Madrid"),
                             [cuenta] {
                               ++*cuenta;
                               return kAhora;
                             });
  }
};

// The written form ends in a full stop, which the sentence step takes for the end of a sentence:
// "estados unidos y trabajo" becomes "EE. UU. Y trabajo".
Vocabulario eeuu() {
  Vocabulario v;
  v.poner("EE. UU.", {"estados unidos"});
  return v;
}

// Pads the given opening with " palabra" until it has n words. The 8 words used below get 22 more
// to reach 30; an opening that already has n words or more is returned unchanged.
std::string palabras(int n, std::string_view delante) {
  std::string texto(delante);
  for (int i = static_cast<int>(Palabras::trocear(delante).size()); i < n; ++i) texto += " palabra";
  return texto;
}

TEST(MontajeDelDictado, AssemblesPhrasesThroughVocabularySentencesAndTheEditor) {
  const struct {
    bool signos;
    bool conVocabulario;
    std::vector<std::string> frases;
    std::string texto;
  } casos[] = {
      {true, false, {"hola", "borra la última palabra"}, ""},
      {true, false, {"hola", "borra la última palabra", "deshaz"}, "Hola"},
      {false, false, {"hola", "borra la última palabra", "deshaz"}, "hola"},  // no capitals without punctuation
      {true, false, {"Hola a todos. Borra la última palabra."}, "Hola a"},
      {true, true, {"vivo en estados unidos y trabajo"}, "Vivo en EE. UU. Y trabajo"},
      {true, false, {}, ""},
      {true, false, {"   ", "\t"}, ""},
  };
  const Montaje m;
  for (const auto& c : casos) {
    // The check for an empty list is needed because front() on an empty vector is undefined.
    SCOPED_TRACE(c.frases.empty() ? "(none)" : c.frases.front());
    const auto montaje = m.con(c.signos, c.conVocabulario ? eeuu() : Vocabulario{});
    const DictadoMontado montado = montaje.montar(c.frases);
    EXPECT_EQ(montado.texto, c.texto);
    EXPECT_EQ(montado.plantilla, std::nullopt);
    EXPECT_EQ(montaje.editor(c.frases).texto(), c.texto);
  }
}

// Pins both limits of a short dictation: 30 words still count and 31 do not, 2 sentences still
// count and 3 do not. Every dictation here names a reminder, so its absence can only come from the
// length.
TEST(MontajeDelDictado, AShortDictationIsAskedForAReminderAndALongOneIsNot) {
  const Montaje m;
  const auto montaje = m.con(true);
  const std::string treinta = palabras(30, "recuérdame mañana a las diez llamar a Juan");
  ASSERT_EQ(Palabras::trocear(treinta).size(), 30u);
  const struct {
    std::string dicho;
    bool corto;
  } casos[] = {
      {treinta, true},
      {treinta + " palabra", false},                                     // 31 words
      {"Recuérdame mañana llamar a Juan. Uno. Dos.", false},             // 3 sentences
      {"Recuérdame mañana llamar a Juan. Uno.", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dicho);
    const DictadoMontado montado = montaje.montar({c.dicho});
    // The length is judged on the assembled text, after commands and punctuation, and not on the
    // phrase as dictated.
    EXPECT_EQ(MontajeDelDictado::esCorto(montado.texto), c.corto);
    EXPECT_EQ(montado.aviso.has_value(), c.corto);
    if (montado.aviso) {
      EXPECT_EQ(montado.aviso->tipo, Aviso::Tipo::recordatorio);
      EXPECT_TRUE(montado.aviso->fecha.has_value());
    }
  }
  EXPECT_TRUE(MontajeDelDictado::esCorto(""));
}

TEST(MontajeDelDictado, ASpokenTemplateWinsAndIsDatedWithOneReadingOfTheClock) {
  const Montaje m;
  const auto montaje = m.con(true);
  const DictadoMontado montado = montaje.montar({"modo acta mañana a las diez reunión con Marta"});
  // The template and its date share a single reading; a second one could fall on the other side of
  // midnight and give another day.
  EXPECT_EQ(*m.lecturas, 1);
  ASSERT_TRUE(montado.plantilla.has_value());
  EXPECT_EQ(montado.plantilla->plantilla.nombre, "acta");
  EXPECT_EQ(montado.texto, montado.plantilla->texto);
  // The date is the day of the clock, 5 March, although the phrase says "mañana".
  EXPECT_NE(montado.texto.find("05/03/2025"), std::string::npos) << montado.texto;
  EXPECT_EQ(montado.aviso, std::nullopt);  // short, and names an appointment: still none
}

TEST(MontajeDelDictado, LiveTextCarriesOutTheProvisionalPhraseWhole) {
  const Montaje m;
  const auto montaje = m.con(true, eeuu());
  const struct {
    std::vector<std::string> finales;
    std::string provisional;
    std::string vivo;
  } casos[] = {
      {{"hola"}, "  ", "Hola"},
      {{"hola"}, "borra la última palabra", ""},
      {{"hola"}, "estados unidos", "Hola EE. UU."},
      {{}, "", ""},
  };
  // A blank provisional phrase leaves the finished text alone, while a command is carried out at
  // once: "borra la última palabra" empties "Hola".
  for (const auto& c : casos) EXPECT_EQ(montaje.enVivo(c.finales, c.provisional), c.vivo) << c.provisional;
  EXPECT_EQ(*m.lecturas, 0);  // neither template nor reminder is looked for
}

// Segments do not go through the editor, so a spoken command stays as text. Each is punctuated on
// its own and starts with a capital, and a blank one keeps its place and times with an empty text.
TEST(MontajeDelDictado, SegmentsKeepTheirTimesAndGetVocabularyAndPunctuationOnly) {
  const Montaje m;
  const std::vector<Segmento> dados{{0, 1.5, "hola coma qué tal"}, {1.5, 3, "borra la última palabra"},
                                    {3, 4, "   "}, {4, 5, "en estados unidos"}};
  EXPECT_EQ(m.con(true, eeuu()).segmentos(dados),
            (std::vector<Segmento>{{0, 1.5, "Hola, qué tal"}, {1.5, 3, "Borra la última palabra"}, {3, 4, ""},
                                   {4, 5, "En EE. UU."}}));
  EXPECT_EQ(m.con(false).segmentos(dados),
            (std::vector<Segmento>{{0, 1.5, "hola coma qué tal"}, {1.5, 3, "borra la última palabra"}, {3, 4, ""},
                                   {4, 5, "en estados unidos"}}));
}

// The limit yields to the last word, which is returned even when it does not fit: "feliz" has 5
// characters and is still the answer for 3 or for -1. "mundo feliz" needs exactly 11, so 10 drops
// "mundo".
TEST(Subtitulos, TheTailThatFitsStartsAWord) {
  const struct {
    std::string texto;
    std::int64_t maximo;
    std::string cola;
  } casos[] = {
      {"hola mundo feliz", 11, "mundo feliz"},
      {"hola mundo feliz", 10, "feliz"},
      {"hola mundo feliz", 3, "feliz"},  // the last word alone
      {"hola mundo feliz", 16, "hola mundo feliz"},
      {"  hola mundo feliz\n", 100, "hola mundo feliz"},
      {"hola mundo feliz", -1, "feliz"},
      {"", 0, ""},
      {" \n ", 0, ""},
      {"canción e\u0301xito", 6, "e\u0301xito"},  // characters, not bytes
      {"uno\ndos", 3, "dos"},
  };
  for (const auto& c : casos) EXPECT_EQ(Subtitulos::cola(c.texto, c.maximo), c.cola) << c.texto << " " << c.maximo;
  // Offsets of the first byte of each word; a run of spaces gives a single start, so "bc" after
  // two spaces is found at 4.
  EXPECT_EQ(Subtitulos::comienzosDePalabra(" a  bc d"), (std::vector<std::size_t>{1, 4, 7}));
}

}  // namespace
