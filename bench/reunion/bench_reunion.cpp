// Pitch of a synthetic one-hour meeting: 1,000 turns of 3.6 s, voices between 110 and 260 Hz
// with a little silence between turns, measured per turn over at most 8 windows of 50 ms.
// Against the budget of 2 s per hour of audio, and against the plain loops (one lag at a time,
// as a straightforward reading does it) on the same windows, whose pitches must be the same bits.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "SirelNucleo/Funciones/Reunion/TonoDeVoz.h"
#include "comun/Medir.h"

namespace {

constexpr int kTurnos = 1000;
constexpr double kPorTurno = 3.6;
constexpr std::int64_t kVentanas = 8;
constexpr double kPresupuesto = 2000;  // ms per hour of audio
constexpr int kTurnosLlanos = 100;     // the plain loops are timed on a tenth of the turns

std::vector<float> reunion(double fs) {
  std::vector<float> s(static_cast<std::size_t>(kTurnos * kPorTurno * fs));
  const auto porTurno = static_cast<std::size_t>(kPorTurno * fs);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::size_t turno = i / porTurno;
    if (i % porTurno > porTurno * 9 / 10) continue;  // a pause
    const double hz = 110 + static_cast<double>(turno % 7) * 25;
    const double t = static_cast<double>(i) / fs;
    s[i] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * hz * t) + 0.1 * std::sin(4 * std::numbers::pi * hz * t));
  }
  return s;
}

float parecidoLlano(const std::vector<float>& x, std::size_t l) {
  float a = 0, e1 = 0, e2 = 0;
  for (std::size_t i = l; i < x.size(); ++i) {
    a += x[i - l] * x[i];
    e1 += x[i - l] * x[i - l];
    e2 += x[i] * x[i];
  }
  return e1 * e2 > 0 ? a / std::sqrt(e1 * e2) : 0.0f;
}

// The pitch of one window by the plain loops.
std::optional<double> medirLlano(std::span<const float> s, double fs) {
  float suma = 0;
  for (float m : s) suma += m;
  const float media = suma / static_cast<float>(s.size());
  std::vector<float> x;
  float cuadrados = 0;
  for (float m : s) {
    x.push_back(m - media);
    cuadrados += x.back() * x.back();
  }
  if (!(std::sqrt(cuadrados / static_cast<float>(x.size())) >= 0.005f)) return std::nullopt;
  const auto corto = static_cast<std::int64_t>(fs / 400);
  const auto largo = std::min(static_cast<std::int64_t>(x.size() / 2), static_cast<std::int64_t>(fs / 70));
  if (corto >= largo) return std::nullopt;
  std::vector<float> c;
  for (std::int64_t l = corto; l <= largo; ++l) c.push_back(parecidoLlano(x, static_cast<std::size_t>(l)));
  const float mejor = *std::max_element(c.begin(), c.end());
  if (!(mejor >= 0.6f)) return std::nullopt;
  const std::size_t ultimo = c.size() - 1;
  for (std::size_t k = 0; k <= ultimo; ++k) {
    if (c[k] >= 0.9f * mejor && (k == 0 || c[k] >= c[k - 1]) && (k == ultimo || c[k] >= c[k + 1])) {
      const double desfase = sirel::TonoDeVoz::afinar(c, static_cast<std::int64_t>(k));
      return fs / (static_cast<double>(corto + static_cast<std::int64_t>(k)) + desfase);
    }
  }
  return std::nullopt;
}

// The windows one turn examines: 8 of 50 ms spread evenly across its 3.6 s.
std::vector<std::span<const float>> ventanas(const std::vector<float>& s, double fs, int turno) {
  const auto win = static_cast<std::int64_t>(0.05 * fs);
  const auto primero = static_cast<std::int64_t>(turno * kPorTurno * fs);
  const auto ultimo = std::min(static_cast<std::int64_t>(s.size()), static_cast<std::int64_t>((turno + 1) * kPorTurno * fs));
  const std::int64_t paso = std::max<std::int64_t>((ultimo - primero - win) / (kVentanas - 1), 1);
  std::vector<std::span<const float>> v;
  for (std::int64_t c = primero; c <= ultimo - win && static_cast<std::int64_t>(v.size()) < kVentanas; c += paso) {
    v.push_back(std::span(s).subspan(static_cast<std::size_t>(c), static_cast<std::size_t>(win)));
  }
  return v;
}

bool mismos(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(double)) == 0);
}

}  // namespace

int main() {
  for (double fs : {16000.0, 48000.0}) {
    const auto s = reunion(fs);
    int medidos = 0;
    const double tono = bench::mediana(3, [&] {
      medidos = 0;
      for (int t = 0; t < kTurnos; ++t) {
        if (sirel::TonoDeVoz::deTramo(s, fs, t * kPorTurno, (t + 1) * kPorTurno, kVentanas)) ++medidos;
      }
    });
    std::vector<std::optional<double>> llanos;
    const double llano = bench::mediana(3, [&] {
      llanos.clear();
      for (int t = 0; t < kTurnosLlanos; ++t) {
        for (auto v : ventanas(s, fs, t)) llanos.push_back(medirLlano(v, fs));
      }
    });
    bool iguales = true;
    std::size_t i = 0;
    for (int t = 0; t < kTurnosLlanos; ++t) {
      for (auto v : ventanas(s, fs, t)) iguales = mismos(llanos[i++], sirel::TonoDeVoz::medir(v, fs)) && iguales;
    }
    const double llanoPorHora = llano * kTurnos / kTurnosLlanos;
    std::printf("%.0f Hz: pitch of 1,000 turns (1 h, %d voiced) %.1f ms per hour of audio, %.2fx the 2 s budget; "
                "plain loops ~%.0f ms per hour (timed on %d turns), %.1fx slower; pitches of every window the same bits: %s\n",
                fs, medidos, tono, tono / kPresupuesto, llanoPorHora, kTurnosLlanos, llanoPorHora / tono,
                iguales ? "yes" : "NO");
  }
}
