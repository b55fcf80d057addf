// The reference resources:
// - decoding enchufes.json, embajadas.json and entrada.json with their own decoders, against
//   parsing the same bytes into the JSON library's tree alone (the floor). Target: within 2.
// - Enchufes::paises("C") and Embajadas::de for the country with most offices, each call
//   (copies, filtering and the sort included). Target: median under 0.2 ms.
//
//   bench_referencias [rounds]   (default 201)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "SirelNucleo/Viaje/Embajadas.h"
#include "SirelNucleo/Viaje/Enchufes.h"
#include "SirelNucleo/Viaje/ParaEntrar.h"
#include "SirelNucleo/Viaje/Recursos.h"
#include "comun/Medir.h"

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;
  const std::string_view enchufes = *sirel::recursos::incrustado("enchufes");
  const std::string_view embajadas = *sirel::recursos::incrustado("embajadas");
  const std::string_view entrada = *sirel::recursos::incrustado("entrada");

  std::size_t a = 0, b = 0;
  const double tSuelo = bench::mediana(
      veces,
      [&] {
        a += nlohmann::ordered_json::parse(enchufes).size() + nlohmann::ordered_json::parse(embajadas).size() +
             nlohmann::ordered_json::parse(entrada).size();
      },
      3);
  const double tNuestro = bench::mediana(
      veces,
      [&] {
        b += sirel::Enchufes::Catalogo::decodificar(enchufes).tipos.size() +
             sirel::Embajadas::Fichero::decodificar(embajadas).paises.size() +
             sirel::ParaEntrar::Fichero::decodificar(entrada).paises.size();
      },
      3);

  const sirel::Embajadas::Fichero fichero = sirel::Embajadas::Fichero::decodificar(embajadas);
  std::string mayor;
  std::size_t oficinas = 0;
  for (const auto& [codigo, lista] : fichero.paises) {
    if (lista.size() > oficinas) {
      oficinas = lista.size();
      mayor = codigo;
    }
  }
  std::size_t c = 0;
  const double tPaises = bench::mediana(veces, [&] { c += sirel::Enchufes::paises("C").size(); }, 3);
  const double tDe = bench::mediana(veces, [&] { c += sirel::Embajadas::de(mayor).size(); }, 3);

  std::printf("Decoding the three resources (%zu, %zu and %zu bytes; median of %d runs)\n", enchufes.size(),
              embajadas.size(), entrada.size(), veces);
  std::printf("  ours:  %8.3f ms\n", tNuestro);
  std::printf("  floor: %8.3f ms  (the JSON library's parse alone)\n", tSuelo);
  std::printf("  ratio: %8.2f     target: within 2\n", tNuestro / tSuelo);
  std::printf("Enchufes::paises(\"C\"): %6.4f ms   Embajadas::de(\"%s\"), %zu offices: %6.4f ms   target: under 0.2 ms\n",
              tPaises, mayor.c_str(), oficinas, tDe);
  if (a == 0 || b == 0 || c == 0) return 1;
  return tNuestro / tSuelo <= 2 && tPaises < 0.2 && tDe < 0.2 ? 0 : 2;
}
