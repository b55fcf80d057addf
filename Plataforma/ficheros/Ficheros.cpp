#include "Plataforma/ficheros/Ficheros.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>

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

Lector Lector::abrir(const Ruta& ruta) {
  Lector lector(llamadas::abrir(ruta, O_RDONLY));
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

namespace {
template <typename Destino>
Destino leerEn(const Ruta& ruta) {
  Lector lector = Lector::abrir(ruta);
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

base::BytesSecretos leerSecreto(const Ruta& ruta) { return leerEn<base::BytesSecretos>(ruta); }

void escribirAtomico(const Ruta& ruta, base::VistaDeBytes bytes) {
  const Ruta carpeta = ruta.parent_path();
  std::string nombre = ".";  // built step by step: g++ 12 warns falsely on "." + a + b
  nombre.append(ruta.filename().string()).append(".XXXXXX");
  std::string plantilla = (carpeta / nombre).string();
  Descriptor fd(llamadas::crearTemporal(plantilla, ruta));
  if (!fd.abierto()) fallar(ErrorDeFichero::noSeEscribe, "no se crea el temporal de", ruta);
  const Ruta temporal = plantilla;
  try {
    escribirTodo(fd.fd(), bytes, temporal);
    if (llamadas::sincronizar(fd.fd(), temporal) != 0) fallar(ErrorDeFichero::noSeEscribe, "fsync", temporal);
    if (const int error = fd.cerrarYVer(); error != 0) fallar(ErrorDeFichero::noSeEscribe, "close", temporal, error);
    if (llamadas::renombrar(temporal, ruta) != 0) fallar(ErrorDeFichero::noSeEscribe, "no se reemplaza", ruta);
  } catch (...) {
    ::unlink(temporal.c_str());  // nothing half-written stays; the failure goes on as it was
    throw;
  }
  sincronizarCarpeta(carpeta);
}

void quitar(const Ruta& ruta) {
  if (::remove(ruta.c_str()) != 0)
    fallar(errno == ENOENT ? ErrorDeFichero::noExiste : ErrorDeFichero::noSeBorra, "no se quita", ruta);
}

void quitarSiHay(const Ruta& ruta) noexcept { ::remove(ruta.c_str()); }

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

}  // namespace plataforma::ficheros
