// The country search of the money table (DineroDePaises::buscar) over the shipped table, on
// every prefix of 50 queries typed letter by letter (country names in Spanish, English and
// their own languages, currency codes and names), against the floor of the same run: each
// prefix brought to its comparison form and looked for at the start of every row's names in
// that form, made once beforehand. Targets: within 3 times the floor, under 0.2 ms a keystroke.
//
//   bench_paises [rounds]   (default 21)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/DineroDePaises.h"
#include "comun/Medir.h"

namespace {

using sirel::DineroDePaises;
using sirel::PaisConDinero;

const char* const kConsultas[] = {
    "España",       "Francia",        "Japón",         "Estados Unidos", "Reino Unido",   "Alemania",
    "Deutschland",  "Italia",         "Portugal",      "México",         "Argentina",     "Brasil",
    "Marruecos",    "Nueva Zelanda",  "Australia",     "Canadá",         "Suiza",         "Noruega",
    "Islandia",     "Tailandia",      "Vietnam",       "Corea del Sur",  "China",         "India",
    "Egipto",       "Turquía",        "Grecia",        "Croacia",        "Países Bajos",  "Bélgica",
    "Sri Lanka",    "Costa Rica",     "Perú",          "Chile",          "Colombia",      "Cuba",
    "Sudáfrica",    "Kenia",          "Emiratos",      "Singapur",       "United Kingdom", "Switzerland",
    "Österreich",   "Polska",         "EUR",           "usd",            "jpy",           "dólar",
    "libra",        "franco suizo",
};

std::vector<std::string> prefijos() {
  std::vector<std::string> v;
  for (const char* c : kConsultas) {
    const auto letras = plataforma::texto::caracteres(c);
    for (const auto& r : letras) v.emplace_back(std::string_view(c).substr(0, r.fin));
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  const std::vector<std::string> dados = prefijos();
  const auto& paises = DineroDePaises::paises();

  std::vector<std::vector<std::string>> formas;
  for (const PaisConDinero& p : paises) {
    std::vector<std::string> f{DineroDePaises::normalizar(p.nombre)};
    for (const auto& o : p.otrosNombres) f.push_back(DineroDePaises::normalizar(o));
    formas.push_back(std::move(f));
  }
  (void)DineroDePaises::buscar("a");  // the table loaded

  std::size_t a = 0, b = 0;
  const double tSuelo = bench::mediana(veces, [&] {
    a = 0;
    for (const std::string& d : dados) {
      const std::string q = DineroDePaises::normalizar(d);
      if (q.empty()) continue;
      for (const auto& f : formas)
        for (const auto& n : f)
          if (n.starts_with(q)) {
            ++a;
            break;
          }
    }
  }, 2);
  const double tNuestro = bench::mediana(veces, [&] {
    b = 0;
    for (const std::string& d : dados) b += DineroDePaises::buscar(d).size();
  }, 2);
  if (b == 0 || a == 0) {
    std::fprintf(stderr, "paises: nothing found (%zu, %zu)\n", a, b);
    return 1;
  }
  const double porTecla = tNuestro / static_cast<double>(dados.size());
  std::printf("DineroDePaises::buscar, %zu keystrokes of %zu queries over %zu rows (median of %d runs)\n", dados.size(),
              std::size(kConsultas), paises.size(), veces);
  std::printf("  ours:  %8.3f ms  (%.4f ms a keystroke, %zu rows given)\n", tNuestro, porTecla, b);
  std::printf("  floor: %8.3f ms  (the prefix in comparison form, a prefix scan of every row's names: %zu rows)\n",
              tSuelo, a);
  std::printf("  ratio: %8.2f     targets: within 3, under 0.2 ms a keystroke\n", tNuestro / tSuelo);
  return tNuestro / tSuelo <= 3 && porTecla < 0.2 ? 0 : 2;
}
