// The country cards:
// - Paises::pais on a million codes in mixed case (nine in ten are built-in codes, the rest
//   are not), against the floor of the same run: each code upper-cased as ASCII into a string
//   and looked for in a plain list of the 42 codes. Target: within 3 times the floor.
// - Pais::nombreAMostrar for the 42 codes under en_US, all of them: the first round (the
//   locale's names loaded) and the median of later rounds. Target: under 2 ms in all.
//
//   bench_tarjetas [rounds]   (default 11)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/Paises.h"
#include "comun/Medir.h"

namespace {

using sirel::Pais;
using sirel::Paises;

std::vector<std::string> codigos() {
  const char* const ajenos[] = {"XX", "ZZ", "QA", "Fra", "e", "", "ESP", "Us "};
  std::mt19937 azar(1'000'000);
  std::vector<std::string> v;
  v.reserve(1'000'000);
  for (int i = 0; i < 1'000'000; ++i) {
    std::string c;
    if (azar() % 10 == 0) {
      c = ajenos[azar() % std::size(ajenos)];
    } else {
      c = Paises::todos()[azar() % Paises::todos().size()].codigo;
    }
    for (char& letra : c)
      if (azar() % 2 && letra >= 'A' && letra <= 'Z') letra = static_cast<char>(letra - 'A' + 'a');
    v.push_back(std::move(c));
  }
  return v;
}

// The floor: what any lookup by code must do at least.
std::size_t suelo(const std::vector<std::string>& dados, const std::vector<std::string>& lista) {
  std::size_t encontrados = 0;
  for (const std::string& c : dados) {
    std::string arriba = c;
    for (char& letra : arriba)
      if (letra >= 'a' && letra <= 'z') letra = static_cast<char>(letra - 'a' + 'A');
    for (std::size_t i = 0; i < lista.size(); ++i) {
      if (lista[i] == arriba) {
        encontrados += i + 1;
        break;
      }
    }
  }
  return encontrados;
}

std::size_t nuestro(const std::vector<std::string>& dados) {
  const Pais* primero = &Paises::todos().front();
  std::size_t encontrados = 0;
  for (const std::string& c : dados)
    if (const Pais* p = Paises::pais(c)) encontrados += static_cast<std::size_t>(p - primero) + 1;
  return encontrados;
}

}  // namespace

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;

  // The names first, before anything else has loaded the locale's data.
  std::size_t letras = 0;
  const auto nombres = [&] {
    letras = 0;
    for (const Pais& p : Paises::todos()) letras += Pais::nombreAMostrar(p.codigo, p.nombre, "en_US").size();
  };
  (void)Paises::todos();
  const auto t0 = bench::Reloj::now();
  nombres();
  const double primeraVuelta = bench::ms(bench::Reloj::now() - t0);
  const double vuelta = bench::mediana(std::max(veces, 51), nombres);

  const std::vector<std::string> dados = codigos();
  std::vector<std::string> lista;
  for (const Pais& p : Paises::todos()) lista.push_back(p.codigo);
  std::size_t a = 0, b = 0;
  const double tSuelo = bench::mediana(veces, [&] { a = suelo(dados, lista); }, 1);
  const double tNuestro = bench::mediana(veces, [&] { b = nuestro(dados); }, 1);
  if (a != b) {
    std::fprintf(stderr, "tarjetas: the lookups found other cards than the floor (%zu, %zu)\n", a, b);
    return 1;
  }

  std::printf("Paises::pais, 1,000,000 mixed-case codes (median of %d runs)\n", veces);
  std::printf("  ours:  %8.2f ms  (%.1f ns per code)\n", tNuestro, tNuestro * 1e6 / static_cast<double>(dados.size()));
  std::printf("  floor: %8.2f ms  (ASCII upper-casing and a plain scan of the 42 codes)\n", tSuelo);
  std::printf("  ratio: %8.2f     target: within 3\n", tNuestro / tSuelo);
  std::printf("Pais::nombreAMostrar, the 42 codes under en_US (%zu bytes of names)\n", letras);
  std::printf("  first round: %6.3f ms  later rounds (median): %6.3f ms  target: under 2 ms\n", primeraVuelta, vuelta);
  return tNuestro / tSuelo <= 3 && primeraVuelta < 2 ? 0 : 2;
}
