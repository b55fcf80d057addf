/*
 * Checks a batch of sentences practised one by one: a current position, a best score per sentence,
 * and the summaries drawn from them. apuntar scores the sentence at the current position, so the
 * tests move first and score afterwards. Position and scores are open fields that can be set from
 * outside, and the last test shows that values out of step with the sentences are tolerated.
 */
#include "SirelNucleo/Practicar/TandaDePractica.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using sirel::TandaDePractica;

const std::vector<std::string> kTres{"Uno.", "Dos.", "Tres."};

TEST(TandaDePractica, NewBatch) {
  const TandaDePractica tanda(kTres);
  EXPECT_EQ(tanda.actual, 0);
  // The parentheses make three empty scores. An empty score means not yet practised, which is not
  // a score of 0: it stays out of the average but counts as difficult.
  EXPECT_EQ(tanda.notas, (std::vector<std::optional<int>>(3)));
  EXPECT_EQ(tanda.frase(), "Uno.");
  EXPECT_FALSE(tanda.esLaUltima());
  EXPECT_FALSE(tanda.terminada());
  EXPECT_EQ(tanda.media(), std::nullopt);
  EXPECT_EQ(tanda.dichasBien(), 0);
  EXPECT_EQ(tanda.dificiles(), kTres);
  EXPECT_EQ(TandaDePractica::bien, 90);
}

TEST(TandaDePractica, RecordsTheBestScoreClamped) {
  struct Fila {
    const char* nombre;
    std::vector<std::int64_t> puntos;
    int guardada;
  } filas[] = {
      {"above 100 stores 100", {120}, 100},
      {"below 0 stores 0", {-3}, 0},
      {"a lower score keeps the higher", {80, 70}, 80},
      {"a higher score replaces", {80, 70, 95}, 95},
      {"a huge score clamps", {INT64_MAX}, 100},
  };
  for (const Fila& f : filas) {
    TandaDePractica tanda(kTres);
    // Scoring the middle sentence lets the check below show that neither neighbour is touched.
    tanda.ir(1);
    for (std::int64_t p : f.puntos) tanda.apuntar(p);
    EXPECT_EQ(tanda.notas, (std::vector<std::optional<int>>{std::nullopt, f.guardada, std::nullopt})) << f.nombre;
  }
}

TEST(TandaDePractica, MovesWithinTheBatchWithoutWrapping) {
  struct Fila {
    const char* nombre;
    std::int64_t desde;
    void (*mover)(TandaDePractica&);
    std::int64_t hasta;
  } filas[] = {
      {"next", 0, [](TandaDePractica& t) { t.siguiente(); }, 1},
      {"next on the last stays", 2, [](TandaDePractica& t) { t.siguiente(); }, 2},
      {"previous", 2, [](TandaDePractica& t) { t.anterior(); }, 1},
      {"previous on the first stays", 0, [](TandaDePractica& t) { t.anterior(); }, 0},
      {"go beyond the end", 0, [](TandaDePractica& t) { t.ir(99); }, 2},
      {"go before the start", 1, [](TandaDePractica& t) { t.ir(-5); }, 0},
      {"next from far out of range", INT64_MAX, [](TandaDePractica& t) { t.siguiente(); }, 2},
      {"previous from far out of range", INT64_MIN, [](TandaDePractica& t) { t.anterior(); }, 0},
  };
  for (const Fila& f : filas) {
    TandaDePractica tanda(kTres);
    // The position is set directly, past the limits ir keeps. From INT64_MAX a plain + 1 would
    // overflow, so the move has to bring the position into range without that sum.
    tanda.actual = f.desde;
    f.mover(tanda);
    EXPECT_EQ(tanda.actual, f.hasta) << f.nombre;
  }
  TandaDePractica tanda(kTres);
  tanda.ir(2);
  EXPECT_TRUE(tanda.esLaUltima());
  EXPECT_EQ(tanda.frase(), "Tres.");
}

TEST(TandaDePractica, AverageGoodAndDifficult) {
  TandaDePractica tanda(kTres);
  tanda.apuntar(95);
  tanda.siguiente();
  tanda.apuntar(80);
  // Only scored sentences enter the average: (95 + 80) / 2 = 87.5, cut to 87. With the 90 added
  // further down, 265 / 3 = 88.33 gives 88.
  EXPECT_EQ(tanda.media(), 87);
  EXPECT_EQ(tanda.dichasBien(), 1);
  EXPECT_EQ(tanda.dificiles(), (std::vector<std::string>{"Dos.", "Tres."}));
  EXPECT_FALSE(tanda.terminada());

  tanda.siguiente();
  tanda.apuntar(90);
  EXPECT_TRUE(tanda.terminada());
  EXPECT_EQ(tanda.media(), 88);
  // The 90 counts as good, so the limit itself is included.
  EXPECT_EQ(tanda.dichasBien(), 2);
  EXPECT_EQ(tanda.dificiles(), (std::vector<std::string>{"Dos."}));
}

TEST(TandaDePractica, EmptyBatch) {
  TandaDePractica tanda(std::vector<std::string>{});
  EXPECT_EQ(tanda.frase(), std::nullopt);
  // With no sentences there is nowhere to go on to, so this is the last one, yet the batch is not
  // finished because nothing was scored.
  EXPECT_TRUE(tanda.esLaUltima());
  EXPECT_FALSE(tanda.terminada());
  tanda.apuntar(50);
  tanda.siguiente();
  EXPECT_EQ(tanda, TandaDePractica(std::vector<std::string>{}));
  EXPECT_EQ(tanda.media(), std::nullopt);
}

TEST(TandaDePractica, OutOfRangePositionOrShortScoresChangeNothingAndCountAsUnscored) {
  TandaDePractica tanda(kTres);
  tanda.actual = 7;
  // An invalid position gives no sentence, and a score recorded there is dropped instead of
  // landing on the nearest one.
  EXPECT_EQ(tanda.frase(), std::nullopt);
  tanda.apuntar(100);
  EXPECT_EQ(tanda.notas, (std::vector<std::optional<int>>(3)));

  tanda.notas = {100, 100};  // set by hand, one short of the sentences
  EXPECT_FALSE(tanda.terminada());
  EXPECT_EQ(tanda.dificiles(), (std::vector<std::string>{"Tres."}));
  EXPECT_EQ(tanda.dichasBien(), 2);
}

}  // namespace
