// Figures of the notes store with 1,000 and 10,000 notes of a few paragraphs each (a quarter of
// them with timed segments, a third with an improved text): the time of one save, which
// rewrites the whole file, against the I/O floor (one atomic write of as many plain bytes), the
// bytes written per save, and the time of one load and of one search, against a plain find in
// the notes' texts folded beforehand.
//
//   bench_historial [carpeta]   (default: the system's temporary folder)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/texto/Plegado.h"
#include "SirelNucleo/Datos/Historial.h"
#include "comun/Medir.h"

namespace {

using namespace sirel;
using bench::Reloj;
namespace fs = std::filesystem;

const char* const kPalabras[] = {
    "mañana", "reunión", "proyecto", "cliente", "presupuesto", "viaje", "Madrid", "Cádiz", "llamar", "correo",
    "revisar", "documento", "equipo", "semana", "después", "antes", "importante", "también", "porque", "información",
    "de", "la", "que", "el", "en", "y", "a", "los", "se", "del", "las", "un", "por", "con", "no", "una", "su",
    "para", "es", "al", "lo", "como", "más", "pero", "sus", "le", "ya", "o", "este", "sí", "entre", "cuando",
    "muy", "sin", "sobre", "también", "me", "hasta", "hay", "donde", "quien", "desde", "todo", "nos", "durante",
    "estado", "todos", "uno", "les", "ni", "contra", "otros", "ese", "eso", "ante", "ellos", "e", "esto", "mí",
    "antes", "algunos", "qué", "unos", "yo", "otro", "otras", "otra", "él", "tanto", "esa", "estos", "mucho",
    "quienes", "nada", "muchos", "cual", "poco", "ella", "estar", "estas", "algunas", "algo", "nosotros",
};

std::string frase(std::mt19937& azar, int palabras) {
  std::uniform_int_distribution<std::size_t> cual(0, std::size(kPalabras) - 1);
  std::string t;
  for (int i = 0; i < palabras; ++i) {
    if (i) t += ' ';
    t += kPalabras[cual(azar)];
  }
  t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  return t + ".";
}

std::string parrafos(std::mt19937& azar, int cuantos) {
  std::string t;
  for (int p = 0; p < cuantos; ++p) {
    if (p) t += "\n\n";
    for (int f = 0; f < 4; ++f) t += (f ? " " : "") + frase(azar, 8 + static_cast<int>(azar() % 12));
  }
  return t;
}

Nota notaDePrueba(std::mt19937& azar, int n) {
  Nota x;
  x.id = plataforma::base::Uuid::nuevo();
  x.fecha = plataforma::tiempo::Fecha{700'000'000.0 + n * 3600.0};
  x.texto = parrafos(azar, 2 + static_cast<int>(azar() % 3));
  x.origen = Nota::Origen::aparato;
  if (n % 3 == 0) x.mejorado = parrafos(azar, 2);
  if (n % 4 == 0) {
    std::vector<Segmento> segmentos;
    for (int s = 0; s < 20; ++s) segmentos.push_back(Segmento{s * 3.0, s * 3.0 + 2.9, frase(azar, 8)});
    x.segmentos = segmentos;
  }
  if (n == 17) x.texto += " La palabra buscada es ornitorrinco.";
  return x;
}

using bench::ms;

using bench::mediana;

void medir(const fs::path& carpeta, int cuantas) {
  std::mt19937 azar(static_cast<std::mt19937::result_type>(cuantas));
  const Cifrado cifrado = Cifrado::desdeBytes(Cifrado::llaveNueva());
  const fs::path fichero = carpeta / ("historial-" + std::to_string(cuantas) + ".sirel");
  fs::remove(fichero);

  Contenido inicial;
  for (int n = 0; n < cuantas; ++n) inicial.notas.push_back(notaDePrueba(azar, n));
  Historial historial(fichero, cifrado);
  historial.juntar(inicial);
  historial.escribir();

  constexpr int kVeces = 11;
  const double guardar = mediana(kVeces, [&](int i) { historial.guardar(notaDePrueba(azar, cuantas + i)); });
  const auto bytes = static_cast<std::size_t>(fs::file_size(fichero));

  plataforma::base::Bytes planos(bytes);
  for (auto& b : planos) b = static_cast<std::uint8_t>(azar());
  const fs::path suelo = carpeta / ("suelo-" + std::to_string(cuantas));
  const double escribir = mediana(kVeces, [&](int) { plataforma::ficheros::escribirAtomico(suelo, planos); });
  fs::remove(suelo);

  const double cargar = mediana(kVeces, [&](int) {
    Historial otro(fichero, cifrado);
    otro.cargar();
  });
  // The first save after a load encodes every note; later ones only what changed.
  const double primerGuardado = mediana(3, [&](int i) {
    Historial otro(fichero, cifrado);
    otro.cargar();
    const auto inicio = Reloj::now();
    otro.guardar(notaDePrueba(azar, 2 * cuantas + i));
    return Reloj::now() - inicio;
  });
  // The first search folds every note's texts; the later ones read them folded.
  const auto antesDeBuscar = Reloj::now();
  std::size_t halladas = historial.buscar("ORNITORRINCO").size();
  const double primeraBusqueda = ms(Reloj::now() - antesDeBuscar);
  const double buscar = mediana(kVeces, [&](int) { halladas = historial.buscar("ORNITORRINCO").size(); });
  const double buscarComun = mediana(kVeces, [&](int) { (void)historial.buscar("reunion"); });
  // The floor: a plain find of the folded query in the texts folded beforehand.
  std::vector<std::string> plegados;
  for (const Nota& n : historial.notas()) {
    for (const std::optional<std::string>& t : {std::optional(n.texto), n.mejorado, n.traduccion})
      if (t) plegados.push_back(plataforma::texto::plegarSinLocale(*t));
  }
  std::size_t enSuelo = 0;
  const double soloFind = mediana(kVeces, [&](int) {
    enSuelo = 0;
    for (const std::string& p : plegados) enSuelo += std::string_view(p).find("ornitorrinco") != std::string_view::npos;
  });

  std::printf("%6d notas  %9zu bytes por guardado\n", cuantas, bytes);
  std::printf("  guardar %8.2f ms   escritura atómica de los mismos bytes %8.2f ms   razón %.2f (objetivo <= 3)\n",
              guardar, escribir, guardar / escribir);
  std::printf("  cargar  %8.2f ms   primer guardado tras cargar %8.2f ms (razón %.2f)\n", cargar, primerGuardado,
              primerGuardado / escribir);
  std::printf("  buscar  %8.2f ms (una nota, %zu hallada)   %8.2f ms (palabra común)%s\n", buscar, halladas,
              buscarComun, cuantas >= 10000 ? "   (objetivo < 50 ms)" : "");
  std::printf("          find en los textos ya plegados %8.2f ms (%zu)   razón %.2f (objetivo <= 3)   primera búsqueda %8.2f ms\n",
              soloFind, enSuelo, buscar / soloFind, primeraBusqueda);
  fs::remove(fichero);
  fs::remove(plataforma::ficheros::rutaDelCerrojo(fichero));
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  const fs::path carpeta = base / ("bench-historial-" + std::to_string(::getpid()));
  fs::create_directories(carpeta);
  for (int cuantas : {1000, 10000}) medir(carpeta, cuantas);
  fs::remove_all(carpeta);
}
