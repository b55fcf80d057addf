// The destination share file and the merging of received destinations, each against its floor:
//
// 1. Opening a 5 MB open file (the largest opened) against one parse of the same JSON bytes by
//    the JSON library: within 2 times.
// 2. Opening a sealed file of 100 places at 600,000 iterations against the key derivation alone
//    (the same PBKDF2 on the same password, salt and count): within 1.05 times.
// 3. Merging 2,000 received places, none of them already there, into a destination of 2,000
//    of the same kind (importar into one's own destination) against folding the 4,000 names
//    once and comparing the 4 million pairs of folded names: within 3 times.
//
//   bench_destino [runs]     default 11; each figure is the median of the runs, each ratio the
//                            median of the runs' ratios (floor and operation take turns)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/MismoSitio.h"
#include "SirelNucleo/Viaje/ZuzovudavDestino.h"
#include "comun/Medir.h"

namespace {

using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;
using namespace sirel;
namespace Zuzovudav = sirel::ZuzovudavDestino;

constexpr std::string_view kContrasena = "contraseña del destino";
const Fecha kAhora{760'000'000};

std::string numero(int n) {
  char t[16];
  std::snprintf(t, sizeof t, "%05d", n);
  return t;
}

// A place with every field: about 460 bytes of JSON.
Sitio lleno(int n) {
  Sitio s(Uuid::nuevo(), TipoDeSitio::restaurante, "Café del Puerto nº " + numero(n),
          "Calle de la Marina " + std::to_string(n % 300) + ", 11001",
          Coordenadas{36.5 + (n % 1000) * 0.001, -6.3 + (n / 1000) * 0.001}, "+34 600 000 " + numero(n % 1000),
          "reservas" + std::to_string(n) + "@puerto.example", "https://puerto.example/" + numero(n), "13:00-16:00",
          "Pedir mesa en la terraza; cierra los lunes. Probar el pescado del día.");
  s.dia = n % 14;
  s.visitado = n % 2 == 0;
  s.fotos = std::vector<Uuid>{Uuid::nuevo(), Uuid::nuevo()};
  return s;
}

Destino destinoDe(int sitios) {
  Destino d(Uuid::nuevo(), "Cádiz", {});
  for (int i = 0; i < sitios; ++i) d.sitios.push_back(lleno(i));
  return d;
}

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Floor and operation in turns; the figures and the ratio as medians.
template <typename Suelo, typename Operacion>
void enTurnos(int veces, const char* nombreSuelo, Suelo&& suelo, const char* nombre, Operacion&& operacion,
              double objetivo) {
  suelo();
  operacion();
  std::vector<double> suelos, operaciones, razones;
  for (int i = 0; i < veces; ++i) {
    suelos.push_back(bench::mediana(1, suelo));
    operaciones.push_back(bench::mediana(1, operacion));
    razones.push_back(operaciones.back() / suelos.back());
  }
  std::printf("  %-44s %9.1f ms\n", nombreSuelo, mediana(suelos));
  std::printf("  %-44s %9.1f ms   %.3f x the floor (target <= %g)\n", nombre, mediana(operaciones), mediana(razones),
              objetivo);
}

}  // namespace

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  std::size_t traidos = 0;

  // 1. The largest open file.
  const std::size_t porSitio = Zuzovudav::exportar(destinoDe(2), {}, "Ana", {}, kAhora, 0).size() -
                               Zuzovudav::exportar(destinoDe(1), {}, "Ana", {}, kAhora, 0).size();
  Destino grande = destinoDe(static_cast<int>(Zuzovudav::tamanoMaximo / porSitio) + 1);
  Bytes abierto;
  while (abierto.empty()) {
    try {
      abierto = Zuzovudav::exportar(grande, {}, "Ana", {}, kAhora, 0);
    } catch (const FalloZuzovudav&) {  // one place too many: the file would not open
      grande.sitios.pop_back();
    }
  }
  std::printf("open file: %zu places, %zu bytes\n", grande.sitios.size(), abierto.size());
  enTurnos(
      veces, "JSON library's parse alone (floor)",
      [&] { traidos += plataforma::json::Json::parse(abierto.begin() + 18, abierto.end()).size(); }, "abrir",
      [&] { traidos += Zuzovudav::abrir(abierto).destino.sitios.size(); }, 2);

  // 2. A sealed file at the application's count.
  const Bytes sellado = Zuzovudav::exportar(destinoDe(100), {}, "Ana", kContrasena, kAhora, Zuzovudav::vueltasDeSerie);
  const Bytes sal(sellado.begin() + 18, sellado.begin() + 34);
  std::printf("sealed file: 100 places, %zu bytes, %u iterations\n", sellado.size(), Zuzovudav::vueltasDeSerie);
  enTurnos(
      veces, "key derivation alone (floor)",
      [&] {
        traidos += plataforma::cripto::pbkdf2Sha256(plataforma::texto::nfcSecreto(kContrasena), sal,
                                                    Zuzovudav::vueltasDeSerie, 32)
                       .size();
      },
      "abrir", [&] { traidos += Zuzovudav::abrir(sellado, kContrasena).destino.sitios.size(); }, 1.05);

  // 3. Merging 2,000 new places into 2,000.
  constexpr int kSitios = 2'000;
  MisDestinos mios{{destinoDe(kSitios)}};
  Destino recibido(Uuid::nuevo(), "Cádiz, de Ana", {});
  for (int i = 0; i < kSitios; ++i) recibido.sitios.push_back(lleno(kSitios + i));
  const FicheroDeDestino fichero{1, "Ana", kAhora, recibido};
  const Uuid id = mios.destinos[0].id;
  std::printf("merging %d received places into a destination of %d, none already there\n", kSitios, kSitios);
  enTurnos(
      veces, "fold 4,000 names, compare 4,000,000 pairs (floor)",
      [&] {
        std::vector<std::string> suyos, nuestros;
        for (const Sitio& s : mios.destinos[0].sitios) nuestros.push_back(MismoSitio::nombreComparable(s.nombre));
        for (const Sitio& s : recibido.sitios) suyos.push_back(MismoSitio::nombreComparable(s.nombre));
        std::size_t iguales = 0;
        for (const std::string& a : suyos)
          for (const std::string& b : nuestros) iguales += a == b;
        traidos += iguales + suyos.size();
      },
      "importar (enMiDestino)",
      [&]() -> bench::Reloj::duration {
        MisDestinos copia = mios;
        const auto inicio = bench::Reloj::now();
        traidos += copia.importar(fichero, ComoGuardar::enMiDestino(id)).has_value();
        const auto tiempo = bench::Reloj::now() - inicio;
        traidos += copia.destinos[0].sitios.size();
        return tiempo;
      },
      3);
  return traidos > 0 ? 0 : 1;
}
