#include "Plataforma/ficheros/Coordinacion.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "Plataforma/ficheros/Descriptor.h"
#include "Plataforma/ficheros/Llamadas.h"

namespace plataforma::ficheros {
namespace {

Huella huellaDeStat(const struct stat& st, base::VistaDeBytes cabeza) {
  Huella h{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
           static_cast<std::int64_t>(st.st_size),
           static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(st.st_mtim.tv_nsec),
           {}};
  std::copy_n(cabeza.begin(), std::min(cabeza.size(), Huella::kCabeza), h.cabeza.begin());
  return h;
}

// Lock files and fingerprints open without the fault injector.
int abrir(const Ruta& ruta, int banderas, mode_t modo = 0600) { return llamadas::abrirSinFallos(ruta, banderas, modo); }

[[noreturn]] void fallarCoordinacion(ErrorDeCoordinacion caso, const std::string& que, const Ruta& ruta, int error) {
  throw FalloDeCoordinacion(caso, que + " " + ruta.string() + ": " + std::strerror(error), error);
}

}  // namespace

std::optional<Huella> huellaDe(const Ruta& ruta) {
  struct stat st {};
  const Descriptor descriptor(abrir(ruta, O_RDONLY | O_NONBLOCK));
  const int fd = descriptor.fd();
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    // There but not readable to us: a fingerprint without the head, so that the read it calls
    // for reports the failure instead of the file counting as absent.
    if (::stat(ruta.c_str(), &st) != 0) return std::nullopt;
    return huellaDeStat(st, {});
  }
  std::array<std::uint8_t, Huella::kCabeza> cabeza{};
  ssize_t leidos = 0;
  const bool bien = ::fstat(fd, &st) == 0;
  if (bien && S_ISREG(st.st_mode)) {
    do {
      leidos = ::pread(fd, cabeza.data(), cabeza.size(), 0);
    } while (leidos < 0 && errno == EINTR);
  }
  if (!bien) return std::nullopt;
  return huellaDeStat(st, base::VistaDeBytes(cabeza.data(), leidos > 0 ? static_cast<std::size_t>(leidos) : 0));
}

std::optional<Leido> leerConHuella(const Ruta& ruta) {
  const Descriptor descriptor(llamadas::abrir(ruta, O_RDONLY | O_NONBLOCK));
  const int fd = descriptor.fd();
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw FalloDeFichero(ErrorDeFichero::noSeLee, "no se abre " + ruta.string() + ": " + std::strerror(errno), errno);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    throw FalloDeFichero(ErrorDeFichero::noSeLee, "fstat " + ruta.string() + ": " + std::strerror(errno), errno);
  if (!S_ISREG(st.st_mode))
    throw FalloDeFichero(ErrorDeFichero::noSeLee, "no es un fichero " + ruta.string(), EISDIR);
  Leido leido{base::Bytes(static_cast<std::size_t>(st.st_size)), {}};
  std::size_t hecho = 0;
  for (;;) {
    if (hecho == leido.bytes.size()) leido.bytes.resize(hecho + (1 << 16));  // grew since fstat
    ssize_t n = llamadas::leer(fd, leido.bytes.data() + hecho, leido.bytes.size() - hecho, ruta);
    if (n < 0)
      throw FalloDeFichero(ErrorDeFichero::noSeLee, "no se lee " + ruta.string() + ": " + std::strerror(errno), errno);
    if (n == 0) break;
    hecho += static_cast<std::size_t>(n);
  }
  leido.bytes.resize(hecho);
  if (hecho != static_cast<std::size_t>(st.st_size)) {
    // Written in place by somebody who does not replace atomically: describe what was read.
    ::fstat(fd, &st);
  }
  leido.huella = huellaDeStat(st, leido.bytes);
  return leido;
}

Ruta rutaDelCerrojo(const Ruta& fichero) {
  Ruta cerrojo = fichero;
  cerrojo += ".cerrojo";
  return cerrojo;
}

Cerrojo Cerrojo::tomar(const Ruta& fichero, Acceso acceso) {
  const Ruta ruta = rutaDelCerrojo(fichero);
  for (;;) {
    // A link in place of the lock file would have the lock made or taken elsewhere: ELOOP.
    int fd = abrir(ruta, O_RDWR | O_CREAT | O_NOFOLLOW);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
      fd = abrir(ruta, O_RDONLY | O_NOFOLLOW);  // locks need no write access
    if (fd < 0) fallarCoordinacion(ErrorDeCoordinacion::sinCerrojo, "no se abre el cerrojo", ruta, errno);
    Cerrojo cerrojo{Descriptor(fd)};
    int r;
    do {
      r = ::flock(fd, acceso == Acceso::exclusivo ? LOCK_EX : LOCK_SH);
    } while (r != 0 && errno == EINTR);
    if (r != 0) fallarCoordinacion(ErrorDeCoordinacion::noSeToma, "no se toma el cerrojo", ruta, errno);
    // Somebody may have removed the lock file (emptying the folder) while we waited: a lock on a
    // file no longer at the path excludes nobody, so start again on the one that is there.
    struct stat delFd {}, delNombre {};
    if (::fstat(fd, &delFd) == 0 && ::lstat(ruta.c_str(), &delNombre) == 0 && delFd.st_dev == delNombre.st_dev &&
        delFd.st_ino == delNombre.st_ino)
      return cerrojo;
  }
}

std::optional<Cerrojo> Cerrojo::tomarParaLeer(const Ruta& fichero) {
  const Ruta carpeta = fichero.parent_path().empty() ? Ruta(".") : fichero.parent_path();
  if (!esCarpeta(carpeta)) return std::nullopt;
  const Ruta ruta = rutaDelCerrojo(fichero);
  if (!existe(ruta) && ::access(carpeta.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS))
    return std::nullopt;
  return tomar(fichero, Acceso::compartido);
}

}  // namespace plataforma::ficheros
