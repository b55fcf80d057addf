// The data finder of notes (phones, dates, addresses) over 500 notes of 100 words each, one
// call per note as the application makes them: the time per 1,000 words (target: under 5 ms),
// against splitting the same notes into words, which any reading of a note does anyway.
//
//   bench_datos
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "comun/Medir.h"
#include "SirelNucleo/Funciones/DatosDeNota.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Funciones/Palabras.h"

namespace {

const char* const kPalabras[] = {
    "mañana", "reunión", "proyecto", "cliente", "presupuesto", "viaje", "Madrid", "Cádiz", "llamar", "correo",
    "revisar", "documento", "equipo", "semana", "después", "antes", "importante", "también", "porque", "información",
    "de", "la", "que", "el", "en", "y", "a", "los", "se", "del", "las", "un", "por", "con", "no", "una", "su",
    "para", "es", "al", "lo", "como", "más", "pero", "sus", "le", "ya", "o", "este", "sí", "entre", "cuando",
    "muy", "sin", "sobre", "me", "hasta", "hay", "donde", "quien", "desde", "todo", "nos", "durante", "12,50",
    "2026", "3", "calle", "Mayor", "lunes", "10:30", "Ana", "Luis", "€", "página", "18",
};
// Items that stand in a few notes, each a handful of words.
const char* const kDatos[] = {
    "al 600 123 456", "en la Calle Mayor 5, Madrid", "el 5 de mayo a las 10", "el 12/03/2026",
    "al +34 912 345 678", "mañana a las 8", "en Avda. de la Constitución 3", "el lunes a las 9:15",
};

}  // namespace

int main() {
  std::mt19937 azar(7);
  std::vector<std::string> notas;
  std::size_t palabras = 0;
  for (int n = 0; n < 500; ++n) {
    std::string nota;
    int enEsta = 0;
    while (enEsta < 100) {
      if (azar() % 40 == 0) {
        nota += kDatos[azar() % std::size(kDatos)];
        enEsta += 4;
      } else {
        nota += kPalabras[azar() % std::size(kPalabras)];
        enEsta += 1;
      }
      nota += azar() % 12 == 0 ? ". " : " ";
    }
    palabras += static_cast<std::size_t>(enEsta);
    notas.push_back(std::move(nota));
  }
  const plataforma::tiempo::Fecha ahora = plataforma::tiempo::Fecha::ahora();
  std::size_t hallados = 0;
  const double detector = bench::mediana(5, [&] {
    hallados = 0;
    for (const std::string& nota : notas) hallados += sirel::DatosDeNota::buscar(nota, ahora, sirel::zonaMadrid()).size();
  });
  std::size_t trozos = 0;
  const double palabrasMs = bench::mediana(5, [&] {
    trozos = 0;
    for (const std::string& nota : notas) trozos += sirel::Palabras::trocear(nota).size();
  });
  const double miles = static_cast<double>(palabras) / 1000.0;
  std::printf("notes: %zu, words: %zu, items found: %zu\n", notas.size(), palabras, hallados);
  std::printf("data finder:         %8.3f ms per 1,000 words (target < 5 ms)\n", detector / miles);
  std::printf("splitting into words: %7.3f ms per 1,000 words (reference)\n", palabrasMs / miles);
  std::printf("ratio finder / split: %7.1f x\n", detector / palabrasMs);
  return trozos == 0 ? 1 : 0;
}
