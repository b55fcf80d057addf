#include "SirelNucleo/Funciones/Reunion/TonoDeVoz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

namespace TonoDeVoz = sirel::TonoDeVoz;

// `segundos` of a sum of sines (hertz, amplitude) at `fs`.
std::vector<float> tono(double fs, double segundos, std::vector<std::pair<double, double>> parciales) {
  std::vector<float> s(static_cast<std::size_t>(segundos * fs));
  for (std::size_t i = 0; i < s.size(); ++i) {
    double v = 0;
    for (auto [hz, amplitud] : parciales) v += amplitud * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / fs);
    s[i] = static_cast<float>(v);
  }
  return s;
}
std::vector<float> silencio(double fs, double segundos) { return std::vector<float>(static_cast<std::size_t>(segundos * fs)); }
std::vector<float> unir(std::vector<std::vector<float>> trozos) {
  std::vector<float> todo;
  for (auto& t : trozos) todo.insert(todo.end(), t.begin(), t.end());
  return todo;
}

TEST(TonoDeVoz, MeasuresTheFirstStrongPeakOfAVoicedSlice) {
  for (double fs : {16000.0, 48000.0}) {
    SCOPED_TRACE(fs);
    const auto a200 = TonoDeVoz::medir(tono(fs, 0.05, {{200, 0.5}}), fs);
    ASSERT_TRUE(a200);
    EXPECT_NEAR(*a200, 200, 0.5);
    const auto a123 = TonoDeVoz::medir(tono(fs, 0.05, {{123, 0.1}}), fs);
    ASSERT_TRUE(a123);
    EXPECT_NEAR(*a123, 123, 0.5);
    // Strongest at the 100 Hz period, but the 200 Hz peak comes first within 0.9 of it.
    const auto primero = TonoDeVoz::medir(tono(fs, 0.05, {{200, 1}, {100, 0.2}}), fs);
    ASSERT_TRUE(primero);
    EXPECT_NEAR(*primero, 200, 1);
    // Below 0.9 of the best, the 200 Hz peak is passed over.
    const auto segundo = TonoDeVoz::medir(tono(fs, 0.05, {{200, 1}, {100, 0.6}}), fs);
    ASSERT_TRUE(segundo);
    EXPECT_NEAR(*segundo, 100, 1);
  }
}

TEST(TonoDeVoz, GivesNoPitchForWhatCannotBeMeasured) {
  const std::vector<float> constante(800, 0.3f);
  const std::vector<float> vacio;
  const auto debil = tono(16000, 0.05, {{200, 0.004}});  // rms under 0.005
  const auto bien = tono(16000, 0.05, {{200, 0.5}});
  std::vector<float> ruido(800);
  unsigned x = 12345;
  for (float& m : ruido) {
    x = x * 1103515245u + 12345u;
    m = static_cast<float>((x >> 8) & 0xffff) / 65536.0f - 0.5f;
  }
  EXPECT_EQ(TonoDeVoz::medir(constante, 16000), std::nullopt);
  EXPECT_EQ(TonoDeVoz::medir(vacio, 16000), std::nullopt);
  EXPECT_EQ(TonoDeVoz::medir(debil, 16000), std::nullopt);
  EXPECT_EQ(TonoDeVoz::medir(ruido, 16000), std::nullopt);  // unvoiced
  EXPECT_EQ(TonoDeVoz::medir(bien, 0), std::nullopt);        // no lag range
  EXPECT_EQ(TonoDeVoz::medir(bien, -16000), std::nullopt);
  EXPECT_EQ(TonoDeVoz::medir(tono(200, 0.5, {{30, 0.5}}), 200), std::nullopt);  // lag 0 is no period
  EXPECT_EQ(TonoDeVoz::medir(bien, NAN), std::nullopt);
  EXPECT_EQ(TonoDeVoz::medir(bien, INFINITY), std::nullopt);
  EXPECT_EQ(TonoDeVoz::medir(std::span(bien).first(60), 16000), std::nullopt);  // 30 < 40
}

TEST(TonoDeVoz, CorrelationAndRefinementAtTheirEdges) {
  const std::vector<float> x = {1, -1, 1, -1};
  EXPECT_FLOAT_EQ(TonoDeVoz::parecido(x, 0), 1);
  EXPECT_FLOAT_EQ(TonoDeVoz::parecido(x, 1), -1);
  EXPECT_EQ(TonoDeVoz::parecido(x, 4), 0);
  EXPECT_EQ(TonoDeVoz::parecido(std::vector<float>{0, 0, 1}, 1), 0);  // no energy in one part
  const std::vector<float> c = {0.5f, 1, 0.5f, 0.75f, 1, 0.5f, 0.5f, 0.5f};
  EXPECT_EQ(TonoDeVoz::afinar(c, 0), 0);
  EXPECT_EQ(TonoDeVoz::afinar(c, 7), 0);
  EXPECT_EQ(TonoDeVoz::afinar(c, 1), 0);           // symmetric peak
  EXPECT_DOUBLE_EQ(TonoDeVoz::afinar(c, 4), -1.0 / 6);  // 0.5 * 0.25 / -0.75
  EXPECT_EQ(TonoDeVoz::afinar(c, 6), 0);           // flat: den is 0
  EXPECT_EQ(TonoDeVoz::afinar(std::vector<float>{0, 0.1f, 1}, 1), -0.5);  // -0.625, limited
}

TEST(TonoDeVoz, AStretchGivesTheUpperMedianOfItsVoicedWindows) {
  for (double fs : {16000.0, 48000.0}) {
    SCOPED_TRACE(fs);
    const double w = 0.05;
    const auto uno = unir({tono(fs, w, {{180, 0.5}}), silencio(fs, 4 * w)});
    const auto tres = TonoDeVoz::deTramo(uno, fs, 0, 3 * w, 3);  // 1 voiced of 3
    ASSERT_TRUE(tres);
    EXPECT_NEAR(*tres, 180, 0.5);
    EXPECT_EQ(TonoDeVoz::deTramo(uno, fs, 0, 5 * w, 5), std::nullopt);  // 1 voiced of 5
    EXPECT_EQ(TonoDeVoz::deTramo(uno, fs, 0, 0.04, 3), std::nullopt);   // shorter than a window
    EXPECT_EQ(TonoDeVoz::deTramo(uno, fs, 0, 3 * w, 0), std::nullopt);
    const auto antes = TonoDeVoz::deTramo(uno, fs, -1, 3 * w, 3);  // starts at the first sample
    ASSERT_TRUE(antes);
    EXPECT_EQ(*antes, *tres);

    const auto dos = unir({tono(fs, w, {{180, 0.5}}), tono(fs, w, {{220, 0.5}})});
    const auto mediana = TonoDeVoz::deTramo(dos, fs, 0, 99, 2);  // ends at the last sample
    ASSERT_TRUE(mediana);
    EXPECT_NEAR(*mediana, 220, 0.5);
    EXPECT_EQ(TonoDeVoz::deTramo(silencio(fs, 1), fs, 0, 1, 10), std::nullopt);
    EXPECT_EQ(TonoDeVoz::deTramo(dos, fs, NAN, 1, 2), std::nullopt);
    EXPECT_EQ(TonoDeVoz::deTramo(dos, fs, 0, INFINITY, 2), std::nullopt);
    EXPECT_EQ(TonoDeVoz::deTramo(dos, fs, 0, 1e300, 2), std::nullopt);
  }
  EXPECT_EQ(TonoDeVoz::deTramo(tono(16000, 0.2, {{200, 0.5}}), -16000, -0.2, 0, 3), std::nullopt);
}

TEST(TonoDeVoz, GroupsPitchesByTheNearestMovingMean) {
  using N = std::optional<std::int64_t>;
  const struct {
    std::vector<std::optional<double>> tonos;
    double semitonos;
    std::vector<N> voces;
  } casos[] = {
      {{std::nullopt, 200, 0, 205, 300}, 3, {std::nullopt, 1, std::nullopt, 1, 2}},
      {{128, 256}, 12, {1, 2}},             // exactly the limit apart: a new voice
      {{128, 512, 256}, 13, {1, 2, 1}},     // equally near both: the first
      {{-5, NAN, 100}, 3, {std::nullopt, std::nullopt, 1}},
      {{}, 3, {}},
  };
  for (const auto& c : casos) EXPECT_EQ(TonoDeVoz::agrupar(c.tonos, c.semitonos), c.voces);
}

}  // namespace
