// RelojesSolos::faltan with 2,000 booking positions and 2,000 clock cities, none near another
// (the worst case: every candidate is measured against every covered position and is then
// reported), against the floor, the same great-circle distances in a plain loop. Target: within
// 1.5 times. Then 1,000 clock labels (hora and RelojPartida::texto against a departure city)
// against the zone offset lookups alone that they need. Target: within 3 times.
//
//   bench_reloj [veces]   (default 15)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/Distancia.h"
#include "SirelNucleo/Viaje/Relojes.h"
#include "comun/Medir.h"

namespace {

using sirel::Coordenadas;

constexpr std::size_t kCadaUno = 2'000;

// A grid 1 degree of latitude by 2 of longitude between 25 S and 25 N: no two points within
// 100 km of each other.
Coordenadas punto(std::size_t k) {
  return {-25.0 + static_cast<double>(k / 80), -170.0 + 2.0 * static_cast<double>(k % 80)};
}

}  // namespace

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::atoi(argv[1]) : 15;
  sirel::MiViaje viaje;
  sirel::CuadernoDeViaje cuaderno;
  for (std::size_t k = 0; k < 2 * kCadaUno; ++k) {
    const Coordenadas p = punto(k);
    plataforma::base::Uuid id{};
    if (k % 2 == 0) {
      cuaderno.ciudades.emplace_back(id, "Ciudad", "UTC", p.latitud, p.longitud);
    } else {
      viaje.reservas.emplace_back(id, sirel::TipoDeReserva::hotel, "Reserva", std::nullopt, p);
    }
  }
  const sirel::MisDestinos destinos;

  volatile double sumidero = 0;
  std::size_t hallados = 0;
  const double faltan = bench::mediana(veces, [&] { hallados = sirel::RelojesSolos::faltan(viaje, destinos, cuaderno).size(); }, 1);
  const double suelo = bench::mediana(
      veces,
      [&] {
        std::vector<Coordenadas> cubiertas;
        for (const auto& c : cuaderno.ciudades) cubiertas.push_back({c.latitud, c.longitud});
        double s = 0;
        for (const auto& r : viaje.reservas) {
          const Coordenadas& p = *r.coordenadas;
          bool cerca = false;
          for (const Coordenadas& c : cubiertas) {
            const double d = sirel::distancia::porArcoseno(c.latitud, c.longitud, p.latitud, p.longitud);
            s += d;
            if (d < sirel::RelojesSolos::radio) cerca = true;
          }
          if (!cerca) cubiertas.push_back(p);
        }
        sumidero = sumidero + s;
      },
      1);
  std::printf("faltan, %zu bookings and %zu clocks (%zu reported) %9.3f ms\n", kCadaUno, kCadaUno, hallados, faltan);
  std::printf("floor: the same distances in a plain loop       %9.3f ms\n", suelo);
  std::printf("ratio %.2f (target: within 1.5)\n\n", faltan / suelo);

  const char* zonas[] = {"Europe/Madrid",   "Asia/Tokyo",      "America/New_York", "Asia/Kathmandu",
                         "Australia/Sydney", "Europe/London",   "Asia/Kolkata",     "America/Sao_Paulo",
                         "Pacific/Chatham", "Africa/Nairobi"};
  std::vector<sirel::CiudadDelReloj> relojes;
  for (std::size_t i = 0; i < 1'000; ++i) relojes.emplace_back(plataforma::base::Uuid{}, "Ciudad", zonas[i % 10], 0, 0);
  const std::optional<sirel::CiudadDelReloj> partida =
      sirel::CiudadDelReloj(plataforma::base::Uuid{}, "Madrid", "Europe/Madrid", 40.4, -3.7);
  const plataforma::tiempo::Zona aparato = plataforma::tiempo::Zona::utc();
  const plataforma::tiempo::Fecha ahora = plataforma::tiempo::Fecha::desdeUnix(1'720'000'000);
  const double etiquetas = bench::mediana(
      veces,
      [&] {
        std::size_t n = 0;
        for (const auto& r : relojes) n += r.hora(ahora).size() + sirel::RelojPartida::texto(r, partida, aparato, ahora).size();
        sumidero = sumidero + static_cast<double>(n);
      },
      1);
  const double desfases = bench::mediana(
      veces,
      [&] {
        long n = 0;
        for (const auto& r : relojes) {
          n += plataforma::tiempo::Zona::conId(r.zona)->desfaseEn(ahora).value_or(0);
          n += plataforma::tiempo::Zona::conId(partida->zona)->desfaseEn(ahora).value_or(0);
        }
        sumidero = sumidero + static_cast<double>(n);
      },
      1);
  std::printf("1,000 clock labels (hora and texto)  %9.3f ms\n", etiquetas);
  std::printf("floor: their zone offset lookups     %9.3f ms\n", desfases);
  std::printf("ratio %.2f (target: within 3)\n", etiquetas / desfases);
  return 0;
}
