// Filing bookings automatically under the destination near them (ponerEnSuDestino): 1,000
// bookings over 200 destinations of 50 places each. Every booking lies by the last place of the
// last destination, so each call walks all 10,000 places for the id, computes 10,000
// distances before it finds the destination, then compares the 200 destination names and
// files the booking. The floor is the same 10,000 distance computations in a plain loop.
// Target: within 3 times the floor.
//
//   bench_archivar [rondas]   (default 7; the median round is reported)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/Distancia.h"
#include "SirelNucleo/Viaje/MiViaje.h"
#include "comun/Medir.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;

constexpr int kDestinos = 200;
constexpr int kSitios = 50;
constexpr int kReservas = 1'000;

// Destinations on a grid two degrees apart; the places of one spread over about 15 km around
// it, except the last destination's, spread one degree apart so that only its last place lies
// near the bookings.
MisDestinos destinos() {
  MisDestinos d;
  for (int i = 0; i < kDestinos; ++i) {
    const double lat = -50 + 2.0 * (i / 20), lon = -170 + 2.0 * (i % 20);
    Destino x(Uuid::nuevo(), "Destino número " + std::to_string(i), {});
    for (int j = 0; j < kSitios; ++j) {
      const bool ultimo = i == kDestinos - 1;
      const Coordenadas c = ultimo ? Coordenadas{lat - (kSitios - 1 - j) * 1.0, lon + 40}
                                   : Coordenadas{lat + 0.01 * (j % 10), lon + 0.02 * (j / 10)};
      x.sitios.emplace_back(Uuid::nuevo(), TipoDeSitio::museo, "Sitio " + std::to_string(j), std::nullopt, c);
    }
    d.destinos.push_back(std::move(x));
  }
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas = argc > 1 ? std::atoi(argv[1]) : 7;
  const MisDestinos base = destinos();
  const Coordenadas junto = *base.destinos.back().sitios.back().coordenadas;
  std::vector<Reserva> reservas;
  for (int i = 0; i < kReservas; ++i)
    reservas.emplace_back(Uuid::nuevo(), TipoDeReserva::hotel, "Hotel " + std::to_string(i), "Calle " + std::to_string(i),
                          Coordenadas{junto.latitud + 0.001 * (i % 10), junto.longitud});

  int archivadas = 0;
  const double archivar = bench::mediana(rondas, [&]() {
    MisDestinos d = base;
    const auto inicio = bench::Reloj::now();
    for (const Reserva& r : reservas)
      if (d.ponerEnSuDestino(r)) ++archivadas;
    return bench::Reloj::now() - inicio;
  });

  std::vector<Coordenadas> todas;
  for (const Destino& x : base.destinos)
    for (const Sitio& s : x.sitios) todas.push_back(*s.coordenadas);
  volatile double sumidero = 0;
  const double suelo = bench::mediana(rondas, [&]() {
    double suma = 0;
    for (const Reserva& r : reservas)
      for (const Coordenadas& c : todas)
        suma += distancia::porArcoseno(c.latitud, c.longitud, r.coordenadas->latitud, r.coordenadas->longitud);
    sumidero = suma;
  });

  if (archivadas != rondas * kReservas) {
    std::fprintf(stderr, "only %d of %d bookings were filed\n", archivadas, rondas * kReservas);
    return 1;
  }
  const double porReserva = archivar * 1000 / kReservas, sueloPorReserva = suelo * 1000 / kReservas;
  std::printf("ponerEnSuDestino, %d bookings over %d destinations of %d places\n", kReservas, kDestinos, kSitios);
  std::printf("  per booking:                      %8.2f us\n", porReserva);
  std::printf("  floor, %d distances per booking: %8.2f us\n", kDestinos * kSitios, sueloPorReserva);
  std::printf("  ratio:                            %8.2f (target: at most 3)\n", porReserva / sueloPorReserva);
  return 0;
}
