// Figures of the dictation text tools, each against a reference measured in the same run:
// - the word diff of two 2,000-word texts that differ in 5% of their words: its time and peak
//   heap memory, against the textbook diff that fills the whole table of 32-bit integers, and
//   the peak against the size of such a table at the cap of 4,000,000 pairs;
// - a 500-term vocabulary applied to a 5,000-word dictation: the time per 1,000 words, against
//   splitting the same text into words (which applying the vocabulary must do anyway).
// Heap memory is counted by this program's own operator new.
//
//   bench_dictado
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "SirelNucleo/Funciones/Correcciones.h"
#include "SirelNucleo/Funciones/Palabras.h"
#include "SirelNucleo/Funciones/Vocabulario.h"
#include "comun/Medir.h"

namespace {

std::atomic<std::size_t> gVivos{0};
std::atomic<std::size_t> gPico{0};

void* reservar(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t vivos = gVivos += malloc_usable_size(p);
  std::size_t pico = gPico.load();
  while (vivos > pico && !gPico.compare_exchange_weak(pico, vivos)) {
  }
  return p;
}

void liberar(void* p) noexcept {
  if (p == nullptr) return;
  gVivos -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return reservar(n); }
void* operator new[](std::size_t n) { return reservar(n); }
void operator delete(void* p) noexcept { liberar(p); }
void operator delete[](void* p) noexcept { liberar(p); }
void operator delete(void* p, std::size_t) noexcept { liberar(p); }
void operator delete[](void* p, std::size_t) noexcept { liberar(p); }

namespace {

using namespace sirel;
using bench::Reloj;
using Lista = std::vector<std::string>;

const char* const kPalabras[] = {
    "mañana", "reunión", "proyecto", "cliente", "presupuesto", "viaje", "Madrid", "Cádiz", "llamar", "correo",
    "revisar", "documento", "equipo", "semana", "después", "antes", "importante", "también", "porque", "información",
    "de", "la", "que", "el", "en", "y", "a", "los", "se", "del", "las", "un", "por", "con", "no", "una", "su",
    "para", "es", "al", "lo", "como", "más", "pero", "sus", "le", "ya", "o", "este", "sí", "entre", "cuando",
    "muy", "sin", "sobre", "me", "hasta", "hay", "donde", "quien", "desde", "todo", "nos", "durante",
};

using bench::ms;

using bench::mediana;

// The peak of live heap bytes while `f` runs, above what was live before it.
template <typename F>
std::size_t picoDe(F&& f) {
  const std::size_t antes = gVivos.load();
  gPico = antes;
  f();
  return gPico.load() - antes;
}

Lista palabrasAlAzar(std::mt19937& azar, std::size_t cuantas) {
  std::uniform_int_distribution<std::size_t> cual(0, std::size(kPalabras) - 1);
  Lista l;
  for (std::size_t i = 0; i < cuantas; ++i) l.emplace_back(kPalabras[cual(azar)]);
  return l;
}

// The textbook diff table: (n + 1) × (m + 1) integers filled whole, the walk left out.
std::uint32_t tablaCompleta(const Lista& a, const Lista& b) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  std::vector<std::uint32_t> l((n + 1) * (m + 1), 0);
  const auto en = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return l[i * (m + 1) + j]; };
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      en(i, j) = a[i] == b[j] ? en(i + 1, j + 1) + 1 : std::max(en(i + 1, j), en(i, j + 1));
    }
  }
  return en(0, 0);
}

void diff() {
  std::mt19937 azar(2000);
  const Lista viejas = palabrasAlAzar(azar, 2000);
  Lista nuevas = viejas;
  std::vector<std::size_t> sitios(viejas.size());
  for (std::size_t i = 0; i < sitios.size(); ++i) sitios[i] = i;
  std::shuffle(sitios.begin(), sitios.end(), azar);
  for (std::size_t k = 0; k < viejas.size() / 20; ++k) nuevas[sitios[k]] = "cambiada" + std::to_string(k);

  constexpr int kVeces = 9;
  std::size_t bloques = 0;
  const double tiempo = mediana(kVeces, [&] { bloques = Correcciones::bloques(viejas, nuevas).size(); });
  const std::size_t pico = picoDe([&] { (void)Correcciones::bloques(viejas, nuevas); });
  std::uint32_t comun = 0;
  const double tiempoTabla = mediana(kVeces, [&] { comun = tablaCompleta(viejas, nuevas); });
  const std::size_t picoTabla = picoDe([&] { (void)tablaCompleta(viejas, nuevas); });
  const double tope = static_cast<double>(Correcciones::maximoDePares) * sizeof(std::uint32_t);

  std::printf("diff de 2.000 por 2.000 palabras, 5%% cambiadas (%zu bloques, %u en común)\n", bloques, comun);
  std::printf("  bloques       %8.2f ms   tabla completa %8.2f ms   razón %.2f   (objetivo < 50 ms)\n", tiempo,
              tiempoTabla, tiempo / tiempoTabla);
  std::printf("  memoria pico  %8.2f MB   tabla completa %8.2f MB   razón %.3f\n", static_cast<double>(pico) / 1e6,
              static_cast<double>(picoTabla) / 1e6,
              static_cast<double>(pico) / static_cast<double>(picoTabla));
  std::printf("  tabla al tope (4.000.000 pares de enteros de 32 bits) %.2f MB: pico / tope = %.3f\n", tope / 1e6,
              static_cast<double>(pico) / tope);
}

void vocabulario() {
  std::mt19937 azar(500);
  Vocabulario v;
  Lista oidas;
  for (int i = 0; i < 500; ++i) {
    const std::string escrito = "Término" + std::to_string(i);
    const std::string oido = "ter mino " + std::to_string(i);
    v.poner(escrito, {oido, "termino" + std::to_string(i) + " bis"});
    oidas.push_back(oido);
  }
  // A dictation of 5,000 words, about one in fifty a heard form of a term.
  std::uniform_int_distribution<std::size_t> cual(0, std::size(kPalabras) - 1);
  std::uniform_int_distribution<std::size_t> termino(0, oidas.size() - 1);
  std::string dictado;
  std::size_t palabras = 0;
  while (palabras < 5000) {
    if (azar() % 50 == 0) {
      dictado += oidas[termino(azar)] + " ";
      palabras += 3;
    } else {
      dictado += std::string(kPalabras[cual(azar)]) + (azar() % 12 == 0 ? ". " : " ");
      palabras += 1;
    }
  }

  constexpr int kVeces = 9;
  std::string corregido;
  const double tiempo = mediana(kVeces, [&] { corregido = v.corregir(dictado); });
  std::size_t cuantas = 0;
  const double trocear = mediana(kVeces, [&] { cuantas = Palabras::trocear(dictado).size(); });
  const double porMil = tiempo * 1000.0 / static_cast<double>(cuantas);
  std::printf("vocabulario de 500 términos sobre un dictado de %zu palabras (%zu bytes)\n", cuantas, dictado.size());
  std::printf("  corregir      %8.2f ms   (%.2f ms por 1.000 palabras; objetivo < 50 ms)\n", tiempo, porMil);
  std::printf("  trocear       %8.2f ms   razón corregir / trocear %.2f\n", trocear, tiempo / trocear);
}

}  // namespace

int main() {
  diff();
  vocabulario();
  return 0;
}
