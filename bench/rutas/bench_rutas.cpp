// SeguirRuta::donde on a generated 100,000-point walk: the median time of one position's
// answer, against the floor, one plain pass over the same segments computing the same two
// great-circle distances per segment (its length and a distance to the user) and nothing else.
// Target: within 1.5 times the floor.
//
//   bench_rutas [veces]   (default 30)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "SirelNucleo/Viaje/Distancia.h"
#include "SirelNucleo/Viaje/Rutas.h"
#include "comun/Medir.h"

namespace {

using sirel::Coordenadas;

constexpr std::size_t kPuntos = 100'000;
const double kMetrosPorGrado = 6'371'000.0 * std::numbers::pi / 180.0;

// A wandering walk of 5 to 30 m steps from Madrid.
std::vector<Coordenadas> paseo() {
  std::mt19937 azar(100000);
  std::uniform_real_distribution<double> paso(5, 30), giro(-0.6, 0.6);
  std::vector<Coordenadas> linea{{40.4168, -3.7038}};
  double rumbo = 0;
  while (linea.size() < kPuntos) {
    const Coordenadas& u = linea.back();
    rumbo += giro(azar);
    const double m = paso(azar);
    const double porGradoLon = kMetrosPorGrado * std::cos(u.latitud * sirel::distancia::kRadianesPorGrado);
    linea.push_back({u.latitud + m * std::cos(rumbo) / kMetrosPorGrado, u.longitud + m * std::sin(rumbo) / porGradoLon});
  }
  return linea;
}

}  // namespace

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::atoi(argv[1]) : 30;
  const std::vector<Coordenadas> linea = paseo();
  const sirel::SeguirRuta ruta(linea);
  std::vector<Coordenadas> usuarios;
  for (std::size_t i = 0; i < 64; ++i) {
    const Coordenadas& c = linea[(i * 1559) % linea.size()];
    usuarios.push_back({c.latitud + 0.0002, c.longitud - 0.0001});
  }

  volatile double sumidero = 0;
  const double donde = bench::mediana(
      veces,
      [&](int i) {
        const auto d = ruta.donde(usuarios[static_cast<std::size_t>(i) % usuarios.size()]);
        sumidero = sumidero + d->hecho + d->falta + d->apartado;
      },
      3);
  const double suelo = bench::mediana(
      veces,
      [&](int i) {
        const Coordenadas& p = usuarios[static_cast<std::size_t>(i) % usuarios.size()];
        double s = 0, menor = 1e300;
        for (std::size_t k = 0; k + 1 < linea.size(); ++k) {
          const Coordenadas& a = linea[k];
          const Coordenadas& b = linea[k + 1];
          s += sirel::distancia::porArcoseno(a.latitud, a.longitud, b.latitud, b.longitud);
          const double d = sirel::distancia::porArcoseno(p.latitud, p.longitud, a.latitud, a.longitud);
          if (d < menor) menor = d;
        }
        sumidero = sumidero + s + menor;
      },
      3);
  const double total = ruta.total();
  std::printf("route of %zu points, %.1f km\n", linea.size(), total / 1000);
  std::printf("SeguirRuta.donde, one fix      %8.3f ms\n", donde);
  std::printf("floor: one pass, same distances %8.3f ms\n", suelo);
  std::printf("ratio %.2f (target: within 1.5)\n", donde / suelo);
  return 0;
}
