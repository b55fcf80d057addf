// Times two things of the mountain routes, each against its floor:
// - importing a generated track of 100,000 points (about 10 MB of GPX) against reading the same
//   bytes with the XML event reader and handlers that do nothing (target: within 2 times);
// - saving a route of 50,000 fixes to the route store against sealing its already encoded JSON
//   and writing it atomically to the same folder (target: within 3 times).
//
//   bench_montana [runs]     default 7; each figure is the median of the runs
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/xml/Xml.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Montana/AlmacenDeRecorridos.h"
#include "SirelNucleo/Montana/GPX.h"
#include "comun/Medir.h"

namespace {

using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;
using sirel::PuntoDeRuta;
using sirel::Recorrido;

// A walk of `n` fixes a few metres apart, climbing and descending, one a second.
Recorrido ruta(int n) {
  Recorrido r(Uuid::nuevo(), "Travesía de los Pirineos", Fecha::desdeUnix(1'717'228'800));
  for (int i = 0; i < n; ++i) {
    const double t = i;
    r.meter(PuntoDeRuta{42.5 + 3e-5 * t + 2e-5 * std::sin(t / 50), 0.5 + 4e-5 * t, 1500 + 400 * std::sin(t / 3000),
                        Fecha::desdeUnix(1'717'228'800 + t), 3 + std::fmod(t, 7), 0.9 - t * 1e-6});
  }
  return r;
}

struct Nada final : plataforma::xml::Eventos {};

}  // namespace

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

  const std::string gpx = sirel::GPX::exportar(ruta(100'000));
  std::printf("track: 100,000 points, %.1f MB of GPX\n", static_cast<double>(gpx.size()) / 1e6);
  std::size_t puntos = 0;
  const double suelo = bench::mediana(veces, [&] {
    Nada nada;
    plataforma::xml::analizar(gpx, nada);
  }, 1);
  const double importar = bench::mediana(veces, [&] { puntos += sirel::GPX::importar(gpx).puntos().size(); }, 1);
  std::printf("XML events, empty handlers (floor) %8.1f ms\n", suelo);
  std::printf("GPX::importar                      %8.1f ms   %.2f x the floor (target <= 2)\n", importar,
              importar / suelo);

  char plantilla[] = "/tmp/bench_montana.XXXXXX";
  if (!::mkdtemp(plantilla)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path carpeta = plantilla;
  sirel::AlmacenDeLlavesEnMemoria llaves;
  const sirel::AlmacenDeRecorridos almacen(carpeta, llaves);
  const Recorrido larga = ruta(50'000);
  almacen.guardar(larga);  // the folder and the key exist before timing
  const sirel::Cifrado cifrado = almacen.cifrado();
  const std::string json = plataforma::json::codificar(larga);
  const auto otro = almacen.carpeta() / "suelo.sirel";
  // Floor and save run in turns, so that a loaded machine weighs on both alike.
  std::vector<double> sellados, guardados, codificados;
  for (int i = 0; i <= veces; ++i) {
    auto t0 = bench::Reloj::now();
    plataforma::ficheros::escribirAtomico(otro, cifrado.cerrar(plataforma::base::bytesDe(json)));
    auto t1 = bench::Reloj::now();
    almacen.guardar(larga);
    auto t2 = bench::Reloj::now();
    const std::size_t n = plataforma::json::codificar(larga).size();
    auto t3 = bench::Reloj::now();
    if (i == 0 || n == 0) continue;  // the first round warms caches
    sellados.push_back(bench::ms(t1 - t0));
    guardados.push_back(bench::ms(t2 - t1));
    codificados.push_back(bench::ms(t3 - t2));
  }
  const auto mediana = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double sellar = mediana(sellados), guardar = mediana(guardados);
  std::printf("route: 50,000 fixes, %.1f MB of JSON\n", static_cast<double>(json.size()) / 1e6);
  std::printf("seal and write the JSON (floor)    %8.1f ms\n", sellar);
  std::printf("AlmacenDeRecorridos::guardar       %8.1f ms   %.2f x the floor (target <= 3)\n", guardar, guardar / sellar);
  std::printf("  of which encoding the JSON       %8.1f ms\n", mediana(codificados));
  std::filesystem::remove_all(carpeta);
  return puntos == 0 ? 1 : 0;
}
