// Times a password backup of 1,000 notes with 200 MiB of audio (closing and opening it) and the
// sealing and opening of a 50 MiB attachment, and prints each one's peak resident memory with
// its ratio to the size of the data.
//
//   bench_archivos [MiB of audio [notes]]     defaults: 200 MiB, 1000 notes
//
// Every scenario runs in a process of its own, started by a small process that waits for it
// and reads its peak from getrusage(RUSAGE_CHILDREN), so no scenario's figures include
// another's. The data a scenario works on is made or read inside it and is part of its peak:
// the ratio tells how many times the data the operation holds at its worst. Files live in
// /dev/shm when there is one, else in the temporary folder, and are removed at the end.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/AlmacenDeArchivos.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Datos/CopiaDeSeguridad.h"
#include "comun/Medir.h"

namespace {

namespace ficheros = plataforma::ficheros;
using ficheros::Ruta;
using plataforma::base::Bytes;
using namespace sirel;

constexpr double kMiB = 1'048'576.0;

struct Medida {
  double segundos = 0;   // the operation alone, as the scenario timed it
  double datos = 0;      // bytes of data the operation works on
  long picoKiB = 0;      // the scenario process's peak resident memory
  bool bien = false;
};

// What a scenario tells its parent through the pipe.
struct Informe {
  double segundos = 0;
  double datos = 0;
};

using bench::escribirTodo;
using bench::segundosDesde;

// Runs `escena` in a grandchild; the child in between waits for it alone, so its
// RUSAGE_CHILDREN peak is the grandchild's. Both report through one pipe.
Medida medir(const std::function<Informe()>& escena) {
  Medida m;
  int tubo[2];
  if (::pipe(tubo) != 0) return m;
  std::fflush(nullptr);
  const pid_t medidor = ::fork();
  if (medidor == 0) {
    ::close(tubo[0]);
    const pid_t obrero = ::fork();
    if (obrero == 0) {
      int estado = 0;
      try {
        const Informe i = escena();
        if (!escribirTodo(tubo[1], &i, sizeof i)) estado = 2;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_archivos: %s\n", e.what());
        estado = 1;
      }
      ::_exit(estado);
    }
    int estado = 0;
    while (::waitpid(obrero, &estado, 0) < 0 && errno == EINTR) {
    }
    struct rusage uso {};
    ::getrusage(RUSAGE_CHILDREN, &uso);
    const long pico = WIFEXITED(estado) && WEXITSTATUS(estado) == 0 ? uso.ru_maxrss : -1;
    escribirTodo(tubo[1], &pico, sizeof pico);
    ::_exit(0);
  }
  ::close(tubo[1]);
  Informe i;
  long pico = -1;
  const bool leido = bench::leerTodo(tubo[0], &i, sizeof i) && bench::leerTodo(tubo[0], &pico, sizeof pico);
  ::close(tubo[0]);
  int estado = 0;
  while (::waitpid(medidor, &estado, 0) < 0 && errno == EINTR) {
  }
  if (leido && pico >= 0) {
    m = Medida{i.segundos, i.datos, pico, true};
  }
  return m;
}

// Bytes that differ from file to file, cheaply.
void rellenar(Bytes& b, std::uint64_t semilla) {
  std::uint64_t x = semilla * 0x9E3779B97F4A7C15ULL + 1;
  for (auto& c : b) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    c = static_cast<std::uint8_t>(x);
  }
}

PaqueteDeCopia paqueteDePrueba(std::size_t bytesDeAudio, std::size_t cuantas, double& datos) {
  PaqueteDeCopia p;
  const std::string texto =
      "Reunión con el equipo de ventas: revisar el presupuesto del trimestre, llamar a Lucía por la "
      "factura pendiente y preparar la presentación del jueves. Comprar pilas y leche de camino a casa.";
  const std::size_t porAudio = bytesDeAudio / cuantas;
  datos = 0;
  for (std::size_t i = 0; i < cuantas; ++i) {
    const std::string audio = plataforma::base::Uuid::nuevo().texto() + ".audio";
    Nota n(plataforma::base::Uuid::nuevo(), plataforma::tiempo::Fecha{7.0e8 + static_cast<double>(i) * 60}, texto,
           std::nullopt, std::nullopt, std::nullopt, audio, Nota::Origen::aparato, std::nullopt);
    n.titulo = "Reunión con el equipo de ventas";
    p.notas.push_back(std::move(n));
    Bytes b(porAudio);
    rellenar(b, i);
    datos += static_cast<double>(b.size() + texto.size());
    p.audios.emplace(audio, std::move(b));
  }
  return p;
}

// The in-memory key store does not outlive a process: the attachment key goes between
// scenarios in a file of the benchmark's own.
void guardarLlave(AlmacenDeLlavesEnMemoria& llaves, const Ruta& carpeta) {
  ficheros::escribirAtomico(carpeta / "llave.bench", *llaves.leer(AlmacenDeArchivos::nombreDeLlave));
}
void cargarLlave(AlmacenDeLlavesEnMemoria& llaves, const Ruta& carpeta) {
  llaves.guardar(ficheros::leerTodo(carpeta / "llave.bench"), AlmacenDeArchivos::nombreDeLlave);
}

void imprimir(const char* escena, const Medida& m, long baseKiB) {
  if (!m.bien) {
    std::printf("%-34s failed\n", escena);
    return;
  }
  const double picoMiB = static_cast<double>(m.picoKiB) / 1024.0;
  const double propioMiB = static_cast<double>(m.picoKiB - baseKiB) / 1024.0;
  const double datosMiB = m.datos / kMiB;
  std::printf("%-34s %10.1f %10.3f %10.1f %10.2f %12.2f\n", escena, datosMiB, m.segundos, picoMiB,
              datosMiB > 0 ? picoMiB / datosMiB : 0.0, datosMiB > 0 ? propioMiB / datosMiB : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t audioMiB = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  const std::size_t cuantas = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000;
  if (audioMiB == 0 || cuantas == 0) {
    std::fprintf(stderr, "usage: bench_archivos [MiB of audio [notes]]\n");
    return 2;
  }
  const std::size_t bytesDeAudio = audioMiB * 1'048'576;
  const char* clave = "una contraseña de prueba";

  const Ruta base = std::filesystem::is_directory("/dev/shm") ? Ruta("/dev/shm") : std::filesystem::temp_directory_path();
  const Ruta carpeta = base / ("bench-archivos-" + plataforma::base::Uuid::nuevo().texto());
  ficheros::crearCarpetas(carpeta);
  const Ruta copia = carpeta / "copia.velmoria";

  const Medida vacia = medir([] { return Informe{}; });

  const Medida cerrar = medir([&] {
    double datos = 0;
    const PaqueteDeCopia p = paqueteDePrueba(bytesDeAudio, cuantas, datos);
    const auto t0 = std::chrono::steady_clock::now();
    const Bytes b = CopiaDeSeguridad::cerrar(p, clave, CopiaDeSeguridad::vueltasDeSerie);
    const double s = segundosDesde(t0);
    ficheros::escribirAtomico(copia, b);
    return Informe{s, datos};
  });

  auto abrirCon = [&](bool enSitio) {
    Bytes b = ficheros::leerTodo(copia);
    const auto t0 = std::chrono::steady_clock::now();
    const PaqueteDeCopia p = enSitio ? CopiaDeSeguridad::abrir(std::move(b), clave)
                                     : CopiaDeSeguridad::abrir(plataforma::base::VistaDeBytes(b), clave);
    const double s = segundosDesde(t0);
    double datos = 0;
    for (const auto& n : p.notas) datos += static_cast<double>(n.texto.size());
    for (const auto& [nombre, audio] : p.audios) datos += static_cast<double>(audio.size());
    if (p.notas.size() != cuantas || p.audios.size() != cuantas) throw std::runtime_error("the backup came back short");
    return Informe{s, datos};
  };
  const Medida abrir = medir([&] { return abrirCon(false); });
  const Medida abrirEnSitio = medir([&] { return abrirCon(true); });

  const std::size_t tope = AlmacenDeArchivos::tope;
  const Medida anadir = medir([&] {
    AlmacenDeLlavesEnMemoria llaves;
    AlmacenDeArchivos almacen(carpeta, llaves);
    Bytes datos(tope);
    rellenar(datos, 7);
    const auto t0 = std::chrono::steady_clock::now();
    const ArchivoDeNotas a = almacen.anadir("plano.pdf", TipoDeArchivo::pdf, datos, plataforma::tiempo::Fecha{1});
    const double s = segundosDesde(t0);
    guardarLlave(llaves, carpeta);
    ficheros::escribirAtomico(carpeta / "id.bench", plataforma::base::bytesDe(a.id.texto()));
    return Informe{s, static_cast<double>(datos.size())};
  });

  const Medida leer = medir([&] {
    AlmacenDeLlavesEnMemoria llaves;
    cargarLlave(llaves, carpeta);
    AlmacenDeArchivos almacen(carpeta, llaves);
    const auto id =
        plataforma::base::Uuid::desdeTexto(plataforma::base::textoDe(ficheros::leerTodo(carpeta / "id.bench")));
    const auto t0 = std::chrono::steady_clock::now();
    const auto datos = almacen.datos(*id);
    const double s = segundosDesde(t0);
    if (!datos || datos->size() != tope) throw std::runtime_error("the attachment came back wrong");
    return Informe{s, static_cast<double>(datos->size())};
  });

  std::error_code ignorado;
  std::filesystem::remove_all(carpeta, ignorado);

  std::printf("backup: %zu notes, %zu MiB of audio, %u PBKDF2 rounds; attachment: %zu bytes; files in %s\n",
              cuantas, audioMiB, CopiaDeSeguridad::vueltasDeSerie, tope, base.c_str());
  std::printf("reference: an empty scenario process peaks at %.1f MiB (\"own\" subtracts it)\n\n",
              static_cast<double>(vacia.picoKiB) / 1024.0);
  std::printf("%-34s %10s %10s %10s %10s %12s\n", "scenario", "data MiB", "time s", "peak MiB", "peak/data",
              "own/data");
  imprimir("backup: CopiaDeSeguridad::cerrar", cerrar, vacia.picoKiB);
  imprimir("backup: abrir (from a view)", abrir, vacia.picoKiB);
  imprimir("backup: abrir (file bytes moved in)", abrirEnSitio, vacia.picoKiB);
  imprimir("attachment: anadir (seal, write)", anadir, vacia.picoKiB);
  imprimir("attachment: datos (read, open)", leer, vacia.picoKiB);
  return cerrar.bien && abrir.bien && abrirEnSitio.bien && anadir.bien && leer.bien ? 0 : 1;
}
