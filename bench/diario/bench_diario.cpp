// The journal's web page of 50 entries with one 2 MB photo each, against its floor, the Base64
// of the same 100 MB into one buffer: time, and peak memory against page plus photos (targets:
// 1.3 times the floor's time, peak under 1.2 times page plus photos). Then reading the shelf of
// a journal of 2,000 entries against listing those entries alone (target 1.3 times).
//
//   bench_diario [runs]     default 7; each figure is the median of the runs
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Plataforma/base/Base64.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Diario/AlmacenDeDiario.h"
#include "SirelNucleo/Diario/BlogDelViaje.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "comun/Medir.h"

namespace {

using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;
using sirel::AdjuntoDeDiario;
using sirel::EntradaDeDiario;

constexpr int kEntradas = 50;
constexpr std::size_t kFoto = 2'000'000;

// Each entry refers to its photo by id, and that id is the key in fotos, so the two must be filled
// together.
struct Diario {
  std::vector<EntradaDeDiario> entradas;
  std::map<Uuid, Bytes> fotos;
};

Diario diario() {
  Diario d;
  for (int i = 0; i < kEntradas; ++i) {
    const Uuid id = Uuid::nuevo();
    Bytes foto(kFoto);
    // The sum is cut to its low 8 bits, so the bytes repeat every 256 and the entry number shifts
    // them: in photo 2, byte 10 is 10 * 31 + 2 = 312, kept as 56.
    for (std::size_t k = 0; k < foto.size(); ++k) foto[k] = static_cast<std::uint8_t>(k * 31 + static_cast<std::size_t>(i));
    d.fotos.emplace(id, std::move(foto));
    // Each entry is dated one day before the previous one. The text carries an ampersand, quotes,
    // angle brackets and a line break, which mean something in HTML, so the page's text is not
    // plain letters only.
    d.entradas.emplace_back(Uuid::nuevo(), Fecha{1e8 - i * 86400.0}, "Día " + std::to_string(i),
                            "Por la mañana fuimos a la playa & comimos \"pescaíto\".\nPor la tarde, <museo>.", "Cádiz",
                            "ES", std::vector<AdjuntoDeDiario>{AdjuntoDeDiario(id, AdjuntoDeDiario::Tipo::foto)});
  }
  return d;
}

const plataforma::tiempo::Zona& madrid() {
  // Looked up on the first call and kept, so only the first page built pays for finding the zone.
  static const plataforma::tiempo::Zona z = *plataforma::tiempo::Zona::conId("Europe/Madrid");
  return z;
}

// Adds up the encoded lengths first, so that one allocation holds everything. With padding, a
// photo of 2,000,000 bytes becomes 666,667 groups of 4, or 2,666,668 characters, and the fifty
// make 133,333,400.
std::size_t suelo(const Diario& d) {
  std::size_t total = 0;
  for (const auto& [id, foto] : d.fotos) total += plataforma::base::largoBase64(foto.size());
  std::string b;
  b.reserve(total);
  // The encoder writes through a bare pointer, so the string must already have its full length,
  // not just the capacity.
  b.resize(total);
  char* p = b.data();
  // The pointer returned is where the next photo's text starts.
  for (const auto& [id, foto] : d.fotos) p = plataforma::base::base64En(foto, p);
  return b.size();
}

std::size_t pagina(const Diario& d) {
  return sirel::BlogDelViaje::html("Verano en el sur", d.entradas, d.fotos, madrid(), "es_ES").size();
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number gives 0 from atoi and is raised to 1, because the median below needs
  // at least one figure.
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const Diario d = diario();
  // Collects the sizes produced, so that the results are used, and decides the exit code at the
  // end.
  std::size_t hecho = 0;
  std::vector<double> suelos, paginas, razones;
  // Floor and page take turns, so a slow spell of the machine tends to touch both halves of a
  // ratio.
  for (int i = 0; i < veces; ++i) {
    auto t = bench::Reloj::now();
    hecho += suelo(d);
    suelos.push_back(bench::ms(bench::Reloj::now() - t));
    t = bench::Reloj::now();
    hecho += pagina(d);
    paginas.push_back(bench::ms(bench::Reloj::now() - t));
    razones.push_back(paginas.back() / suelos.back());
  }
  // Takes a copy because it sorts, leaving the runs in order. With 7 runs it picks index 3; with
  // an even count, the upper of the two middle ones.
  const auto mediana = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const std::size_t largo = pagina(d);
  const double fotosMiB = static_cast<double>(kEntradas * kFoto) / 1048576.0;
  const double paginaMiB = static_cast<double>(largo) / 1048576.0;
  // Each a child that runs once over the journal it inherits.
  const double base = static_cast<double>(bench::picoEnHijo([] {})) / 1024.0;
  // What the child adds to hecho stays in the child. The peak includes the inherited photos, which
  // is why it is compared with page plus photos and not with the page alone.
  const double pico = static_cast<double>(bench::picoEnHijo([&] { hecho += pagina(d); })) / 1024.0;
  const double picoSuelo = static_cast<double>(bench::picoEnHijo([&] { hecho += suelo(d); })) / 1024.0;
  std::printf("page of %d entries with one %.0f MB photo each: %.1f MiB\n", kEntradas, static_cast<double>(kFoto) / 1e6, paginaMiB);
  std::printf("  Base64 floor %8.1f ms   page %8.1f ms   ratio %.2f (target 1.3)\n", mediana(suelos), mediana(paginas),
              mediana(razones));
  std::printf("  peak memory: page %.1f MiB, floor %.1f MiB, before either %.1f MiB; page plus photos %.1f MiB, "
              "ratio %.2f (target 1.2)\n",
              pico, picoSuelo, base, paginaMiB + fotosMiB, pico / (paginaMiB + fotosMiB));

  // The shelf of 2,000 entries, gathered once, against listing them.
  const auto carpeta = std::filesystem::temp_directory_path() / ("bench_diario." + std::to_string(::getpid()));
  sirel::AlmacenDeLlavesEnMemoria llaves;
  {
    // The block ends the store's life before its folder is removed below; the keys are declared
    // outside because the store is built on them.
    const sirel::AlmacenDeDiario almacen(carpeta, llaves);
    const Uuid blog = Uuid::nuevo();
    std::vector<EntradaDeDiario> entradas;
    for (int i = 0; i < 2000; ++i) {
      entradas.emplace_back(Uuid::nuevo(), Fecha{i * 3600.0}, "Entrada " + std::to_string(i),
                            std::string(400, 'x') + "\nsegundo párrafo", "Lisboa", "PT",
                            std::vector<AdjuntoDeDiario>{AdjuntoDeDiario(Uuid::nuevo(), AdjuntoDeDiario::Tipo::foto)},
                            i == 0 ? std::nullopt : std::optional<Uuid>(blog));
    }
    // Saves the 2,000 entries in one write with the store's own cipher, instead of adding them one
    // by one through the store.
    sirel::FicheroCifrado<std::vector<EntradaDeDiario>>(carpeta / "diario" / "entradas.sirel", almacen.cifrado())
        .guardar(entradas);
    almacen.estanteria("De antes");  // the one unfiled entry is gathered here, once
    std::vector<double> listas, estantes, r;
    // The gathering is already done, so these runs time only the repeated reading.
    for (int i = 0; i < veces; ++i) {
      auto t = bench::Reloj::now();
      hecho += almacen.lista().size();
      listas.push_back(bench::ms(bench::Reloj::now() - t));
      t = bench::Reloj::now();
      hecho += almacen.estanteria("De antes").blogs.size();
      estantes.push_back(bench::ms(bench::Reloj::now() - t));
      r.push_back(estantes.back() / listas.back());
    }
    std::printf("shelf of 2,000 entries: lista() %.1f ms, estanteria %.1f ms, ratio %.2f (target 1.3)\n",
                mediana(listas), mediana(estantes), mediana(r));
  }
  std::filesystem::remove_all(carpeta);
  return hecho == 0 ? 1 : 0;
}
