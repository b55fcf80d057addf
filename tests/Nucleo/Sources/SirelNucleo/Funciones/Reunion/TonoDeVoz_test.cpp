/*
 * Checks how the pitch of a voice is measured and how pitches are grouped into voices, on signals
 * made here. A window is compared with itself at a range of lags, the first strong peak is taken
 * and then refined between samples; a stretch gives the median over several windows. Plain loops
 * in this file do the same arithmetic one lag at a time, and the library must match them bit for
 * bit. A change to a threshold, a float type or the order of the sums therefore has to be made on
 * both sides.
 */
#include "SirelNucleo/Funciones/Reunion/TonoDeVoz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

namespace {

namespace TonoDeVoz = sirel::TonoDeVoz;

// `segundos` of a sum of sines (hertz, amplitude) at `fs`.
std::vector<float> tono(double fs, double segundos, std::vector<std::pair<double, double>> parciales) {
  // The cast drops any fraction: 0.05 s gives 800 samples at 16 kHz and 2400 at 48 kHz.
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
    // At 200 Hz the period is 80 samples at 16 kHz and 240 at 48 kHz.
    const auto a200 = TonoDeVoz::medir(tono(fs, 0.05, {{200, 0.5}}), fs);
    ASSERT_TRUE(a200);
    EXPECT_NEAR(*a200, 200, 0.5);
    const auto a123 = TonoDeVoz::medir(tono(fs, 0.05, {{123, 0.1}}), fs);
    ASSERT_TRUE(a123);
    EXPECT_NEAR(*a123, 123, 0.5);
    // Strongest at the 100 Hz period, but the 200 Hz peak comes first within 0.9 of it.
    const auto primero = TonoDeVoz::medir(tono(fs, 0.05, {{200, 1}, {100, 0.2}}), fs);
    // At the 5 ms lag the 100 Hz part is half a period off and counts against the match: (1 -
    // 0.04) / (1 + 0.04) is about 0.92, just over the 0.9 needed.
    ASSERT_TRUE(primero);
    EXPECT_NEAR(*primero, 200, 1);
    // Below 0.9 of the best, the 200 Hz peak is passed over.
    const auto segundo = TonoDeVoz::medir(tono(fs, 0.05, {{200, 1}, {100, 0.6}}), fs);
    // Here the same sum is (1 - 0.36) / (1 + 0.36), about 0.47, so the lag of 10 ms wins.
    ASSERT_TRUE(segundo);
    EXPECT_NEAR(*segundo, 100, 1);
  }
}

TEST(TonoDeVoz, GivesNoPitchForWhatCannotBeMeasured) {
  // Once its mean is taken away, a constant has almost no level left and falls under the rms
  // limit.
  const std::vector<float> constante(800, 0.3f);
  const std::vector<float> vacio;
  // The rms of a sine is its amplitude over the square root of 2, here about 0.0028.
  const auto debil = tono(16000, 0.05, {{200, 0.004}});  // rms under 0.005
  const auto bien = tono(16000, 0.05, {{200, 0.5}});
  std::vector<float> ruido(800);
  unsigned x = 12345;
  // The noise is computed by hand from a fixed start, so it is the same in every run. Unsigned
  // overflow wraps by definition, and the 16 bits kept give values from -0.5 up to just under 0.5.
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
  // 200 / 400 is cut to lag 0, where a signal matches itself perfectly, so that lag must not pass
  // for a peak.
  EXPECT_EQ(TonoDeVoz::medir(tono(200, 0.5, {{30, 0.5}}), 200), std::nullopt);  // lag 0 is no period
  EXPECT_EQ(TonoDeVoz::medir(bien, NAN), std::nullopt);
  EXPECT_EQ(TonoDeVoz::medir(bien, INFINITY), std::nullopt);
  // Half of 60 samples allows lags up to 30, below the shortest one tried, 16000 / 400 = 40.
  EXPECT_EQ(TonoDeVoz::medir(std::span(bien).first(60), 16000), std::nullopt);  // 30 < 40
}

// The plain loops, one lag at a time, for the figures to match bit for bit (this file is built
// without contraction into fused multiply-adds, like the library's).
float parecidoLlano(const std::vector<float>& x, std::size_t l) {
  // The sums run in float from the lowest index up; another order or a wider type would change the
  // last bits. e1 is the energy of the earlier part and e2 that of the later one.
  float a = 0, e1 = 0, e2 = 0;
  for (std::size_t i = l; i < x.size(); ++i) {
    a += x[i - l] * x[i];
    e1 += x[i - l] * x[i - l];
    e2 += x[i] * x[i];
  }
  // The product can also be 0 when two tiny energies underflow, and the result is then 0 instead
  // of a division by zero.
  return e1 * e2 > 0 ? a / std::sqrt(e1 * e2) : 0.0f;
}

std::vector<float> sinMedia(const std::vector<float>& s) {
  // The mean is summed in float too, since its rounding carries into every later figure.
  float suma = 0;
  for (float m : s) suma += m;
  const float media = suma / static_cast<float>(s.size());
  std::vector<float> x;
  for (float m : s) x.push_back(m - media);
  return x;
}

std::optional<double> medirLlano(const std::vector<float>& s, double fs) {
  // The rate must be at least 400 here: below that the range starts at lag 0, and the last
  // division would give infinity.
  if (s.empty()) return std::nullopt;
  const auto x = sinMedia(s);
  float cuadrados = 0;
  for (float v : x) cuadrados += v * v;
  // The negated comparison also refuses a level that is NaN.
  if (!(std::sqrt(cuadrados / static_cast<float>(x.size())) >= 0.005f)) return std::nullopt;
  const auto corto = static_cast<std::int64_t>(fs / 400);
  // Half the window caps the lag, so at least half of the samples are always compared. Without
  // that cap the range is 40 to 228 at 16 kHz and 120 to 685 at 48 kHz.
  const auto largo = std::min(static_cast<std::int64_t>(x.size() / 2), static_cast<std::int64_t>(fs / 70));
  if (corto >= largo) return std::nullopt;
  std::vector<float> c;
  for (std::int64_t l = corto; l <= largo; ++l) c.push_back(parecidoLlano(x, static_cast<std::size_t>(l)));
  const float mejor = *std::max_element(c.begin(), c.end());
  if (!(mejor >= 0.6f)) return std::nullopt;
  const std::size_t ultimo = c.size() - 1;
  for (std::size_t k = 0; k <= ultimo; ++k) {
    // Takes the first lag that is no lower than its neighbours and reaches 0.9 of the best; at
    // either end the missing neighbour is not asked for. With finite values the best lag itself
    // passes, so the loop finds one.
    if (c[k] >= 0.9f * mejor && (k == 0 || c[k] >= c[k - 1]) && (k == ultimo || c[k] >= c[k + 1])) {
      double desfase = 0;
      if (k > 0 && k < ultimo) {
        // A parabola through the three values places the top between samples. The shift is limited
        // to half a sample, since beyond that a neighbouring lag would be nearer.
        const double p = c[k - 1], q = c[k], r = c[k + 1];
        const double den = p - 2 * q + r;
        if (den != 0) desfase = std::max(std::min(0.5 * (p - r) / den, 0.5), -0.5);
      }
      // The index counts from corto, so the lag is corto + k; a lag of 80 without a shift at 16
      // kHz gives 200 Hz.
      return fs / (static_cast<double>(corto + static_cast<std::int64_t>(k)) + desfase);
    }
  }
  return std::nullopt;
}

// Comparing bytes tells 0.0 from -0.0 and accepts two identical NaNs, which == does not.
bool mismosBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool mismosBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every lag from `desde` to `hasta`, in one call (and one by one when `solos`), against the plain
// loops.
void compararParecidos(const std::vector<float>& x, std::size_t desde, std::size_t hasta, bool solos = false) {
  const auto todos = TonoDeVoz::parecidos(x, desde, hasta);
  // ASSERT leaves this helper at once, so a short result is not read past its end below. The
  // expected size needs hasta to be no smaller than desde.
  ASSERT_EQ(todos.size(), hasta - desde + 1);
  for (std::size_t l = desde; l <= hasta; ++l) {
    const float llano = parecidoLlano(x, l);
    EXPECT_TRUE(mismosBits(todos[l - desde], llano)) << "lag " << l << ": " << todos[l - desde] << " vs " << llano;
    if (solos) {
      EXPECT_TRUE(mismosBits(TonoDeVoz::parecido(x, l), llano)) << "lag " << l;
    }
  }
}

TEST(TonoDeVoz, LagsMeasuredTogetherMatchThePlainLoopsBitForBit) {
  std::mt19937 azar(20261226);
  std::uniform_real_distribution<float> uniforme(-0.5f, 0.5f);
  // Each call moves the shared generator on, so adding, removing or reordering calls changes the
  // noise of the later ones.
  const auto ruido = [&](std::size_t n, float escala) {
    std::vector<float> r(n);
    for (float& m : r) m = escala * uniforme(azar);
    return r;
  };
  int sonoras = 0;
  for (double fs : {16000.0, 48000.0}) {
    // At 16 kHz the lengths below are 800, 801, 799, 534, 87 and 81. Half of 87 is 43, which cuts
    // the range to 40 to 43; half of 81 is 40, which leaves none.
    const auto w = static_cast<std::size_t>(0.05 * fs);
    // Whole windows, odd ones, one whose half cuts the lag range short, and one whose half
    // leaves no range at all.
    for (std::size_t n : {w, w + 1, w - 1, w * 2 / 3 + 1, static_cast<std::size_t>(fs / 200) + 7,
                          static_cast<std::size_t>(fs / 400) * 2 + 1}) {
      std::vector<std::pair<const char*, std::vector<float>>> senales = {
          {"silence", std::vector<float>(n)},
          {"noise", ruido(n, 1)},
          {"faint noise", ruido(n, 0.004f)},
          {"a constant", std::vector<float>(n, 0.25f)},
      };
      for (double hz : {72.0, 123.4, 200.0, 261.6, 398.0}) {
        // The extra half sample keeps rounding from giving one sample too few when tono cuts the
        // length to a whole number.
        auto s = tono(fs, (static_cast<double>(n) + 0.5) / fs, {{hz, 0.4}, {2 * hz, 0.15}, {3.01 * hz, 0.05}});
        s.resize(n);
        senales.emplace_back("a tone", s);
        const auto r = ruido(n, 0.3f);
        // The clean tone was copied into senales above, so adding noise here does not touch it.
        for (std::size_t i = 0; i < n; ++i) s[i] += r[i];
        senales.emplace_back("a noisy tone", s);
      }
      for (const auto& [nombre, s] : senales) {
        SCOPED_TRACE(testing::Message() << nombre << ", " << n << " samples at " << fs << " Hz");
        const auto rapido = TonoDeVoz::medir(s, fs);
        const auto llano = medirLlano(s, fs);
        ASSERT_EQ(rapido.has_value(), llano.has_value());
        if (rapido) {
          ++sonoras;
          EXPECT_TRUE(mismosBits(*rapido, *llano)) << *rapido << " vs " << *llano;
        }
        const auto x = sinMedia(s);
        const auto corto = static_cast<std::size_t>(fs / 400);
        const auto largo = std::min(n / 2, static_cast<std::size_t>(fs / 70));
        // The same condition as in medirLlano, so the lags are compared just where it would look
        // at them.
        if (corto < largo) compararParecidos(x, corto, largo);
      }
    }
  }
  EXPECT_GE(sonoras, 30);  // the table is mostly voiced, not a list of nothings
  // Every lag up to the length itself, every length across the size of one group of lags, and
  // values so small that their squares are subnormal or vanish.
  for (std::size_t n = 0; n <= 40; ++n) {
    SCOPED_TRACE(n);
    // The range ends at lag n itself, where no samples overlap and the result must be 0.
    compararParecidos(ruido(n, 1), 0, n, true);
  }
  compararParecidos(ruido(2401, 1), 0, 2401, true);
  for (float escala : {3e-20f, 1e-22f}) {
    SCOPED_TRACE(escala);
    compararParecidos(ruido(601, escala), 0, 601, true);
  }
  EXPECT_TRUE(TonoDeVoz::parecidos(ruido(10, 1), 5, 4).empty());
}

TEST(TonoDeVoz, CorrelationAndRefinementAtTheirEdges) {
  const std::vector<float> x = {1, -1, 1, -1};
  EXPECT_FLOAT_EQ(TonoDeVoz::parecido(x, 0), 1);
  // Shifted by one, each sample meets its opposite; shifted by four, as below, none meets another.
  EXPECT_FLOAT_EQ(TonoDeVoz::parecido(x, 1), -1);
  EXPECT_EQ(TonoDeVoz::parecido(x, 4), 0);
  EXPECT_EQ(TonoDeVoz::parecido(std::vector<float>{0, 0, 1}, 1), 0);  // no energy in one part
  const std::vector<float> c = {0.5f, 1, 0.5f, 0.75f, 1, 0.5f, 0.5f, 0.5f};
  // The first and last positions lack a neighbour, so there is no parabola to fit and no shift.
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
    // One voiced window followed by four silent ones, so the length of the stretch decides which
    // share is voiced.
    const auto uno = unir({tono(fs, w, {{180, 0.5}}), silencio(fs, 4 * w)});
    const auto tres = TonoDeVoz::deTramo(uno, fs, 0, 3 * w, 3);  // 1 voiced of 3
    ASSERT_TRUE(tres);
    EXPECT_NEAR(*tres, 180, 0.5);
    // One voiced window in three was enough above; one in five is not.
    EXPECT_EQ(TonoDeVoz::deTramo(uno, fs, 0, 5 * w, 5), std::nullopt);  // 1 voiced of 5
    EXPECT_EQ(TonoDeVoz::deTramo(uno, fs, 0, 0.04, 3), std::nullopt);   // shorter than a window
    EXPECT_EQ(TonoDeVoz::deTramo(uno, fs, 0, 3 * w, 0), std::nullopt);
    const auto antes = TonoDeVoz::deTramo(uno, fs, -1, 3 * w, 3);  // starts at the first sample
    ASSERT_TRUE(antes);
    EXPECT_EQ(*antes, *tres);

    const auto dos = unir({tono(fs, w, {{180, 0.5}}), tono(fs, w, {{220, 0.5}})});
    // The two windows give 180 and 220, and with an even count the higher of the middle two is
    // taken. The end at 99 s is brought back to the end of the signal.
    const auto mediana = TonoDeVoz::deTramo(dos, fs, 0, 99, 2);  // ends at the last sample
    ASSERT_TRUE(mediana);
    EXPECT_NEAR(*mediana, 220, 0.5);
    EXPECT_EQ(TonoDeVoz::deTramo(silencio(fs, 1), fs, 0, 1, 10), std::nullopt);
    EXPECT_EQ(TonoDeVoz::deTramo(dos, fs, NAN, 1, 2), std::nullopt);
    EXPECT_EQ(TonoDeVoz::deTramo(dos, fs, 0, INFINITY, 2), std::nullopt);
    // Finite, but as a sample position far beyond any integer type, so it gives no pitch instead
    // of being brought back like the 99 above.
    EXPECT_EQ(TonoDeVoz::deTramo(dos, fs, 0, 1e300, 2), std::nullopt);
  }
  // Two negative numbers multiply to a positive sample position, yet a negative rate must still
  // give no pitch.
  EXPECT_EQ(TonoDeVoz::deTramo(tono(16000, 0.2, {{200, 0.5}}), -16000, -0.2, 0, 3), std::nullopt);
}

TEST(TonoDeVoz, GroupsPitchesByTheNearestMovingMean) {
  using N = std::optional<std::int64_t>;
  // Missing, zero, negative and NaN pitches get no voice and do not use up a number. In the first
  // case 300 is about 7 semitones from the others, over the limit of 3. In the third, 256 is 12
  // semitones from both 128 and 512, under the limit of 13, and the tie goes to the first voice.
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
