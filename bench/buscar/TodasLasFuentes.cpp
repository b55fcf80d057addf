// The eleven sources of DatosDeBusqueda over 10,000 notes, 100 notebooks of 5 sections, 50
// destinations of 20 places, 100 bookings, a travel notebook with 100 clocks, tasks, expenses
// and signs, 50 documents and every reference table. Per query: the median and the 95th
// percentile of BuscadorUnico::buscar, against the floor (a plain find of each query word in
// the notes' texts already in comparison form; target: within 3.5 times), and the share of the
// ten sources other than the notes (target: under a tenth of the whole).
#include "TodasLasFuentes.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string_view>

#include "SirelNucleo/Buscar/BuscadorUnico.h"
#include "SirelNucleo/Buscar/DatosDeBusqueda.h"
#include "comun/Medir.h"

namespace bench::buscar {

namespace {

using namespace sirel;

// Builds one synthetic trip from a fixed seed, joins it to the caller's notes and notebooks, and
// times each query three ways: through all the providers, through all but the first, and as a bare
// substring scan of the prepared texts. The provider objects are made once and shared by both
// searches, and one untimed search runs before any measurement because the first one makes their
// comparison forms. Each way is timed in its own batch of runs, and the printed ratios divide the
// medians of those batches.
const char* const kSitios[] = {"Museo del Prado", "Playa de la Concha", "Casa Lucio", "Mercado central", "Catedral",
                               "Hotel Sakura",    "Estación de tren",   "Barrio viejo", "Mirador", "Jardín botánico"};
const char* const kCiudades[] = {"Roma", "Tokio", "Lisboa", "París", "Granada", "Kioto", "Oporto", "Viena", "Praga", "Berlín"};
const char* const kZonas[] = {"Europe/Rome", "Asia/Tokyo", "Europe/Lisbon", "Europe/Paris", "Europe/Madrid"};

// Keeps the low 8 bits of one draw per byte, so ids follow from the seed alone; no version or
// variant bits are set.
plataforma::base::Uuid uuid(std::mt19937& azar) {
  plataforma::base::Uuid u;
  for (auto& b : u.bytes) b = static_cast<std::uint8_t>(azar());
  return u;
}

// N is deduced from the array, so lists of different lengths (ten cities, five zones) need no size
// argument.
template <std::size_t N>
std::string uno(std::mt19937& azar, const char* const (&lista)[N]) {
  return lista[azar() % N];
}

DatosDeBusqueda datos(const std::vector<Nota>& notas, const std::vector<Libreta>& libretas) {
  // The fixed seed keeps the data equal between runs of one build. Some calls below draw twice in
  // one argument list, an order the compiler chooses, so another compiler may produce other data.
  std::mt19937 azar(45);
  MisDestinos destinos;
  for (int i = 0; i < 50; ++i) {
    // Fifty destinations share ten city names; the index keeps the names distinct.
    Destino d(uuid(azar), uno(azar, kCiudades) + " " + std::to_string(i), {});
    for (int j = 0; j < 20; ++j) {
      Sitio s(uuid(azar), static_cast<TipoDeSitio>(azar() % 7), uno(azar, kSitios) + " " + std::to_string(j),
              "Calle " + std::to_string(azar() % 200));
      s.nota = "abrir pronto";
      d.sitios.push_back(s);
    }
    destinos.destinos.push_back(d);
  }
  MiViaje viaje;
  viaje.nombre = "Vuelta al mundo";
  for (int i = 0; i < 100; ++i) {
    Reserva r(uuid(azar), static_cast<TipoDeReserva>(azar() % 4), uno(azar, kSitios) + " " + std::to_string(i),
              "Avenida " + std::to_string(i));
    r.numeroDeReserva = "R" + std::to_string(100000 + i);
    r.redWifi = "Invitados";
    viaje.reservas.push_back(r);
  }
  CuadernoDeViaje cuaderno;
  // Must come before the loop, which writes through carteles-> and needs a list to be there.
  cuaderno.carteles.emplace();
  for (int i = 0; i < 100; ++i) {
    cuaderno.ciudades.push_back(
        CiudadDelReloj(uuid(azar), uno(azar, kCiudades) + " " + std::to_string(i), uno(azar, kZonas), 0, 0));
    cuaderno.antesDeSalir.push_back({uuid(azar), "Comprar " + uno(azar, kSitios), i % 2 == 0});
    cuaderno.gastos.push_back(Gasto(uuid(azar), "Cena en " + uno(azar, kCiudades),
                                    plataforma::decimal::Decimal::desdeTexto(std::to_string(i) + ".5"),
                                    i % 3 == 0 ? "JPY" : "EUR", plataforma::tiempo::Fecha{0}, std::nullopt));
    // Every tenth sign has an empty first text, so 10 of the 100 do.
    cuaderno.carteles->push_back(Cartel(uuid(azar), i % 10 == 0 ? "" : "Hola " + std::to_string(i), "Hello",
                                        Cartel::Movimiento::fijo, 80, 60, ColoresDeCartel::negroSobreBlanco,
                                        std::nullopt));
  }
  std::vector<DocumentoPersonal> documentos;
  for (int i = 0; i < 50; ++i)
    documentos.push_back({uuid(azar), static_cast<TipoDeDocumento>(i % 8), "Documento " + std::to_string(i),
                          std::nullopt, std::nullopt});
  return DatosDeBusqueda(notas, libretas, viaje, destinos, cuaderno, documentos);
}

struct Figuras {
  double mediana = 0;
  double p95 = 0;
};

// rondas must be at least 1, since the figures index into the sorted times.
template <typename F>
Figuras medir(int rondas, F&& f) {
  for (int i = 0; i < 2; ++i) f();
  std::vector<double> t;
  for (int i = 0; i < rondas; ++i) {
    const auto inicio = Reloj::now();
    f();
    t.push_back(ms(Reloj::now() - inicio));
  }
  std::sort(t.begin(), t.end());
  // The position is truncated and capped at the last element: 40 runs give t[38], while 20 runs
  // give t[19], the slowest one.
  const auto en = [&](double q) { return t[std::min(t.size() - 1, static_cast<std::size_t>(q * static_cast<double>(t.size())))]; };
  return {t[t.size() / 2], en(0.95)};
}

// Volatile writes keep the compiler from dropping work whose result nobody reads.
volatile std::size_t sumidero = 0;

}  // namespace

void todasLasFuentes(int rondas, const std::vector<Nota>& notas, const std::vector<Libreta>& libretas,
                     const std::vector<std::string>& suelo, const std::vector<const char*>& consultas) {
  const DatosDeBusqueda d = datos(notas, libretas);
  const auto fuentes = d.proveedores();
  std::vector<const ProveedorDeBusqueda*> todas;
  // These are bare pointers; fuentes keeps ownership and must outlive both lists.
  for (const auto& f : fuentes) todas.push_back(f.get());
  // Relies on proveedores() giving the notes' provider first; in another order the share column
  // would leave out the wrong source.
  const std::vector<const ProveedorDeBusqueda*> sinNotas(todas.begin() + 1, todas.end());
  (void)BuscadorUnico::buscar("proyecto", todas);

  // The caller's default of 15 becomes 20 here, which gives the 95th percentile more samples.
  const int veces = std::max(rondas, 20);
  std::printf(
      "\nEvery source (DatosDeBusqueda::proveedores: the notes and notebooks above, 50 destinations of 20 places,\n"
      "100 bookings, a notebook of 100 clocks, tasks, expenses and signs, 50 documents, the reference tables);\n"
      "%d runs each\n",
      veces);
  std::printf("  query                     median ms  p95 ms  floor ms  ratio (<= 3.5)  other ten ms  share (< 0.1)  hits\n");
  for (const char* q : consultas) {
    // Prepared outside the timing, so the floor pays only for the scan, while buscar receives the
    // raw query each time.
    const ConsultaDeBusqueda consulta(q);
    std::size_t hits = 0;
    const Figuras todo = medir(veces, [&] {
      const auto grupos = BuscadorUnico::buscar(q, todas);
      // Reset on each run, or the count would add up over the warm-up and timed runs.
      hits = 0;
      for (const auto& g : grupos) hits += g.resultados.size();
    });
    const Figuras otras = medir(veces, [&] { sumidero = sumidero + BuscadorUnico::buscar(q, sinNotas).size(); });
    const Figuras piso = medir(veces, [&] {
      std::size_t n = 0;
      for (const std::string& t : suelo) {
        bool todasEstan = true;
        for (const std::string& p : consulta.palabras())
          if (std::string_view(t).find(p) == std::string_view::npos) {
            todasEstan = false;
            break;
          }
        // Adds 1 only when the text holds every query word; the first missing word ends that
        // text's scan.
        n += todasEstan;
      }
      sumidero = sumidero + n;
    });
    // For example, medians of 7 ms in all, 2 ms for the floor and 0.7 ms for the others print a
    // ratio of 3.50 and a share of 0.100.
    std::printf("  %-24s %10.2f %7.2f %9.2f %9.2f %16.3f %12.3f %7zu\n", q, todo.mediana, todo.p95, piso.mediana,
                todo.mediana / piso.mediana, otras.mediana, otras.mediana / todo.mediana, hits);
  }
}

}  // namespace bench::buscar
