/*
 * Checks how recognised speech is gathered into pieces: final phrases pile up until there are
 * enough words or the speaker has been quiet long enough, and provisional ones only mark that
 * somebody is talking. Times are passed in by the caller, so the tests never wait. The last test
 * covers which audio outputs count as earphones.
 */
#include "SirelNucleo/Funciones/Simultanea/PausaNatural.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SirelNucleo/Funciones/Simultanea/EscuchaSimultanea.h"

namespace {

using plataforma::tiempo::Fecha;
using sirel::PausaNatural;

const Fecha t0{0};
Fecha en(double s) { return t0.mas(s); }

TEST(PausaNatural, AFinalPhraseCompletesThePieceOnceTheWordsAreEnough) {
  // The first argument is the quiet needed in seconds, the second the number of words.
  PausaNatural p(1.2, 12);
  // Five words are below 12, so the phrase is kept; the next eight bring it to 13, and both come
  // out trimmed and joined by one space.
  EXPECT_EQ(p.definitiva(" uno dos tres cuatro cinco\n", t0), std::nullopt);
  EXPECT_EQ(p.definitiva("seis siete ocho nueve diez once doce trece", en(1)),
            "uno dos tres cuatro cinco seis siete ocho nueve diez once doce trece");
  EXPECT_EQ(p, PausaNatural(1.2, 12));  // as new afterwards

  PausaNatural enSeguida(1.2, 0);
  EXPECT_EQ(enSeguida.definitiva("hola", t0), "hola");
  EXPECT_EQ(enSeguida.definitiva("  ", t0), std::nullopt);

  PausaNatural tres(9, 3);  // words are runs of letters or digits
  // Three words against a limit of 3: reaching it is enough.
  EXPECT_EQ(tres.definitiva("¿Qué tal? Bien.", t0), "¿Qué tal? Bien.");
}

TEST(PausaNatural, QuietCompletesThePieceOnlyWhileNoPhraseIsInProgress) {
  PausaNatural p(1.2, 100);
  p.definitiva("hola", t0);
  EXPECT_EQ(p.cortarSiCalla(en(1.1)), std::nullopt);
  // The limit itself counts as quiet: 1.1 seconds is too short, 1.2 is not.
  EXPECT_EQ(p.cortarSiCalla(en(1.2)), "hola");
  EXPECT_EQ(p.cortarSiCalla(en(9)), std::nullopt);

  p.definitiva("uno", t0);
  p.provisional("dos", en(0.5));
  EXPECT_EQ(p.cortarSiCalla(en(60)), std::nullopt);  // the speaker is mid-phrase
  p.definitiva("", en(61));  // a blank final clears the mark, keeps the phrase and the last voice
  // The last voice is still the provisional at 0.5, so 60.5 seconds have passed and the piece is
  // cut at once.
  EXPECT_EQ(p.cortarSiCalla(en(61)), "uno");

  p.definitiva("tres", t0);
  p.provisional("cuatro", en(1));
  p.provisional(" ", en(2));  // an empty provisional clears the mark; the last voice stays at 1
  // Counted from the last voice at 1, this is 1.1 seconds of quiet; the next call has 1.5.
  EXPECT_EQ(p.cortarSiCalla(en(2.1)), std::nullopt);
  EXPECT_EQ(p.cortarSiCalla(en(2.5)), "tres");
}

TEST(PausaNatural, QuietWithNothingPendingClearsTheLastVoice) {
  PausaNatural p(1, 100);
  p.provisional("eh", t0);
  p.provisional("", en(0.1));
  EXPECT_EQ(p.cortarSiCalla(en(5)), std::nullopt);
  EXPECT_EQ(p, PausaNatural(1, 100));
  EXPECT_EQ(p.vaciar(), std::nullopt);
  p.definitiva("fin", t0);
  EXPECT_EQ(p.vaciar(), "fin");
}

TEST(EscuchaSimultanea, OnlyEarPortsCountAsEarphones) {
  using sirel::EscuchaSimultanea::hayAuriculares;
  // One ear port among several outputs is enough, and names must match in case.
  const struct {
    std::vector<std::string> tipos;
    bool auriculares;
  } casos[] = {
      {{"BluetoothA2DPOutput"}, true}, {{"Speaker", "BluetoothLE"}, true}, {{"Speaker"}, false},
      {{"headphones"}, false},        {{}, false},
  };
  for (const auto& c : casos) EXPECT_EQ(hayAuriculares(c.tipos), c.auriculares) << testing::PrintToString(c.tipos);
  EXPECT_TRUE(sirel::EscuchaSimultanea::escucharMientrasHabla(true));
  EXPECT_FALSE(sirel::EscuchaSimultanea::escucharMientrasHabla(false));
}

}  // namespace
