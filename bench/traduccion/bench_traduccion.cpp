// Figures of the cutting rule of online translation: the time to cut a 100 KB and a 1 MB text
// into pieces, for dictated text (marks and spaces everywhere) and for a text with neither (every
// cut hard), against splitting the same bytes into user-perceived characters, which the rule
// does once. Target: linear, the 1 MB time at most 12 times the 100 KB time.
//
//   bench_traduccion
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "comun/Medir.h"
#include "SirelNucleo/Traduccion/TraduccionEnLinea.h"

namespace {

// About `bytes` of dictated Spanish: accents, punctuation and line breaks.
std::string dictado(std::size_t bytes) {
  static const char* const kPalabras[] = {"mañana", "reunión", "presupuesto", "viaje", "Cádiz", "llamar",
                                          "después", "información", "de", "la", "que", "el", "en", "y", "sí,",
                                          "también.", "¿qué?", "equipo", "semana\n", "¡vale!"};
  std::mt19937 azar(115);
  std::string t;
  while (t.size() < bytes) {
    t += kPalabras[azar() % std::size(kPalabras)];
    t += ' ';
  }
  return t;
}

// About `bytes` of letters, accented and not, with no mark and no space.
std::string sinCortes(std::size_t bytes) {
  std::string t;
  while (t.size() < bytes) t += "abcdeñáéíóú";
  return t;
}

}  // namespace

int main() {
  std::printf("%-10s %-9s %10s %12s %8s %14s\n", "text", "size", "trozos ms", "caracteres ms", "ratio", "pieces");
  for (const auto& [nombre, hacer] : {std::pair{"dictated", &dictado}, std::pair{"no cuts", &sinCortes}}) {
    double anterior = 0;
    for (const std::size_t bytes : {std::size_t{100'000}, std::size_t{1'000'000}}) {
      const std::string texto = hacer(bytes);
      std::size_t piezas = 0;
      const double trozos = bench::mediana(7, [&] { piezas = sirel::TraduccionEnLinea::trozos(texto).size(); }, 1);
      const double caracteres = bench::mediana(7, [&] { (void)plataforma::texto::caracteres(texto).size(); }, 1);
      std::printf("%-10s %-9s %10.2f %12.2f %8.2f %14zu\n", nombre, bytes == 100'000 ? "100 KB" : "1 MB", trozos,
                  caracteres, trozos / caracteres, piezas);
      if (anterior > 0)
        std::printf("%-10s growth for 10x the text: %.2f (target <= 12)\n", nombre, trozos / anterior);
      anterior = trozos;
    }
  }
}
