/*
 * Asks the fault injector before a system call, except in `abrirSinFallos` and `abrirEn`, and on
 * an error answer reports failure in place of the real call. `inyectado` serves the calls that
 * fail whole; `escribirTodo` asks for itself, since a write can fail halfway. Callers read errno
 * after a failure, so nothing may disturb it on the way out.
 */
#include "Plataforma/ficheros/Llamadas.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Plataforma/ficheros/Fallos.h"

namespace plataforma::ficheros::llamadas {
namespace {
bool inyectado(Operacion operacion, const Ruta& ruta) {
  const Decision d = detalle::preguntar(operacion, ruta);
  // An error of 0 lets the real call go ahead; another value becomes errno, as if the system had
  // set it.
  if (d.error == 0) return false;
  errno = d.error;
  return true;
}
}  // namespace

int abrir(const Ruta& ruta, int banderas, mode_t modo) {
  if (inyectado(Operacion::abrir, ruta)) return -1;
  return abrirSinFallos(ruta, banderas, modo);
}

int abrirSinFallos(const Ruta& ruta, int banderas, mode_t modo) {
  int fd;
  do {
    fd = ::open(ruta.c_str(), banderas | O_CLOEXEC, modo);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int crearTemporal(std::string& plantilla, const Ruta& ruta) {
  if (inyectado(Operacion::abrir, ruta)) return -1;
  // Writes the chosen name over the X's in place, so the caller finds it in `plantilla`.
  return ::mkostemp(plantilla.data(), O_CLOEXEC);  // mode 0600
}

ssize_t leer(int fd, std::uint8_t* destino, std::size_t largo, const Ruta& ruta) {
  if (inyectado(Operacion::leer, ruta)) return -1;
  ssize_t n;
  do {
    n = ::read(fd, destino, largo);
  } while (n < 0 && errno == EINTR);
  return n;
}

bool escribirTodo(int fd, const std::uint8_t* bytes, std::size_t largo, const Ruta& ruta) {
  std::size_t hecho = 0;
  while (hecho < largo) {
    const Decision d = detalle::preguntar(Operacion::escribir, ruta);
    if (d.error != 0) {
      // A write that stops short: part of the bytes reach the file, then the failure.
      std::size_t parte = std::min(d.escritos, largo - hecho);
      while (parte > 0) {
        const ssize_t n = ::write(fd, bytes + hecho, parte);
        if (n <= 0) break;
        hecho += static_cast<std::size_t>(n);
        parte -= static_cast<std::size_t>(n);
      }
      // Set last, as the partial writes may have changed errno.
      errno = d.error;
      return false;
    }
    const ssize_t n = ::write(fd, bytes + hecho, largo - hecho);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write is no failure: the next round asks the injector again and sends the rest.
    hecho += static_cast<std::size_t>(n);
  }
  return true;
}

int sincronizar(int fd, const Ruta& ruta) {
  if (inyectado(Operacion::sincronizar, ruta)) return -1;
  return ::fsync(fd);
}

int renombrar(const Ruta& desde, const Ruta& hasta) {
  if (inyectado(Operacion::renombrar, desde)) return -1;
  return ::rename(desde.c_str(), hasta.c_str());
}

int quitar(const Ruta& ruta) {
  if (inyectado(Operacion::quitar, ruta)) return -1;
  return ::remove(ruta.c_str());
}

int quitarEn(int carpeta, const char* nombre, int banderas, const Ruta& ruta) {
  if (inyectado(Operacion::quitar, ruta)) return -1;
  return ::unlinkat(carpeta, nombre, banderas);
}

int abrirEn(int carpeta, const char* nombre, int banderas) {
  int fd;
  do {
    fd = ::openat(carpeta, nombre, banderas | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

DIR* listar(int carpeta, const Ruta& ruta) {
  if (inyectado(Operacion::listar, ruta)) return nullptr;
  // Opened anew, because a dup would share its read position with `carpeta`.
  const int propio = abrirEn(carpeta, ".", O_RDONLY | O_DIRECTORY);
  if (propio < 0) return nullptr;
  DIR* d = ::fdopendir(propio);
  if (!d) {
    // fdopendir owns the descriptor only on success; close may overwrite errno, so it is kept.
    const int error = errno;
    ::close(propio);
    errno = error;
  }
  return d;
}

}  // namespace plataforma::ficheros::llamadas
