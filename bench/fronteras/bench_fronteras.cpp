// The border lookup over the shipped outlines:
// - loading: decoding the embedded file and building the table, against parsing the same bytes
//   with the JSON library alone, into the platform's tree. Target: within 2 times.
// - land: Fronteras::pais on 2,000 random positions inside the 42 built-in countries, against
//   a plain ray-casting loop over every ring of the file in the same run. Target: within 1/10
//   of the loop.
// - sea: 2,000 positions off a coast, answered by the nearest-border step. Target: under 1 ms
//   each (the slowest of them, each timed as its best of three).
// - PaisDelViaje::propuesto for 1,000 positions of those above. Target: under 20 ms.
//
//   bench_fronteras [rounds]   (default 7)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Viaje/Fronteras.h"
#include "SirelNucleo/Viaje/PaisDelViaje.h"
#include "SirelNucleo/Viaje/Paises.h"
#include "SirelNucleo/Viaje/Recursos.h"
#include "comun/Medir.h"

namespace {

using sirel::Coordenadas;
using sirel::Fronteras;

// The first country of the file that an odd number of its rings holds, every ring visited.
const std::string* rayos(const std::vector<Fronteras::Anillos>& paises, double x, double y) {
  for (const Fronteras::Anillos& p : paises) {
    bool impar = false;
    for (const Fronteras::Anillo& r : p.anillos) {
      for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
        const double xi = r[i][0], yi = r[i][1], xj = r[j][0], yj = r[j][1];
        if ((yi > y) != (yj > y) && x < (y - yi) * (xj - xi) / (yj - yi) + xi) impar = !impar;
      }
    }
    if (impar) return &p.codigo;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::string_view bytes = *sirel::recursos::incrustado("fronteras");

  std::size_t n = 0;
  const double tCarga = bench::mediana(veces, [&] { n += Fronteras::Tabla(Fronteras::Fichero::decodificar(bytes)).paises().size(); });
  // The floor: the same bytes parsed into the platform's JSON tree (nlohmann's ordered_json).
  const double tJson = bench::mediana(veces, [&] { n += plataforma::json::analizar(bytes).size(); });

  const std::vector<Fronteras::Anillos>& paises = Fronteras::paises();
  std::mt19937_64 azar(42);
  std::uniform_real_distribution<double> unidad(0, 1), cerca(-0.3, 0.3);

  // Land: a built-in country at random, a position in its box until the lookup says inside.
  std::vector<Coordenadas> tierra;
  const auto& tarjetas = sirel::Paises::todos();
  while (tierra.size() < 2000) {
    const std::string& codigo = tarjetas[azar() % tarjetas.size()].codigo;
    const auto it = std::find_if(paises.begin(), paises.end(), [&](const auto& p) { return p.codigo == codigo; });
    const Fronteras::Caja& c = it->caja;
    const Coordenadas p{c.minLat + unidad(azar) * (c.maxLat - c.minLat), c.minLon + unidad(azar) * (c.maxLon - c.minLon)};
    const std::string* dentro = rayos(paises, p.longitud, p.latitud);
    if (dentro && *dentro == codigo) tierra.push_back(p);
  }
  // Sea: near a border point, inside no outline, yet given a country.
  std::vector<Coordenadas> mar;
  while (mar.size() < 2000) {
    const Fronteras::Anillos& pais = paises[azar() % paises.size()];
    const Fronteras::Anillo& r = pais.anillos[azar() % pais.anillos.size()];
    const Fronteras::Punto& q = r[azar() % r.size()];
    const Coordenadas p{q[1] + cerca(azar), q[0] + cerca(azar)};
    if (p.validas() && !rayos(paises, p.longitud, p.latitud) && Fronteras::pais(p)) mar.push_back(p);
  }

  std::size_t a = 0, b = 0;
  const double tNuestro = bench::mediana(veces, [&] {
    for (const Coordenadas& p : tierra) a += Fronteras::pais(p)->size();
  });
  const double tRayos = bench::mediana(std::max(1, veces / 3), [&] {
    for (const Coordenadas& p : tierra) b += rayos(paises, p.longitud, p.latitud)->size();
  });
  // Each position's best of three, so that a preemption of this process on a loaded machine is
  // not taken for the lookup's own time.
  double peorMar = 0;
  for (const Coordenadas& p : mar) {
    double mejor = 1e9;
    for (int vez = 0; vez < 3; ++vez) {
      const auto t0 = bench::Reloj::now();
      a += Fronteras::pais(p)->size();
      mejor = std::min(mejor, bench::ms(bench::Reloj::now() - t0));
    }
    peorMar = std::max(peorMar, mejor);
  }
  const double tMar = bench::mediana(veces, [&] {
    for (const Coordenadas& p : mar) a += Fronteras::pais(p)->size();
  });
  std::vector<Coordenadas> viaje(tierra.begin(), tierra.begin() + 500);
  viaje.insert(viaje.end(), mar.begin(), mar.begin() + 500);
  std::optional<std::string> propuesto;
  const double tPropuesto = bench::mediana(veces, [&] { propuesto = sirel::PaisDelViaje::propuesto(viaje); });

  const double porTierra = tNuestro * 1000 / static_cast<double>(tierra.size());
  std::printf("Loading the outlines (%zu bytes, %zu countries; median of %d runs)\n", bytes.size(), paises.size(), veces);
  std::printf("  ours:       %8.2f ms\n  JSON parse: %8.2f ms\n  ratio:      %8.2f     target: within 2\n", tCarga,
              tJson, tCarga / tJson);
  std::printf("Fronteras::pais, %zu land positions of the built-in countries\n", tierra.size());
  std::printf("  ours:       %8.3f ms  (%.2f us per position)\n", tNuestro, porTierra);
  std::printf("  ray casting over every ring: %8.3f ms  (%.2f us per position)\n", tRayos,
              tRayos * 1000 / static_cast<double>(tierra.size()));
  std::printf("  ratio:      %8.4f     target: within 1/10\n", tNuestro / tRayos);
  std::printf("Fronteras::pais, %zu sea positions near a coast\n", mar.size());
  std::printf("  all:        %8.3f ms  (%.2f us per position), slowest %.3f ms   target: under 1 ms each\n", tMar,
              tMar * 1000 / static_cast<double>(mar.size()), peorMar);
  std::printf("PaisDelViaje::propuesto, %zu positions: %.3f ms (%s)   target: under 20 ms\n", viaje.size(), tPropuesto,
              propuesto ? propuesto->c_str() : "none");
  if (a == 0 || b == 0 || n == 0) return 1;
  return tCarga / tJson <= 2 && tNuestro / tRayos <= 0.1 && peorMar < 1 && tPropuesto < 20 ? 0 : 2;
}
