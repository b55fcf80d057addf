// Pitch of a synthetic one-hour meeting: 1,000 turns of 3.6 s, voices between 110 and 260 Hz
// with a little silence between turns, measured per turn over at most 8 windows of 50 ms.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "SirelNucleo/Funciones/Reunion/TonoDeVoz.h"
#include "comun/Medir.h"

namespace {

constexpr int kTurnos = 1000;
constexpr double kPorTurno = 3.6;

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

}  // namespace

int main() {
  for (double fs : {16000.0, 48000.0}) {
    const auto s = reunion(fs);
    int medidos = 0;
    const double tono = bench::mediana(3, [&] {
      medidos = 0;
      for (int t = 0; t < kTurnos; ++t) {
        if (sirel::TonoDeVoz::deTramo(s, fs, t * kPorTurno, (t + 1) * kPorTurno, 8)) ++medidos;
      }
    });
    volatile float suma = 0;
    const double pasada = bench::mediana(3, [&] {
      float a = 0;
      for (float m : s) a += m;
      suma = a;
    });
    std::printf("%.0f Hz: pitch of 1,000 turns (1 h) %.1f ms per hour of audio (%d voiced); one pass over the samples %.2f ms; ratio %.0fx\n",
                fs, tono, medidos, pasada, tono / pasada);
  }
}
