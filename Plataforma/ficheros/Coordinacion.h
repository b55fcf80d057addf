// Coordinated access to a file that several writers share, in this process or in others, and
// the fingerprint that tells whether somebody else has replaced it.
//
// Coordination is an advisory lock (flock) on a lock file beside the shared one, named after it
// with ".cerrojo" appended. The lock file is never replaced or removed, so the lock holds across
// atomic replacements of the shared file. Every cooperating reader takes it shared and every
// writer exclusive; each `Cerrojo` opens its own descriptor, so two holders in one process
// exclude each other as two processes do.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/ficheros/Descriptor.h"
#include "Plataforma/ficheros/Ficheros.h"

namespace plataforma::ficheros {

enum class ErrorDeCoordinacion {
  sinCerrojo,  // the lock file cannot be opened or created
  noSeToma,    // the lock cannot be taken
};
using FalloDeCoordinacion = base::Fallo<ErrorDeCoordinacion>;

// What identifies one version of a file. An atomic replacement gives a new inode, and the
// modification time in nanoseconds with the size tells apart most writes; but file systems stamp
// times from a coarse clock and reuse a freed inode number at once, so two replacements within
// one tick can agree on all four. The first bytes settle it for files that begin with something
// new at every write, as sealed files do with their random nonce.
struct Huella {
  static constexpr std::size_t kCabeza = 32;

  std::uint64_t dispositivo = 0;
  std::uint64_t inodo = 0;
  std::int64_t tamano = 0;
  std::int64_t modificadaNs = 0;  // since 1970, in nanoseconds
  std::array<std::uint8_t, kCabeza> cabeza{};  // the first bytes, zeros past the end
  friend bool operator==(const Huella&, const Huella&) = default;
};

// The fingerprint of what is at `ruta` now, or nothing when nothing is there. Something there
// that cannot be read gets a fingerprint all the same (without its first bytes).
std::optional<Huella> huellaDe(const Ruta& ruta);

// The whole file with the fingerprint of exactly the version read (taken from the open file).
struct Leido {
  base::Bytes bytes;
  Huella huella;
};
// Nothing when no file is there. Throws FalloDeFichero (noSeLee) when it cannot be read.
std::optional<Leido> leerConHuella(const Ruta& ruta);

// The lock file of `fichero`: "<fichero>.cerrojo".
Ruta rutaDelCerrojo(const Ruta& fichero);

enum class Acceso { compartido, exclusivo };

// Holds the lock of one shared file until it goes. Blocks while an incompatible holder has it.
class Cerrojo {
 public:
  // Creates the lock file when needed (the folder must exist) and takes the lock. A link in
  // place of the lock file is never followed: sinCerrojo (ELOOP).
  // Throws FalloDeCoordinacion carrying the errno value.
  static Cerrojo tomar(const Ruta& fichero, Acceso acceso);
  // Shared access for a reader, which creates no folder: nothing when there is nobody to
  // coordinate with, that is when the folder does not exist, or when it is read-only to us and
  // holds no lock file (no cooperating writer can replace a file there). A file read without
  // the lock is still whole, since writers replace it atomically.
  static std::optional<Cerrojo> tomarParaLeer(const Ruta& fichero);

  Cerrojo(Cerrojo&& otro) noexcept = default;
  Cerrojo& operator=(Cerrojo&& otro) noexcept = default;

 private:
  explicit Cerrojo(Descriptor fd) : fd_(std::move(fd)) {}
  Descriptor fd_;  // closing the last descriptor of the open file releases the lock
};

}  // namespace plataforma::ficheros
