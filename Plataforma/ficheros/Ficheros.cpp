#include "Plataforma/ficheros/Ficheros.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "Plataforma/base/Uuid.h"

namespace plataforma::ficheros {
namespace {

[[noreturn]] void fallar(ErrorDeFichero caso, const std::string& que, const Ruta& ruta, int error = errno) {
  throw FalloDeFichero(caso, que + " " + ruta.string() + ": " + std::strerror(error), error);
}

int abrirCon(const Ruta& ruta, int banderas, mode_t modo = 0600) {
  int fd;
  do {
    fd = ::open(ruta.c_str(), banderas | O_CLOEXEC, modo);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void escribirTodo(int fd, base::VistaDeBytes bytes, const Ruta& ruta) {
  std::size_t hecho = 0;
  while (hecho < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + hecho, bytes.size() - hecho);
    if (n < 0) {
      if (errno == EINTR) continue;
      fallar(ErrorDeFichero::noSeEscribe, "no se escribe", ruta);
    }
    hecho += static_cast<std::size_t>(n);
  }
}

void sincronizarCarpeta(const Ruta& carpeta) {
  int fd = abrirCon(carpeta.empty() ? Ruta(".") : carpeta, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;  // the rename stands; flushing the folder is best effort
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Lector Lector::abrir(const Ruta& ruta) { return abrirDe(ruta, O_RDONLY); }

Lector Lector::abrirSinSeguirEnlace(const Ruta& ruta) { return abrirDe(ruta, O_RDONLY | O_NOFOLLOW); }

Lector Lector::abrirDe(const Ruta& ruta, int banderas) {
  int fd = abrirCon(ruta, banderas);
  if (fd < 0) fallar(errno == ENOENT ? ErrorDeFichero::noExiste : ErrorDeFichero::noSeLee, "no se abre", ruta);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    fallar(ErrorDeFichero::noSeLee, "es una carpeta", ruta, EISDIR);
  }
  return Lector(fd);
}

Lector::Lector(Lector&& otro) noexcept : fd_(otro.fd_) { otro.fd_ = -1; }
Lector& Lector::operator=(Lector&& otro) noexcept {
  if (this != &otro) {
    cerrar();
    fd_ = otro.fd_;
    otro.fd_ = -1;
  }
  return *this;
}
Lector::~Lector() { cerrar(); }

void Lector::cerrar() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::size_t Lector::leer(std::span<std::uint8_t> destino) {
  if (fd_ < 0) throw FalloDeFichero(ErrorDeFichero::noSeLee, "lector cerrado", EBADF);
  std::size_t hecho = 0;
  while (hecho < destino.size()) {
    ssize_t n = ::read(fd_, destino.data() + hecho, destino.size() - hecho);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FalloDeFichero(ErrorDeFichero::noSeLee, std::string("no se lee: ") + std::strerror(errno), errno);
    }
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
  int fd = abrirCon(ruta, O_WRONLY | O_TRUNC);
  if (fd < 0) fallar(ErrorDeFichero::noSeEscribe, "no se abre para escribir", ruta);
  return Escritor(fd);
}

Escritor Escritor::crearNuevo(const Ruta& ruta) {
  int fd = abrirCon(ruta, O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) fallar(ErrorDeFichero::escrituraDesconocida, "no se crea", ruta);
  return Escritor(fd);
}

Escritor::Escritor(Escritor&& otro) noexcept : fd_(otro.fd_) { otro.fd_ = -1; }
Escritor& Escritor::operator=(Escritor&& otro) noexcept {
  if (this != &otro) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = otro.fd_;
    otro.fd_ = -1;
  }
  return *this;
}
Escritor::~Escritor() {
  if (fd_ >= 0) ::close(fd_);
}

void Escritor::escribir(base::VistaDeBytes bytes) {
  if (fd_ < 0) throw FalloDeFichero(ErrorDeFichero::noSeEscribe, "escritor cerrado", EBADF);
  escribirTodo(fd_, bytes, Ruta());
}

void Escritor::sincronizar() {
  if (fd_ < 0 || ::fsync(fd_) != 0)
    throw FalloDeFichero(ErrorDeFichero::noSeEscribe, std::string("fsync: ") + std::strerror(errno), errno);
}

void Escritor::cerrar() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR)
    throw FalloDeFichero(ErrorDeFichero::noSeEscribe, std::string("close: ") + std::strerror(errno), errno);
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

base::Bytes leerTodo(const Ruta& ruta) {
  Lector lector = Lector::abrir(ruta);
  base::Bytes todo;
  // Sized from the start, so that a large file is not held twice while the buffer grows.
  std::error_code sinTamano;
  const auto tamano = std::filesystem::file_size(ruta, sinTamano);
  if (!sinTamano) todo.reserve(static_cast<std::size_t>(tamano));
  std::uint8_t trozo[1 << 16];
  for (;;) {
    std::size_t n = lector.leer(trozo);
    if (n == 0) break;
    todo.insert(todo.end(), trozo, trozo + n);
  }
  return todo;
}

namespace {

// The temporaries of escribirAtomico: ".<name>.<process id>.XXXXXX".
std::string prefijoDeTemporales(const Ruta& ruta) {
  std::string prefijo = ".";  // built step by step: g++ 12 warns falsely on "." + a + b
  return prefijo.append(ruta.filename().string()).append(".");
}

// Removes the temporaries of `ruta` that a killed writer left: a process that is gone, and no
// lock held on them (see abandonado). Ignores every failure: cleaning is a courtesy.
void quitarTemporalesAbandonados(const Ruta& ruta) {
  const Ruta carpeta = ruta.parent_path().empty() ? Ruta(".") : ruta.parent_path();
  const std::string prefijo = prefijoDeTemporales(ruta);
  DIR* d = ::opendir(carpeta.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view nombre = e->d_name;
    if (!nombre.starts_with(prefijo)) continue;
    const std::string_view resto = nombre.substr(prefijo.size());  // "<pid>.XXXXXX"
    const std::size_t punto = resto.find('.');
    if (punto == std::string_view::npos || resto.size() - punto - 1 != 6) continue;
    long dueno = 0;
    const auto leido = std::from_chars(resto.data(), resto.data() + punto, dueno);
    if (leido.ec != std::errc() || leido.ptr != resto.data() + punto) continue;
    if (abandonado(carpeta / nombre, dueno)) ::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

}  // namespace

bool abandonado(const Ruta& ruta, long dueno) noexcept {
  if (dueno <= 0 || dueno > std::numeric_limits<pid_t>::max()) return false;
  // Alive, or somebody else's (EPERM): in use.
  if (::kill(static_cast<pid_t>(dueno), 0) == 0 || errno != ESRCH) return false;
  const int fd = abrirCon(ruta, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  // A process that the id cannot show (another PID namespace) still holds its lock.
  const bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return libre;
}

Candado::Candado(const Ruta& ruta) : fd_(abrirCon(ruta, O_RDONLY | O_NOFOLLOW)) {
  if (fd_ < 0) fallar(ErrorDeFichero::noSeLee, "no se abre para bloquear", ruta);
  if (::flock(fd_, LOCK_EX) != 0) {
    const int error = errno;
    ::close(fd_);
    fallar(ErrorDeFichero::noSeLee, "no se bloquea", ruta, error);
  }
}

Candado::Candado(Candado&& otro) noexcept : fd_(std::exchange(otro.fd_, -1)) {}

Candado& Candado::operator=(Candado&& otro) noexcept {
  if (this != &otro) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(otro.fd_, -1);
  }
  return *this;
}

Candado::~Candado() {
  if (fd_ >= 0) ::close(fd_);
}

void escribirAtomico(const Ruta& ruta, base::VistaDeBytes bytes) {
  quitarTemporalesAbandonados(ruta);
  const Ruta carpeta = ruta.parent_path();
  std::string nombre = prefijoDeTemporales(ruta);
  nombre.append(std::to_string(::getpid())).append(".XXXXXX");
  std::string plantilla = (carpeta / nombre).string();
  int fd = ::mkostemp(plantilla.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) fallar(ErrorDeFichero::noSeEscribe, "no se crea el temporal de", ruta);
  const Ruta temporal = plantilla;
  // Locked while it has its temporary name: the mark of a live writer. The lock belongs to the
  // opening, so a duplicate keeps it held from the close that reports errors until the rename.
  int candado = -1;
  try {
    if (::flock(fd, LOCK_EX) != 0 || (candado = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) < 0)
      fallar(ErrorDeFichero::noSeEscribe, "no se bloquea", temporal);
    escribirTodo(fd, bytes, temporal);
    if (::fsync(fd) != 0) fallar(ErrorDeFichero::noSeEscribe, "fsync", temporal);
    int cierre = ::close(fd);
    fd = -1;
    if (cierre != 0 && errno != EINTR) fallar(ErrorDeFichero::noSeEscribe, "close", temporal);
    if (::rename(temporal.c_str(), ruta.c_str()) != 0) fallar(ErrorDeFichero::noSeEscribe, "no se reemplaza", ruta);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporal.c_str());
    if (candado >= 0) ::close(candado);
    throw;
  }
  ::close(candado);
  sincronizarCarpeta(carpeta);
}

void quitar(const Ruta& ruta) {
  if (::remove(ruta.c_str()) != 0)
    fallar(errno == ENOENT ? ErrorDeFichero::noExiste : ErrorDeFichero::noSeBorra, "no se quita", ruta);
}

void quitarSiHay(const Ruta& ruta) noexcept { ::remove(ruta.c_str()); }

void sincronizarFichero(const Ruta& ruta) {
  int fd = abrirCon(ruta, O_RDONLY);
  if (fd < 0) fallar(ErrorDeFichero::noSeEscribe, "no se abre para sincronizar", ruta);
  const bool hecho = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!hecho) fallar(ErrorDeFichero::noSeEscribe, "fsync", ruta, error);
}

void mover(const Ruta& desde, const Ruta& hasta) {
  if (::rename(desde.c_str(), hasta.c_str()) != 0) fallar(ErrorDeFichero::noSeMueve, "no se mueve", desde);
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

}  // namespace plataforma::ficheros
