// The live text while the user speaks: enVivo assembles every final phrase again on each call,
// so its time for 1,000 phrases is measured against its time for 200 (the reference) in the
// same run. Growth no worse than linear keeps the ratio near 5; the target is at most 6, and
// 1,000 phrases under 5 ms. A 200-term vocabulary and spoken punctuation are on; some phrases
// hold heard forms, punctuation words and a full stop.
//
//   bench_grabacion
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/tiempo/Calendario.h"
#include "SirelNucleo/Texto/MontajeDelDictado.h"

namespace {

using namespace sirel;
using Reloj = std::chrono::steady_clock;

const char* const kPalabras[] = {
    "mañana", "reunión", "proyecto", "cliente", "presupuesto", "viaje", "llamar", "correo", "revisar",
    "documento", "equipo", "semana", "después", "importante", "también", "de", "la", "que", "el", "en", "y",
    "a", "los", "se", "del", "las", "un", "por", "con", "una", "para", "es", "al", "como", "más", "pero",
};

double ms(Reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double mediana(std::vector<double> tiempos) {
  std::sort(tiempos.begin(), tiempos.end());
  return tiempos[tiempos.size() / 2];
}

template <typename F>
double tiempo(F&& f) {
  const auto inicio = Reloj::now();
  f();
  return ms(Reloj::now() - inicio);
}

Vocabulario vocabulario() {
  Vocabulario v;
  for (int i = 0; i < 200; ++i)
    v.poner("Término" + std::to_string(i), {"termino " + std::to_string(i), "palabra clave " + std::to_string(i)});
  return v;
}

std::vector<std::string> frases(std::size_t cuantas) {
  std::mt19937 azar(1000);
  std::uniform_int_distribution<std::size_t> cual(0, std::size(kPalabras) - 1);
  std::uniform_int_distribution<int> termino(0, 199);
  std::vector<std::string> lista;
  for (std::size_t i = 0; i < cuantas; ++i) {
    std::string frase;
    for (int p = 0; p < 8; ++p) frase.append(frase.empty() ? "" : " ").append(kPalabras[cual(azar)]);
    if (i % 3 == 0) frase.append(" termino ").append(std::to_string(termino(azar)));
    if (i % 4 == 0) frase.append(" coma y luego");
    if (i % 5 == 0) frase.append(". Otra frase aquí");
    lista.push_back(std::move(frase));
  }
  return lista;
}

}  // namespace

int main() {
  const MontajeDelDictado montaje(vocabulario(), Plantillas{}, Signos{true}, plataforma::tiempo::Zona::utc(),
                                  [] { return plataforma::tiempo::Fecha{0}; });
  const auto pocas = frases(200);
  const auto muchas = frases(1000);
  std::size_t largo = 0;
  const auto vivo = [&](const std::vector<std::string>& finales) {
    largo += montaje.enVivo(finales, "y ahora digo algo").size();
  };
  for (int i = 0; i < 3; ++i) vivo(muchas);  // warm up
  // The two sizes take turns, so that a change in the machine's load weighs on both alike.
  std::vector<double> tiempos200;
  std::vector<double> tiempos1000;
  for (int i = 0; i < 31; ++i) {
    tiempos200.push_back(tiempo([&] { vivo(pocas); }));
    tiempos1000.push_back(tiempo([&] { vivo(muchas); }));
  }
  const double t200 = mediana(tiempos200);
  const double t1000 = mediana(tiempos1000);
  std::printf("enVivo, 200-term vocabulary, spoken punctuation on (median of 31 calls)\n");
  std::printf("  200 phrases:   %8.3f ms  (reference)\n", t200);
  std::printf("  1,000 phrases: %8.3f ms  (target under 5 ms)\n", t1000);
  std::printf("  growth 1,000 / 200: %.2f  (target at most 6; linear is 5)\n", t1000 / t200);
  std::printf("  (%zu characters assembled)\n", largo);
  return 0;
}
