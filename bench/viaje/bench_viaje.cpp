// The trip's three sealed documents, each read, changed once and written back whole: a notebook
// of 5,000 expenses, destinations holding 10,000 places, a trip of 1,000 bookings. The floor of
// each is what no reader can skip: opening the same file, one parse of its text by the JSON
// library into its own tree, one change to the tree, one dump, and sealing and atomically
// writing those bytes. Runs alternate between the two so neither gets a quieter stretch of the
// machine; the figure is the median. Target: within 2 times the floor.
//
//   bench_viaje [veces]   (default 15)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Viaje/CuadernoDeViaje.h"
#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/MiViaje.h"
#include "comun/Carpeta.h"
#include "comun/Medir.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::decimal::Decimal;
using plataforma::ficheros::Ruta;
using plataforma::json::Json;
using plataforma::tiempo::Fecha;

// A fixed start, so the spacing and the dates of the generated data do not depend on when the
// bench runs.
const Fecha kInicio = Fecha::desdeUnix(1'750'000'000);

// Builds the notebook from the index alone, apart from the identifiers, so its size and mix stay
// the same from run to run.
CuadernoDeViaje cuaderno(int gastos) {
  const char* monedas[] = {"EUR", "JPY", "USD", "GBP", "KWD"};
  CuadernoDeViaje c;
  for (int i = 0; i < 12; ++i)
    c.ciudades.emplace_back(Uuid::nuevo(), "Ciudad " + std::to_string(i), "Asia/Tokyo", 35.0 + i * 0.1, 139.0 + i * 0.1);
  for (int i = 0; i < 30; ++i) c.anadirTarea("Tarea antes de salir " + std::to_string(i));
  for (int i = 0; i < gastos; ++i) {
    // Adding 10 keeps the decimals at two digits: i = 1000 gives 3 and 20, that is "3.20".
    const std::string cantidad = std::to_string(i % 997) + "." + std::to_string(10 + i % 90);
    c.gastos.emplace_back(Uuid::nuevo(), "Cena en el restaurante " + std::to_string(i), Decimal::desdeTexto(cantidad),
                          monedas[i % 5], kInicio.mas(i * 611.5),
                          i % 4 == 0 ? std::optional<Uuid>(Uuid::nuevo()) : std::nullopt);
  }
  c.elegirPais("jp", PuestoPor::viaje);
  c.pareja = ParejaDeMonedas{"EUR", "JPY", "JP"};
  c.partida = CiudadDelReloj(Uuid::nuevo(), "Madrid", "Europe/Madrid", 40.4168, -3.7038);
  return c;
}

// The division drops a remainder: 10,000 places at 500 each make 20 destinations, but 1,050 would
// make 2 and only 1,000 places. porDestino must not be zero.
MisDestinos destinos(int sitios, int porDestino) {
  MisDestinos d;
  for (int i = 0; i < sitios / porDestino; ++i) {
    Destino destino(Uuid::nuevo(), "Destino " + std::to_string(i), {});
    for (int k = 0; k < porDestino; ++k) {
      // n numbers the places across all destinations, so names and coordinates do not repeat: with
      // 500 each, i = 2 and k = 3 give 1003.
      const int n = i * porDestino + k;
      Sitio s(Uuid::nuevo(), kTiposDeSitio[static_cast<std::size_t>(n) % kTiposDeSitio.size()],
              "Sitio número " + std::to_string(n), "Calle Mayor " + std::to_string(n) + ", 28013 Madrid",
              Coordenadas{40.0 + n * 1e-4, -3.7 + n * 1e-4});
      // The strides of 3, 5 and 7 mix places with none, some or all of the optional fields; all
      // three meet at n = 0 and then every 105 places. The day stays between 1 and 14: n = 15
      // gives 2.
      if (n % 3 == 0) s.nota = "Abre a las nueve; reservar mesa con antelación";
      if (n % 5 == 0) s.dia = n % 14 + 1;
      if (n % 7 == 0) s.fotos = std::vector{Uuid::nuevo(), Uuid::nuevo()};
      destino.sitios.push_back(std::move(s));
    }
    d.destinos.push_back(std::move(destino));
  }
  return d;
}

// Even indexes become flights and odd ones hotels, so 1,000 bookings are 500 of each, with starts
// eight hours apart.
MiViaje viaje(int reservas) {
  MiViaje v;
  v.nombre = "Japón en otoño";
  for (int i = 0; i < reservas; ++i) {
    const Fecha desde = kInicio.mas(i * 86400.0 / 3);
    if (i % 2 == 0) {
      Reserva r(Uuid::nuevo(), TipoDeReserva::vuelo, "Vuelo " + std::to_string(i));
      r.numeroDeReserva = "ABC" + std::to_string(100 + i);
      r.desde = desde;
      r.hasta = desde.mas(3 * 3600);
      DetallesDeReserva d;
      Tramo t("IB " + std::to_string(3000 + i), "Iberia", "MAD", "NRT");
      t.salida = desde;
      t.llegada = desde.mas(13 * 3600);
      t.terminalSalida = "T4S";
      t.asiento = "23A";
      d.tramos = std::vector{t};
      // Starting from 1,000,000 keeps seven digits after the prefix, so all the ticket numbers
      // have the same length.
      d.billete = "075" + std::to_string(1'000'000 + i);
      r.detalles = d;
      v.reservas.push_back(std::move(r));
    } else {
      Reserva r(Uuid::nuevo(), TipoDeReserva::hotel, "Hotel " + std::to_string(i), "Shinjuku 3-" + std::to_string(i),
                Coordenadas{35.69, 139.70}, "+81 3 0000 0000");
      r.desde = desde;
      r.hasta = desde.mas(2 * 86400);
      // The remainder keeps the room between 100 and 999: i = 901 gives 101.
      r.habitacion = std::to_string(100 + i % 900);
      DetallesDeReserva d;
      d.habitaciones = 1 + i % 3;
      d.comidas = std::vector{DetallesDeReserva::Comida::desayuno};
      // The negative offset puts the end of free cancellation one day before the stay begins.
      d.cancelarGratisHasta = desde.mas(-86400);
      r.detalles = d;
      v.reservas.push_back(std::move(r));
    }
  }
  return v;
}

// Medians of both sides, in milliseconds; their quotient is what the target is set on.
struct Cifra {
  double nuestro = 0;
  double suelo = 0;
};

// Our read-change-write against the floor's, over the same file and the same change.
template <typename T, typename Cambio, typename CambioDelArbol>
Cifra medir(const FicheroCifrado<T>& fichero, const T& valor, Cambio cambiar, CambioDelArbol cambiarArbol, int veces) {
  // Both sides start by reading the file, so it has to exist before the first of them runs.
  fichero.guardar(valor);
  // Nothing restores the file between runs: each side reads what the other left and adds to it. At
  // the default 15 rounds, warm-up included, that is at most 32 more expenses on 5,000, too few to
  // shift the figure much.
  const auto nuestro = [&] {
    std::optional<T> v = fichero.leer();
    if (!v) std::abort();
    cambiar(*v);
    fichero.guardar(*v);
  };
  const auto suelo = [&] {
    const auto claro = fichero_cifrado::leerAbierto(fichero.fichero(), fichero.cifrado());
    if (!claro) std::abort();
    Json arbol = Json::parse(claro->begin(), claro->end());
    // The next run of nuestro decodes what this writes, so the change to the tree must leave a
    // document that T can still read; otherwise leer fails and the program stops.
    cambiarArbol(arbol);
    fichero_cifrado::cerrarYEscribir(fichero.fichero(), fichero.cifrado(), arbol.dump());
  };
  // One untimed run of each first, so that first-use costs stay out of the samples.
  nuestro();
  suelo();
  std::vector<double> n, s;
  for (int i = 0; i < veces; ++i) {
    n.push_back(bench::mediana(1, nuestro));
    s.push_back(bench::mediana(1, suelo));
  }
  std::sort(n.begin(), n.end());
  std::sort(s.begin(), s.end());
  // The upper middle value when the count is even. veces must be at least 1, which main sees to.
  return {n[n.size() / 2], s[s.size() / 2]};
}

// bytes is the size of the sealed file on disk once the runs are over, additions included, not
// that of the plain text.
void informar(const char* que, std::uintmax_t bytes, const Cifra& c) {
  std::printf("%-34s %8.1f KB  %8.2f ms   floor %8.2f ms   %.2fx\n", que, static_cast<double>(bytes) / 1024, c.nuestro,
              c.suelo, c.nuestro / c.suelo);
}

}  // namespace

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const bench::Carpeta carpeta("viaje");
  plataforma::base::Bytes llave(32);
  // The cast wraps at 256: i = 19 gives 252 and i = 20 gives 265, kept as 9. A fixed pattern is
  // enough here, as the key only seals generated data.
  for (std::size_t i = 0; i < llave.size(); ++i) llave[i] = static_cast<std::uint8_t>(i * 13 + 5);
  const Cifrado cifrado = Cifrado::desdeBytes(llave);
  const Ruta viajeUno = carpeta / "viajes";

  std::printf("read, change once, write back (median of %d), against parse + change + dump + open + seal + write\n",
              veces);
  double peor = 0;

  {
    const auto f = CuadernoDeViaje::fichero(viajeUno, cifrado);
    const CuadernoDeViaje c = cuaderno(5000);
    // Encoded and parsed ahead of the timing, so the floor pays only for adding a ready node, one
    // with the same shape as the expenses already in the file.
    const Json nuevo = plataforma::json::analizar(plataforma::json::codificar(c.gastos.front()));
    // push_back accepts a reference into its own vector even when it has to reallocate, so copying
    // the first expense this way is sound. The tree gets that same expense.
    const Cifra cifra = medir(
        f, c, [](CuadernoDeViaje& v) { v.gastos.push_back(v.gastos.front()); },
        [&](Json& a) { a["gastos"].push_back(nuevo); }, veces);
    informar("notebook, 5,000 expenses", std::filesystem::file_size(f.fichero()), cifra);
    peor = std::max(peor, cifra.nuestro / cifra.suelo);
  }
  {
    const auto f = MisDestinos::fichero(viajeUno, cifrado);
    const MisDestinos d = destinos(10'000, 500);
    const Sitio nuevo(Uuid::nuevo(), TipoDeSitio::museo, "Museo nuevo", std::nullopt, Coordenadas{40.41, -3.69});
    const Json nuevoEnArbol = plataforma::json::analizar(plataforma::json::codificar(nuevo));
    // Both changes go to the last destination: ours names it by its id, the tree takes the back of
    // the array.
    const Cifra cifra = medir(
        f, d, [&](MisDestinos& v) { v.guardarSitio(nuevo, v.destinos.back().id); },
        [&](Json& a) { a["destinos"].back()["sitios"].push_back(nuevoEnArbol); }, veces);
    informar("destinations, 10,000 places", std::filesystem::file_size(f.fichero()), cifra);
    peor = std::max(peor, cifra.nuestro / cifra.suelo);
  }
  {
    const auto f = MiViaje::fichero(viajeUno, cifrado);
    const MiViaje v = viaje(1000);
    const Reserva nueva(Uuid::nuevo(), TipoDeReserva::actividad, "Visita al templo");
    const Json nuevaEnArbol = plataforma::json::analizar(plataforma::json::codificar(nueva));
    // Ours goes through the model's own guardar, while the floor only appends the prepared node to
    // the array.
    const Cifra cifra = medir(
        f, v, [&](MiViaje& m) { m.guardar(nueva); }, [&](Json& a) { a["reservas"].push_back(nuevaEnArbol); }, veces);
    informar("trip, 1,000 bookings", std::filesystem::file_size(f.fichero()), cifra);
    peor = std::max(peor, cifra.nuestro / cifra.suelo);
  }
  // The worst of the three ratios is reported but does not affect the exit code, which is 0 either
  // way.
  std::printf("worst %.2fx the floor (target: within 2x)\n", peor);
  return 0;
}
