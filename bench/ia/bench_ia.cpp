// Figures of the AI road's pure functions: the time to build the request for a 200 KB prompt
// (each format), against the JSON library writing the same body with its own dump; and the
// time to read a 500-entry model list (each format's shape), against the library parsing the
// same bytes. Target: both under 2 ms.
//
//   bench_ia
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SirelNucleo/IA/EncargoIA.h"
#include "SirelNucleo/IA/Peticiones.h"
#include "SirelNucleo/IA/ProveedoresDeSerie.h"
#include "SirelNucleo/IA/Respuestas.h"
#include "comun/Medir.h"

namespace {

using namespace sirel;
using bench::Reloj;

using bench::ms;

// Warms caches and the allocator with three untimed runs first.
template <typename F>
double mediana(int veces, F&& f) {
  return bench::mediana(veces, std::forward<F>(f), 3);
}

// About `bytes` of dictated Spanish: accents, punctuation, quotes and line breaks.
std::string dictado(std::size_t bytes) {
  static const char* const kPalabras[] = {"mañana", "reunión", "\"presupuesto\"", "viaje", "Cádiz", "llamar",
                                          "después", "información", "de", "la", "que", "el", "en", "y", "sí,",
                                          "también.", "¿qué?", "equipo", "semana\n", "tabla\t"};
  std::mt19937 azar(200);
  std::string t;
  while (t.size() < bytes) {
    t += kPalabras[azar() % std::size(kPalabras)];
    t += ' ';
  }
  return t;
}

std::string listaDeModelos(FormatoIA formato, int cuantos) {
  nlohmann::json lista = nlohmann::json::array();
  for (int i = 0; i < cuantos; ++i) {
    const std::string id = (i % 7 == 0 ? "text-embedding-" : "modelo-") + std::to_string(i);
    if (formato == FormatoIA::gemini) {
      lista.push_back({{"name", "models/" + id},
                       {"displayName", "Modelo " + std::to_string(i)},
                       {"inputTokenLimit", 1048576},
                       {"supportedGenerationMethods", i % 5 ? nlohmann::json{"generateContent", "countTokens"}
                                                            : nlohmann::json{"embedContent"}}});
    } else {
      lista.push_back({{"id", id}, {"object", "model"}, {"created", 1715367049 + i}, {"owned_by", "system"}});
    }
  }
  return nlohmann::json{{formato == FormatoIA::gemini ? "models" : "data", lista}, {"object", "list"}}.dump();
}

// With `imprimir` false, a pass that only warms the allocator and the processor: without it,
// whichever format came first paid for them.
void medirPeticiones(bool imprimir) {
  constexpr int kVeces = 51;
  const std::string contenido = EncargoIA::contenido(dictado(200 * 1024));
  const std::string instrucciones = EncargoIA::resumir().instrucciones();
  if (imprimir) std::printf("petición con %zu bytes de contenido (objetivo < 2 ms)\n", contenido.size());
  for (FormatoIA formato : kFormatosIA) {
    ProveedorIA proveedor = ProveedoresDeSerie::todos()[formato == FormatoIA::anthropic ? 0
                                                        : formato == FormatoIA::gemini  ? 2
                                                                                        : 1];
    proveedor.modelo = "modelo-1";
    std::size_t bytes = 0;
    const double construir = mediana(kVeces, [&] {
      bytes = Peticiones::texto(proveedor, "sk-clave", instrucciones, contenido, 1024).cuerpo->size();
    });
    const nlohmann::json igual = nlohmann::json::parse(
        plataforma::base::textoDe(*Peticiones::texto(proveedor, "sk-clave", instrucciones, contenido, 1024).cuerpo));
    const double referencia = mediana(kVeces, [&] { bytes += nlohmann::json(igual).dump().size() & 1; });
    if (!imprimir) continue;
    std::printf("  %-9s construir %6.3f ms   dump de la biblioteca %6.3f ms   razón %.2f\n",
                std::string(valorCrudo(formato)).c_str(), construir, referencia, construir / referencia);
  }
}

void medirListas() {
  constexpr int kVeces = 51;

  std::printf("lista de 500 modelos (objetivo < 2 ms)\n");
  for (FormatoIA formato : kFormatosIA) {
    const plataforma::base::Bytes cuerpo = plataforma::base::bytesDe(listaDeModelos(formato, 500));
    std::size_t cuantos = 0;
    const double leer = mediana(kVeces, [&] { cuantos = Respuestas::modelos(formato, 200, cuerpo).size(); });
    const double referencia = mediana(kVeces, [&] { cuantos += nlohmann::json::parse(cuerpo).size() & 1; });
    std::printf("  %-9s leer %6.3f ms (%zu bytes)   parse de la biblioteca %6.3f ms   razón %.2f\n",
                std::string(valorCrudo(formato)).c_str(), leer, cuerpo.size(), referencia, leer / referencia);
  }
}

}  // namespace

int main() {
  medirPeticiones(false);
  medirPeticiones(true);
  medirListas();
}
