// Seals and opens one large file with SobreSellado, encrypts and decrypts it with age, copies it
// with cp, and prints the throughputs, their ratios and the peak memory of sealing and opening.
//
//   bench_sobre [MiB [rounds]]     defaults: 1024 MiB, 3 rounds (the best round counts)
//
// The files live in /dev/shm when there is one, else in the temporary folder, and are removed
// at the end. age is used when it is installed; this program installs nothing.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/SobreSellado.h"
#include "comun/Carpeta.h"
#include "comun/Medir.h"

// POSIX leaves this declaration to the program. ejecutar passes it on, so children run with this
// process's environment.
extern char** environ;

namespace {

namespace cripto = plataforma::cripto;
namespace ficheros = plataforma::ficheros;
using ficheros::Ruta;
using sirel::SobreSellado;

constexpr std::size_t kMiB = 1'048'576;
// This process's own buffers stay small: a spawned child's peak starts from its parent's.
constexpr std::size_t kTrozoPropio = 64 * 1024;
// The small file whose peaks are the reference: memory that grew with the file would separate the
// large file's peaks from these.
constexpr long kPequenoMiB = 16;
// The difference allowed between the peaks for the small and the large file, in KiB because
// ru_maxrss uses that unit on Linux.
constexpr long kHolguraKiB = 4 * 1024;

using bench::segundosDesde;

// The initial -1 survives when the pipe or the spawn fails, and cannot be mistaken for an exit
// code. After a failed spawn, salida holds the system's error text in place of the child's output.
struct Resultado {
  int estado = -1;
  double segundos = 0;
  long picoKiB = 0;  // the child's peak resident memory
  std::string salida;
};

// Runs `args` as a child with stdout and stderr gathered, and waits for it.
Resultado ejecutar(const std::vector<std::string>& args) {
  Resultado r;
  int tubo[2];
  // Close-on-exec keeps the pipe's own descriptors out of the program that is started; the copies
  // made on 1 and 2 below do not inherit the flag and stay open.
  if (::pipe2(tubo, O_CLOEXEC) != 0) return r;
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  // A child that tries to read its input meets the end of file at once and does not wait for a
  // terminal.
  posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
  posix_spawn_file_actions_adddup2(&acciones, tubo[1], 2);
  std::vector<char*> argv;
  // posix_spawnp wants pointers to non-const characters. They point into args, which outlives the
  // call.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // The error comes back as the return value and not through errno, which is why strerror gets it
  // below. A name without a slash, such as cp, is looked up in PATH.
  const int error = ::posix_spawnp(&pid, argv[0], &acciones, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acciones);
  ::close(tubo[1]);
  if (error == 0) {
    char trozo[4096];
    ssize_t n;
    // The end of file arrives once every write end is closed, so this process had to close its own
    // first. Reading comes before waiting because a child that filled the pipe would block and not
    // exit. An interrupted read is tried again.
    while ((n = ::read(tubo[0], trozo, sizeof trozo)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) r.salida.append(trozo, static_cast<std::size_t>(n));
    int estado = 0;
    struct rusage uso {};
    // wait4 reports the resources of this one child, where getrusage would merge all the children
    // waited for so far.
    while (::wait4(pid, &estado, 0, &uso) < 0 && errno == EINTR) {
    }
    // The time covers starting the program, gathering its output and waiting for its exit.
    r.segundos = segundosDesde(t0);
    // A child ended by a signal gets 128 plus its number, as in a shell: signal 9 gives 137.
    r.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    r.picoKiB = uso.ru_maxrss;
  } else {
    r.salida = std::strerror(error);
  }
  ::close(tubo[0]);
  return r;
}

// Any status but 0 throws, including the -1 of a child that could not start. The message carries
// the command and its output, and main prints it.
Resultado ejecutarOFallar(const std::vector<std::string>& args) {
  Resultado r = ejecutar(args);
  if (r.estado != 0) {
    std::string linea;
    for (const auto& a : args) linea += a + " ";
    throw std::runtime_error(linea + "failed (" + std::to_string(r.estado) + "): " + r.salida);
  }
  return r;
}

// Splits PATH at the colons and skips empty entries: "/usr/bin::/bin" tries /usr/bin and then
// /bin.
bool enElCamino(const std::string& programa) {
  const char* camino = std::getenv("PATH");
  if (!camino) return false;
  std::string resto = camino;
  std::size_t inicio = 0;
  // After the last entry inicio lands one past the length, which ends the loop: for "/bin", fin is
  // 4 and inicio becomes 5.
  while (inicio <= resto.size()) {
    std::size_t fin = resto.find(':', inicio);
    if (fin == std::string::npos) fin = resto.size();
    const Ruta carpeta = resto.substr(inicio, fin - inicio);
    if (!carpeta.empty() && ::access((carpeta / programa).c_str(), X_OK) == 0) return true;
    inicio = fin + 1;
  }
  return false;
}

// One random piece is reused with its first bytes replaced by the piece's index, so random data is
// drawn once however large the file. Each MiB takes 16 pieces, which makes 16,384 for 1,024 MiB.
void crearFuente(const Ruta& ruta, std::size_t mib) {
  plataforma::base::Bytes trozo = cripto::azar(kTrozoPropio);
  ficheros::quitarSiHay(ruta);
  ficheros::Escritor e = ficheros::Escritor::crearNuevo(ruta);
  for (std::size_t i = 0; i < mib * (kMiB / kTrozoPropio); ++i) {
    std::memcpy(trozo.data(), &i, sizeof i);  // no two pieces alike
    e.escribir(trozo);
  }
  e.cerrar();
}

// Compares piece by piece, so its memory does not grow with the files. Reads of different length
// count as a difference.
bool iguales(const Ruta& a, const Ruta& b) {
  ficheros::Lector la = ficheros::Lector::abrir(a);
  ficheros::Lector lb = ficheros::Lector::abrir(b);
  std::vector<std::uint8_t> ba(kTrozoPropio), bb(kTrozoPropio);
  for (;;) {
    const std::size_t na = la.leer(ba), nb = lb.leer(bb);
    if (na != nb || std::memcmp(ba.data(), bb.data(), na) != 0) return false;
    // Both files ended together and every piece before was equal.
    if (na == 0) return true;
  }
}

// The child that seals or opens one file, so that its peak memory is its own.
int hijo(int argc, char** argv) {
  // The arguments are the program, --hijo, the operation, the source, the target and the key file.
  if (argc != 6) return 2;
  const std::string que = argv[2];
  // The key file must suit the operation: the public key for cerrar, the private one for abrir.
  const plataforma::base::Bytes llave = ficheros::leerTodo(argv[5]);
  if (que == "cerrar") {
    SobreSellado::cerrar(argv[3], argv[4], cripto::LlavePublicaX25519::desdeBytes(llave));
  } else if (que == "abrir") {
    SobreSellado::abrir(argv[3], argv[4], cripto::LlavePrivadaX25519::desdeBytes(llave));
  } else {
    return 2;
  }
  // The kernel's own high-water mark of this program alone, as a check on the parent's figure.
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char linea[256];
    // The line goes to stdout, which the parent gathers through the pipe and reads with hwm.
    while (std::fgets(linea, sizeof linea, f))
      if (std::strncmp(linea, "VmHWM:", 6) == 0) std::fputs(linea, stdout);
    std::fclose(f);
  }
  return 0;
}

// The best of `rondas` runs of `paso`; `despues` runs after each, untimed.
double mejor(int rondas, const std::function<double()>& paso, const std::function<void()>& despues = {}) {
  // Starting at infinity lets the first run set the figure. The minimum is the run least disturbed
  // by the rest of the machine.
  double m = std::numeric_limits<double>::infinity();
  for (int i = 0; i < rondas; ++i) {
    m = std::min(m, paso());
    if (despues) despues();
  }
  return m;
}

double medir(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return segundosDesde(t0);
}

// The rate is size over time: 1,024 MiB in 0.5 s prints as 2048.0 MiB/s.
void fila(const char* que, double segundos, std::size_t mib) {
  std::printf("  %-22s %8.3f s  %9.1f MiB/s\n", que, segundos, static_cast<double>(mib) / segundos);
}

int principal(int argc, char** argv) {
  // strtol gives 0 for text that is not a number, so such an argument ends in the usage message.
  const long mibPedidos = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1024;
  const int rondas = argc > 2 ? static_cast<int>(std::strtol(argv[2], nullptr, 10)) : 3;
  if (mibPedidos < 1 || rondas < 1) {
    std::fprintf(stderr, "usage: %s [MiB [rounds]]\n", argv[0]);
    return 2;
  }
  const auto mib = static_cast<std::size_t>(mibPedidos);
  // The link names the running program itself, so the children can be started whatever the current
  // folder or argv[0].
  const std::string yo = std::filesystem::read_symlink("/proc/self/exe").string();

  bench::Carpeta c("sobre");
  std::printf("sobre: %zu MiB in %s, best of %d rounds\n", mib, c.ruta().c_str(), rondas);
  const auto privada = cripto::LlavePrivadaX25519::nueva();
  const auto publica = privada.publica();
  {
    // The keys go through files because the memory runs happen in other processes, which receive
    // paths as arguments.
    ficheros::Escritor e = ficheros::Escritor::crearNuevo(c / "llave.privada");
    e.escribir(privada.bytes());
    ficheros::Escritor p = ficheros::Escritor::crearNuevo(c / "llave.publica");
    p.escribir(publica.bytes());
  }
  crearFuente(c / "pequeno", kPequenoMiB);
  crearFuente(c / "origen", mib);

  // Peak memory first, while this process is still small (see kTrozoPropio).
  struct Pico {
    long cerrar = 0, abrir = 0;        // from wait4
    long hwmCerrar = 0, hwmAbrir = 0;  // the child's own VmHWM
  };
  // Skips the six characters of the label; strtol then passes over the blanks and stops at the
  // unit. Output without the label gives 0.
  const auto hwm = [](const std::string& salida) {
    const auto at = salida.find("VmHWM:");
    return at == std::string::npos ? 0L : std::strtol(salida.c_str() + at + 6, nullptr, 10);
  };
  // Seals and opens one source in two separate children, so each operation has its own peak, then
  // checks that the round trip gave the source back.
  const auto picoDe = [&](const std::string& fuente) {
    Pico p;
    const Resultado s = ejecutarOFallar({yo, "--hijo", "cerrar", (c / fuente).string(),
                                         (c / "m.sellado").string(), (c / "llave.publica").string()});
    const Resultado a = ejecutarOFallar({yo, "--hijo", "abrir", (c / "m.sellado").string(),
                                         (c / "m.claro").string(), (c / "llave.privada").string()});
    p = {s.picoKiB, a.picoKiB, hwm(s.salida), hwm(a.salida)};
    const bool bien = iguales(c / fuente, c / "m.claro");
    // Both files go before the result is judged, so the names are free for the next source.
    ficheros::quitarSiHay(c / "m.sellado");
    ficheros::quitarSiHay(c / "m.claro");
    if (!bien) throw std::runtime_error("the opened file differs from the source");
    return p;
  };
  const Pico pequeno = picoDe("pequeno");
  const Pico grande = picoDe("origen");
  ficheros::quitarSiHay(c / "pequeno");

  // Both programs are needed, since age-keygen makes the key that age then uses.
  const bool conAge = enElCamino("age") && enElCamino("age-keygen");
  std::string destinatario;
  if (conAge) {
    ejecutarOFallar({"age-keygen", "-o", (c / "age.llave").string()});
    destinatario = ejecutarOFallar({"age-keygen", "-y", (c / "age.llave").string()}).salida;
    // The printed recipient ends in a newline, which would otherwise become part of the argument
    // given to age.
    while (!destinatario.empty() && std::isspace(static_cast<unsigned char>(destinatario.back())))
      destinatario.pop_back();
  }

  // Warm-up: the first large write into a fresh file system is slower than the rest.
  ejecutarOFallar({"cp", (c / "origen").string(), (c / "copia").string()});
  ficheros::quitarSiHay(c / "copia");

  // The returned function outlives this call, so it copies the name's pointer; the folder it takes
  // by reference lives until principal ends.
  const auto quitar = [&](const char* nombre) { return [&c, nombre] { ficheros::quitarSiHay(c / nombre); }; };
  // This time includes starting the cp process, while sealing and opening are timed inside this
  // one.
  const double tCp = mejor(
      rondas, [&] { return ejecutarOFallar({"cp", (c / "origen").string(), (c / "copia").string()}).segundos; },
      quitar("copia"));
  // Each timed step writes to a name that is free, as cp does and as the extension does.
  const double tCerrar = mejor(rondas, [&] {
    // The removal happens before medir starts its clock. The last round's sealed file is left in
    // place for the opening runs.
    ficheros::quitarSiHay(c / "sobre");
    return medir([&] { SobreSellado::cerrar(c / "origen", c / "sobre", publica); });
  });
  const double tAbrir = mejor(rondas, [&] {
    ficheros::quitarSiHay(c / "claro");
    return medir([&] { SobreSellado::abrir(c / "sobre", c / "claro", privada); });
  });
  // Checks the file from the last opening round, outside the timing, before both results are
  // deleted.
  if (!iguales(c / "origen", c / "claro")) throw std::runtime_error("the opened file differs from the source");
  ficheros::quitarSiHay(c / "claro");
  ficheros::quitarSiHay(c / "sobre");

  double tAgeCifrar = 0, tAgeDescifrar = 0;
  long picoAgeCifrar = 0, picoAgeDescifrar = 0;
  if (conAge) {
    tAgeCifrar = mejor(rondas, [&] {
      ficheros::quitarSiHay(c / "age.cifrado");
      Resultado r = ejecutarOFallar(
          {"age", "-r", destinatario, "-o", (c / "age.cifrado").string(), (c / "origen").string()});
      // Time keeps the best round but memory keeps the highest, so the figure covers all the
      // rounds.
      picoAgeCifrar = std::max(picoAgeCifrar, r.picoKiB);
      return r.segundos;
    });
    tAgeDescifrar = mejor(
        rondas,
        [&] {
          Resultado r = ejecutarOFallar({"age", "-d", "-i", (c / "age.llave").string(), "-o",
                                         (c / "age.claro").string(), (c / "age.cifrado").string()});
          picoAgeDescifrar = std::max(picoAgeDescifrar, r.picoKiB);
          return r.segundos;
        },
        quitar("age.claro"));
    // It had to last until here, because every decryption round reads the file left by the last
    // encryption.
    ficheros::quitarSiHay(c / "age.cifrado");
  }

  std::printf("throughput:\n");
  fila("cp (I/O floor)", tCp, mib);
  fila("SobreSellado::cerrar", tCerrar, mib);
  fila("SobreSellado::abrir", tAbrir, mib);
  if (conAge) {
    fila("age encrypt", tAgeCifrar, mib);
    fila("age decrypt", tAgeDescifrar, mib);
  } else {
    std::printf("  age is not installed (scripts/instalar installs it; this program does not): "
                "comparison skipped\n");
  }

  bool metas = true;
  std::printf("ratios:\n");
  if (conAge) {
    // age's time is on top, so above 1 means SobreSellado is faster: 3 s against 1.5 s gives
    // 2.00x.
    const double contraCifrar = tAgeCifrar / tCerrar;
    const double contraDescifrar = tAgeDescifrar / tAbrir;
    // Encryption alone has a target against age; the decryption ratio is just printed. Without
    // age, neither is judged.
    metas = metas && contraCifrar >= 1.5;
    std::printf("  seal vs age encrypt    %.2fx faster (target at least 1.50x: %s)\n", contraCifrar,
                contraCifrar >= 1.5 ? "met" : "MISSED");
    std::printf("  open vs age decrypt    %.2fx faster\n", contraDescifrar);
  }
  // Here the sealing time is on top, so lower is better, the reverse of the ratios against age.
  const double contraCp = tCerrar / tCp;
  metas = metas && contraCp <= 1.5;
  std::printf("  seal vs cp             %.2fx the time (target at most 1.50x: %s)\n", contraCp,
              contraCp <= 1.5 ? "met" : "MISSED");

  // The difference counts in either direction: 9,000 and 12,500 KiB are 3,500 apart and agree
  // within 4,096. The wait4 figures decide, and the VmHWM ones are printed beside them.
  const bool memoria = std::labs(grande.cerrar - pequeno.cerrar) <= kHolguraKiB &&
                       std::labs(grande.abrir - pequeno.abrir) <= kHolguraKiB;
  const auto mb = [](long kib) { return static_cast<double>(kib) / 1024; };
  std::printf("peak resident memory (child process, wait4; the child's own VmHWM in brackets):\n");
  std::printf("  %-6s %22s %22s\n", "", "16 MiB", (std::to_string(mib) + " MiB").c_str());
  std::printf("  %-6s %8.1f MiB [%5.1f MiB] %8.1f MiB [%5.1f MiB]\n", "seal", mb(pequeno.cerrar),
              mb(pequeno.hwmCerrar), mb(grande.cerrar), mb(grande.hwmCerrar));
  std::printf("  %-6s %8.1f MiB [%5.1f MiB] %8.1f MiB [%5.1f MiB]\n", "open", mb(pequeno.abrir), mb(pequeno.hwmAbrir),
              mb(grande.abrir), mb(grande.hwmAbrir));
  if (conAge)
    std::printf("  age: encrypt %.1f MiB, decrypt %.1f MiB (%zu MiB)\n", mb(picoAgeCifrar), mb(picoAgeDescifrar),
                mib);
  std::printf("  peaks agree within 4 MiB: %s\n", memoria ? "yes" : "NO");
  std::printf("targets: %s\n", metas && memoria ? "all met" : "some missed");
  // The exit code follows the memory check alone. A missed speed target is printed but still exits
  // with 0.
  return memoria ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // This comes before principal reads the arguments, which would take --hijo for the size in
    // MiB.
    if (argc > 1 && std::strcmp(argv[1], "--hijo") == 0) return hijo(argc, argv);
    return principal(argc, argv);
  } catch (const std::exception& e) {
    // In a child this message travels through the pipe and becomes part of the parent's own error.
    std::fprintf(stderr, "bench_sobre: %s\n", e.what());
    return 1;
  }
}
