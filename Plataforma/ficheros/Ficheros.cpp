#include "Plataforma/ficheros/Ficheros.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Llamadas.h"

namespace plataforma::ficheros {
namespace {

[[noreturn]] void fallar(ErrorDeFichero caso, const std::string& que, const Ruta& ruta, int error = errno) {
  throw FalloDeFichero(caso, que + " " + ruta.string() + ": " + std::strerror(error), error);
}

void escribirTodo(int fd, base::VistaDeBytes bytes, const Ruta& ruta) {
  if (!llamadas::escribirTodo(fd, bytes.data(), bytes.size(), ruta))
    fallar(ErrorDeFichero::noSeEscribe, "no se escribe", ruta);
}

void sincronizarCarpeta(const Ruta& carpeta) {
  Descriptor fd(llamadas::abrir(carpeta.empty() ? Ruta(".") : carpeta, O_RDONLY | O_DIRECTORY));
  if (!fd.abierto()) return;  // the rename stands; flushing the folder is best effort
  ::fsync(fd.fd());
}

}  // namespace

Lector Lector::abrir(const Ruta& ruta) { return abrirDe(ruta, O_RDONLY); }

Lector Lector::abrirSinSeguirEnlace(const Ruta& ruta) { return abrirDe(ruta, O_RDONLY | O_NOFOLLOW); }

Lector Lector::abrirDe(const Ruta& ruta, int banderas) {
  Lector lector(llamadas::abrir(ruta, banderas));
  if (!lector.fd_.abierto())
    fallar(errno == ENOENT ? ErrorDeFichero::noExiste : ErrorDeFichero::noSeLee, "no se abre", ruta);
  struct stat st {};
  if (::fstat(lector.fd_.fd(), &st) == 0 && S_ISDIR(st.st_mode))
    fallar(ErrorDeFichero::noSeLee, "es una carpeta", ruta, EISDIR);
  return lector;
}

void Lector::cerrar() noexcept { fd_.cerrar(); }

std::size_t Lector::leer(std::span<std::uint8_t> destino) {
  if (!fd_.abierto()) throw FalloDeFichero(ErrorDeFichero::noSeLee, "lector cerrado", EBADF);
  std::size_t hecho = 0;
  while (hecho < destino.size()) {
    ssize_t n = llamadas::leer(fd_.fd(), destino.data() + hecho, destino.size() - hecho, Ruta());
    if (n < 0)
      throw FalloDeFichero(ErrorDeFichero::noSeLee, std::string("no se lee: ") + std::strerror(errno), errno);
    if (n == 0) break;
    hecho += static_cast<std::size_t>(n);
  }
  return hecho;
}

base::Bytes Lector::leerHasta(std::size_t cuantos) {
  base::Bytes b(cuantos);
  b.resize(leer(b));
  return b;
}

Escritor Escritor::abrir(const Ruta& ruta) {
  Escritor escritor(llamadas::abrir(ruta, O_WRONLY | O_TRUNC));
  if (!escritor.fd_.abierto()) fallar(ErrorDeFichero::noSeEscribe, "no se abre para escribir", ruta);
  return escritor;
}

Escritor Escritor::crearNuevo(const Ruta& ruta) {
  Escritor escritor(llamadas::abrir(ruta, O_WRONLY | O_CREAT | O_EXCL, 0600));
  if (!escritor.fd_.abierto()) fallar(ErrorDeFichero::escrituraDesconocida, "no se crea", ruta);
  return escritor;
}

void Escritor::escribir(base::VistaDeBytes bytes) {
  if (!fd_.abierto()) throw FalloDeFichero(ErrorDeFichero::noSeEscribe, "escritor cerrado", EBADF);
  escribirTodo(fd_.fd(), bytes, Ruta());
}

void Escritor::sincronizar() {
  if (!fd_.abierto()) errno = EBADF;
  if (!fd_.abierto() || llamadas::sincronizar(fd_.fd(), Ruta()) != 0)
    throw FalloDeFichero(ErrorDeFichero::noSeEscribe, std::string("fsync: ") + std::strerror(errno), errno);
}

void Escritor::cerrar() {
  if (const int error = fd_.cerrarYVer(); error != 0)
    throw FalloDeFichero(ErrorDeFichero::noSeEscribe, std::string("close: ") + std::strerror(error), error);
}

bool existe(const Ruta& ruta) {
  struct stat st {};
  return ::lstat(ruta.c_str(), &st) == 0;
}

bool esCarpeta(const Ruta& ruta) {
  struct stat st {};
  return ::stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool esFicheroNormal(const Ruta& ruta) {
  struct stat st {};
  return ::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool esEnlace(const Ruta& ruta) {
  struct stat st {};
  return ::lstat(ruta.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

namespace {
template <typename Destino>
Destino leerEn(const Ruta& ruta, bool seguirEnlace = true) {
  Lector lector = seguirEnlace ? Lector::abrir(ruta) : Lector::abrirSinSeguirEnlace(ruta);
  Destino todo;
  // Sized from the start, so that a large file is not held twice while the buffer grows.
  std::error_code sinTamano;
  const auto tamano = std::filesystem::file_size(ruta, sinTamano);
  if (!sinTamano) todo.reserve(static_cast<std::size_t>(tamano));
  struct Trozo {
    std::uint8_t bytes[1 << 16];
    ~Trozo() {  // what passed through for a secret does not stay on the stack
      if constexpr (!std::is_same_v<Destino, base::Bytes>) base::detalle::borrar(bytes, sizeof bytes);
    }
  } trozo;
  for (;;) {
    std::size_t n = lector.leer(trozo.bytes);
    if (n == 0) break;
    todo.insert(todo.end(), trozo.bytes, trozo.bytes + n);
  }
  return todo;
}
}  // namespace

base::Bytes leerTodo(const Ruta& ruta) { return leerEn<base::Bytes>(ruta); }

base::Bytes leerTodoSinSeguirEnlace(const Ruta& ruta) { return leerEn<base::Bytes>(ruta, false); }

base::BytesSecretos leerSecreto(const Ruta& ruta) { return leerEn<base::BytesSecretos>(ruta); }

namespace {

// The temporaries of escribirAtomico: ".<name>.<process id>.XXXXXX".
std::string prefijoDeTemporales(const Ruta& ruta) {
  std::string prefijo = ".";  // built step by step: g++ 12 warns falsely on "." + a + b
  return prefijo.append(ruta.filename().string()).append(".");
}

// What a temporary's name says: the name it was to take and its writer's process id.
struct Temporal {
  std::string_view destino;
  long dueno = 0;
};
std::optional<Temporal> temporalDe(std::string_view nombre) {
  // Read from the end, since the destination may hold dots itself.
  constexpr std::size_t kAzar = 6;
  if (nombre.size() < kAzar + 5 || nombre.front() != '.' || nombre[nombre.size() - kAzar - 1] != '.')
    return std::nullopt;
  const std::string_view antes = nombre.substr(1, nombre.size() - kAzar - 2);  // "<name>.<pid>"
  const std::size_t punto = antes.rfind('.');
  if (punto == std::string_view::npos || punto == 0 || punto + 1 == antes.size()) return std::nullopt;
  Temporal t{antes.substr(0, punto), 0};
  const std::string_view pid = antes.substr(punto + 1);
  const auto leido = std::from_chars(pid.data(), pid.data() + pid.size(), t.dueno);
  if (leido.ec != std::errc() || leido.ptr != pid.data() + pid.size()) return std::nullopt;
  return t;
}

// Removes the temporaries in `carpeta` that a killed writer left (see abandonado) and whose
// destination `quitable` takes. Ignores every failure: cleaning is a courtesy.
template <typename Quitable>
void quitarTemporalesAbandonados(const Ruta& carpeta, Quitable quitable) {
  const Ruta donde = carpeta.empty() ? Ruta(".") : carpeta;
  DIR* d = ::opendir(donde.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const std::optional<Temporal> t = temporalDe(e->d_name);
    if (t && quitable(t->destino) && abandonado(donde / e->d_name, t->dueno)) ::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

}  // namespace

bool abandonado(const Ruta& ruta, long dueno) noexcept {
  if (dueno <= 0 || dueno > std::numeric_limits<pid_t>::max()) return false;
  // Alive, or somebody else's (EPERM): in use.
  if (::kill(static_cast<pid_t>(dueno), 0) == 0 || errno != ESRCH) return false;
  const Descriptor fd(llamadas::abrirSinFallos(ruta, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.abierto()) return false;
  // A process that the id cannot show (another PID namespace) still holds its lock.
  return ::flock(fd.fd(), LOCK_EX | LOCK_NB) == 0;
}

Candado::Candado(const Ruta& ruta) : fd_(llamadas::abrirSinFallos(ruta, O_RDONLY | O_NOFOLLOW)) {
  if (!fd_.abierto()) fallar(ErrorDeFichero::noSeLee, "no se abre para bloquear", ruta);
  if (::flock(fd_.fd(), LOCK_EX) != 0) fallar(ErrorDeFichero::noSeLee, "no se bloquea", ruta);
}

namespace {

// escribirAtomico, giving the descriptor that holds the lock of what it wrote.
Descriptor escribirYRetener(const Ruta& ruta, base::VistaDeBytes bytes) {
  const std::string suyo = ruta.filename().string();
  quitarTemporalesAbandonados(ruta.parent_path(), [&](std::string_view destino) { return destino == suyo; });
  const Ruta carpeta = ruta.parent_path();
  std::string nombre = prefijoDeTemporales(ruta);
  nombre.append(std::to_string(::getpid())).append(".XXXXXX");
  std::string plantilla = (carpeta / nombre).string();
  Descriptor fd(llamadas::crearTemporal(plantilla, ruta));
  if (!fd.abierto()) fallar(ErrorDeFichero::noSeEscribe, "no se crea el temporal de", ruta);
  const Ruta temporal = plantilla;
  // Locked while it has its temporary name: the mark of a live writer. The lock belongs to the
  // opening, so a duplicate keeps it held from the close that reports errors until the rename.
  Descriptor candado;
  try {
    if (::flock(fd.fd(), LOCK_EX) != 0 || !(candado = Descriptor(::fcntl(fd.fd(), F_DUPFD_CLOEXEC, 0))).abierto())
      fallar(ErrorDeFichero::noSeEscribe, "no se bloquea", temporal);
    escribirTodo(fd.fd(), bytes, temporal);
    if (llamadas::sincronizar(fd.fd(), temporal) != 0) fallar(ErrorDeFichero::noSeEscribe, "fsync", temporal);
    if (const int error = fd.cerrarYVer(); error != 0) fallar(ErrorDeFichero::noSeEscribe, "close", temporal, error);
    if (llamadas::renombrar(temporal, ruta) != 0) fallar(ErrorDeFichero::noSeEscribe, "no se reemplaza", ruta);
  } catch (...) {
    ::unlink(temporal.c_str());  // nothing half-written stays; the failure goes on as it was
    throw;
  }
  sincronizarCarpeta(carpeta);
  return candado;
}

// An id as upper-case UUID text followed by `extension`: the id's text, or nothing.
std::optional<std::string_view> idDeRegistro(std::string_view nombre, std::string_view extension) {
  constexpr std::size_t kUuid = 36;
  if (nombre.size() != kUuid + extension.size() || !nombre.ends_with(extension)) return std::nullopt;
  const std::string_view id = nombre.substr(0, kUuid);
  const auto uuid = base::Uuid::desdeTexto(id);
  if (!uuid || uuid->texto() != id) return std::nullopt;
  return id;
}

// Removes the file `nombre` of the folder open as `padre` unless somebody holds a lock on it.
// The lock taken here is held across the removal, and what is removed is what was locked.
void quitarSiLibre(int padre, const char* nombre) {
  const Descriptor fd(::openat(padre, nombre, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.abierto() || ::flock(fd.fd(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat abierto {}, ahora {};
  if (::fstat(fd.fd(), &abierto) != 0 || !S_ISREG(abierto.st_mode) ||
      ::fstatat(padre, nombre, &ahora, AT_SYMLINK_NOFOLLOW) != 0 || abierto.st_dev != ahora.st_dev ||
      abierto.st_ino != ahora.st_ino)
    return;
  ::unlinkat(padre, nombre, 0);
}

}  // namespace

void escribirAtomico(const Ruta& ruta, base::VistaDeBytes bytes) { escribirYRetener(ruta, bytes); }

Candado escribirAtomicoRetenido(const Ruta& ruta, base::VistaDeBytes bytes) {
  return Candado(escribirYRetener(ruta, bytes));
}

void barrer(const Ruta& carpeta, std::string_view extension, Registro registro,
            const std::set<std::string>& nombrados) noexcept {
  try {
    const std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(carpeta.c_str()), ::closedir);
    if (!d) return;
    std::vector<std::string> nombres;  // all first: what a removal does to the listing is unsaid
    while (const dirent* e = ::readdir(d.get())) nombres.emplace_back(e->d_name);
    const int fd = ::dirfd(d.get());
    for (const std::string& nombre : nombres) {
      if (const std::optional<Temporal> t = temporalDe(nombre)) {
        if (idDeRegistro(t->destino, extension) && abandonado(carpeta / nombre, t->dueno))
          ::unlinkat(fd, nombre.c_str(), 0);
        continue;
      }
      const auto id = idDeRegistro(nombre, extension);
      if (!id || nombrados.contains(std::string(*id))) continue;
      struct stat st {};
      if (::fstatat(fd, nombre.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (registro == Registro::fichero && S_ISREG(st.st_mode)) quitarSiLibre(fd, nombre.c_str());
      // Only an empty one goes: the system refuses the rest.
      if (registro == Registro::carpeta && S_ISDIR(st.st_mode)) ::unlinkat(fd, nombre.c_str(), AT_REMOVEDIR);
    }
  } catch (...) {
  }
}

void quitar(const Ruta& ruta) {
  if (llamadas::quitar(ruta) != 0)
    fallar(errno == ENOENT ? ErrorDeFichero::noExiste : ErrorDeFichero::noSeBorra, "no se quita", ruta);
}

void quitarSiHay(const Ruta& ruta) noexcept { llamadas::quitar(ruta); }

namespace {

struct Entrada {
  Entrada(std::string n, unsigned char t) : nombre(std::move(n)), tipo(t) {}
  std::string nombre;
  unsigned char tipo;  // DT_DIR, DT_LNK, ...; DT_UNKNOWN when the listing does not say
};

// The entries of the folder open as `fd`, read whole before anything in it is removed.
std::vector<Entrada> entradasDe(int fd, const Ruta& ruta, ErrorDeFichero caso) {
  DIR* d = llamadas::listar(fd, ruta);
  if (!d) fallar(caso, "no se lista", ruta);
  std::vector<Entrada> entradas;
  errno = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view nombre = e->d_name;
    if (nombre != "." && nombre != "..") entradas.emplace_back(std::string(nombre), e->d_type);
    errno = 0;
  }
  const int error = errno;
  ::closedir(d);
  if (error != 0) fallar(caso, "no se lista", ruta, error);
  return entradas;
}

bool esCarpetaEn(int padre, const std::string& nombre, unsigned char tipo) {
  if (tipo != DT_UNKNOWN) return tipo == DT_DIR;
  struct stat st {};
  return ::fstatat(padre, nombre.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// Removes `nombre` of the folder open as `padre`: a folder with everything in it, anything
// else (a link included) itself. Gone already is fine.
void quitarDe(int padre, const std::string& nombre, unsigned char tipo, const Ruta& ruta) {
  if (!esCarpetaEn(padre, nombre, tipo)) {
    if (llamadas::quitarEn(padre, nombre.c_str(), 0, ruta) == 0 || errno == ENOENT) return;
    if (errno != EISDIR) fallar(ErrorDeFichero::noSeBorra, "no se quita", ruta);
  }
  Descriptor fd(llamadas::abrirEn(padre, nombre.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
  if (!fd.abierto()) {
    if (errno == ENOENT) return;
    // Put in place of the folder since it was looked at: a link or a file, removed itself.
    if ((errno == ELOOP || errno == ENOTDIR) &&
        (llamadas::quitarEn(padre, nombre.c_str(), 0, ruta) == 0 || errno == ENOENT))
      return;
    fallar(ErrorDeFichero::noSeBorra, "no se abre para quitar", ruta);
  }
  for (const Entrada& e : entradasDe(fd.fd(), ruta, ErrorDeFichero::noSeBorra))
    quitarDe(fd.fd(), e.nombre, e.tipo, ruta / e.nombre);
  fd.cerrar();
  if (llamadas::quitarEn(padre, nombre.c_str(), AT_REMOVEDIR, ruta) != 0 && errno != ENOENT)
    fallar(ErrorDeFichero::noSeBorra, "no se quita", ruta);
}

}  // namespace

std::vector<std::string> nombresEn(const Ruta& carpeta) {
  Descriptor fd(llamadas::abrirSinFallos(carpeta, O_RDONLY | O_DIRECTORY));
  if (!fd.abierto()) {
    if (errno == ENOENT) return {};
    fallar(ErrorDeFichero::noSeLee, "no se lista", carpeta);
  }
  std::vector<std::string> nombres;
  for (Entrada& e : entradasDe(fd.fd(), carpeta, ErrorDeFichero::noSeLee)) nombres.push_back(std::move(e.nombre));
  std::sort(nombres.begin(), nombres.end());
  return nombres;
}

void quitarSiExiste(const Ruta& ruta) {
  if (llamadas::quitarEn(AT_FDCWD, ruta.c_str(), 0, ruta) != 0 && errno != ENOENT)
    fallar(ErrorDeFichero::noSeBorra, "no se quita", ruta);
}

void quitarCarpeta(const Ruta& carpeta) {
  // Only the last name is looked at without following it: the folders above are the caller's.
  std::string texto = carpeta.string();
  while (texto.size() > 1 && texto.back() == '/') texto.pop_back();
  const Ruta ruta = texto;
  const std::string nombre = ruta.filename().string();
  if (nombre.empty() || nombre == "." || nombre == ".." || nombre == "/")
    fallar(ErrorDeFichero::noSeBorra, "no se quita", carpeta, EINVAL);
  const Ruta arriba = ruta.parent_path().empty() ? Ruta(".") : ruta.parent_path();
  Descriptor padre(llamadas::abrirSinFallos(arriba, O_RDONLY | O_DIRECTORY));
  if (!padre.abierto()) {
    if (errno == ENOENT) return;
    fallar(ErrorDeFichero::noSeBorra, "no se abre para quitar", arriba);
  }
  quitarDe(padre.fd(), nombre, DT_UNKNOWN, ruta);
}

Carpeta Carpeta::abrir(const Ruta& raiz, const Ruta& dentro, bool crear) {
  const Ruta desde = raiz.empty() ? Ruta(".") : raiz;
  Descriptor fd(llamadas::abrirSinFallos(desde, O_RDONLY | O_DIRECTORY));
  if (!fd.abierto()) fallar(errno == ENOENT ? ErrorDeFichero::noExiste : ErrorDeFichero::noSeLee, "no se abre", desde);
  if (dentro.has_root_path()) fallar(ErrorDeFichero::noSeLee, "no es relativa", dentro, EINVAL);
  Ruta hecho = raiz;
  for (const Ruta& parte : dentro) {
    const std::string nombre = parte.string();
    if (nombre.empty() || nombre == ".") continue;
    hecho /= parte;
    if (nombre == "..") fallar(ErrorDeFichero::noSeLee, "sale de la carpeta", hecho, EINVAL);
    constexpr int kBanderas = O_RDONLY | O_DIRECTORY | O_NOFOLLOW;
    Descriptor siguiente(llamadas::abrirEn(fd.fd(), nombre.c_str(), kBanderas));
    if (!siguiente.abierto() && errno == ENOENT && crear) {
      if (::mkdirat(fd.fd(), nombre.c_str(), 0700) != 0 && errno != EEXIST)
        fallar(ErrorDeFichero::noSeCrea, "no se crea", hecho);
      siguiente = Descriptor(llamadas::abrirEn(fd.fd(), nombre.c_str(), kBanderas));
    }
    if (!siguiente.abierto()) {
      // O_DIRECTORY answers ENOTDIR for a link as for a file: tell the link apart.
      struct stat st {};
      int error = errno;
      if (error == ENOTDIR && ::fstatat(fd.fd(), nombre.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        error = ELOOP;
      fallar(error == ENOENT ? ErrorDeFichero::noExiste : ErrorDeFichero::noSeLee, "no se abre", hecho, error);
    }
    fd = std::move(siguiente);
  }
  return Carpeta(std::move(fd), std::move(hecho));
}

bool Carpeta::hay(const std::string& nombre) const {
  struct stat st {};
  return ::fstatat(fd_.fd(), nombre.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

Ruta Carpeta::rutaDe(const std::string& nombre) const {
  // The kernel resolves the descriptor's entry to the open folder itself, not to its old path.
  return Ruta("/proc/self/fd") / std::to_string(fd_.fd()) / nombre;
}

void sincronizarFichero(const Ruta& ruta) {
  Descriptor fd(llamadas::abrir(ruta, O_RDONLY));
  if (!fd.abierto()) fallar(ErrorDeFichero::noSeEscribe, "no se abre para sincronizar", ruta);
  if (llamadas::sincronizar(fd.fd(), ruta) != 0) fallar(ErrorDeFichero::noSeEscribe, "fsync", ruta);
}

void mover(const Ruta& desde, const Ruta& hasta) {
  if (llamadas::renombrar(desde, hasta) != 0) fallar(ErrorDeFichero::noSeMueve, "no se mueve", desde);
}

void crearCarpetas(const Ruta& ruta) {
  if (ruta.empty() || esCarpeta(ruta)) return;
  Ruta hecho;
  for (const auto& parte : ruta) {
    hecho /= parte;
    if (hecho == hecho.root_path() || esCarpeta(hecho)) continue;
    if (::mkdir(hecho.c_str(), 0700) != 0 && errno != EEXIST) fallar(ErrorDeFichero::noSeCrea, "no se crea", hecho);
  }
  if (!esCarpeta(ruta)) fallar(ErrorDeFichero::noSeCrea, "no es una carpeta", ruta, ENOTDIR);
}

std::string uuidNuevo() { return base::Uuid::nuevo().texto(); }

std::optional<Ruta> rutaDelEntorno(const char* nombre) {
  const char* valor = std::getenv(nombre);
  if (!valor || !*valor) return std::nullopt;
  Ruta ruta(valor);
  if (!ruta.is_absolute()) return std::nullopt;
  return ruta;
}

std::optional<Ruta> carpetaPersonal() {
  if (auto casa = rutaDelEntorno("HOME")) return casa;
  std::vector<char> memoria(16384);
  passwd registro{};
  passwd* hallado = nullptr;
  if (::getpwuid_r(::getuid(), &registro, memoria.data(), memoria.size(), &hallado) == 0 && hallado &&
      hallado->pw_dir && *hallado->pw_dir)
    return Ruta(hallado->pw_dir);
  return std::nullopt;
}

}  // namespace plataforma::ficheros
