// Files and folders: streamed handles that close on every path, whole-file reads, atomic
// replacement, and the few folder operations the stores need. Every failure is a
// Fallo<ErrorDeFichero> carrying the errno value.
//
// There is no counterpart here of per-file protection classes: files are created readable and
// writable by their owner alone (0600), folders 0700; protection at rest is the disk's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/BytesSecretos.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/ficheros/Descriptor.h"

namespace plataforma::ficheros {

using Ruta = std::filesystem::path;

enum class ErrorDeFichero {
  formatoNoAdmitido,     // a file the operation does not take (unsupported kind or scheme)
  escrituraDesconocida,  // a file could not be created for writing
  noExiste,              // nothing at the path
  noSeLee,               // opening or reading failed
  noSeEscribe,           // writing, flushing or replacing failed
  noSeMueve,             // a move or rename failed
  noSeBorra,             // a removal failed
  noSeCrea,              // a folder could not be created
};
using FalloDeFichero = base::Fallo<ErrorDeFichero>;

// A file open for reading. Not copyable; closes when it goes.
class Lector {
 public:
  // Throws noExiste when nothing is there, noSeLee otherwise.
  static Lector abrir(const Ruta& ruta);
  // The same, but a symbolic link at `ruta` is not followed: noSeLee (ELOOP). For files that
  // others may put in place (an inbox), whose links would lead elsewhere.
  static Lector abrirSinSeguirEnlace(const Ruta& ruta);
  Lector(Lector&& otro) noexcept = default;
  Lector& operator=(Lector&& otro) noexcept = default;

  // Reads until `destino` is full or the file ends; gives the count read (0 at the end).
  std::size_t leer(std::span<std::uint8_t> destino);
  // Reads up to `cuantos` bytes (fewer only at the end of the file).
  base::Bytes leerHasta(std::size_t cuantos);
  void cerrar() noexcept;

 private:
  static Lector abrirDe(const Ruta& ruta, int banderas);
  explicit Lector(int fd) : fd_(fd) {}
  Descriptor fd_;
};

// A file open for writing. Not copyable; closes when it goes (ignoring failures to close:
// call cerrar() to see them).
class Escritor {
 public:
  // Opens an existing file for writing from its start. Throws noSeEscribe.
  static Escritor abrir(const Ruta& ruta);
  // Creates a new file (failing if anything is there) with mode 0600. Throws escrituraDesconocida.
  static Escritor crearNuevo(const Ruta& ruta);
  Escritor(Escritor&& otro) noexcept = default;
  Escritor& operator=(Escritor&& otro) noexcept = default;

  // Writes every byte or throws noSeEscribe.
  void escribir(base::VistaDeBytes bytes);
  // Flushes the contents to the disk. Throws noSeEscribe.
  void sincronizar();
  // Closes; throws noSeEscribe when the close reports a failure. Closing twice is fine.
  void cerrar();

 private:
  explicit Escritor(int fd) : fd_(fd) {}
  Descriptor fd_;
};

bool existe(const Ruta& ruta);
bool esCarpeta(const Ruta& ruta);
bool esFicheroNormal(const Ruta& ruta);
// Whether `ruta` is a symbolic link itself (never followed).
bool esEnlace(const Ruta& ruta);

// The whole file. Throws noExiste or noSeLee.
base::Bytes leerTodo(const Ruta& ruta);
// The same, a link at `ruta` not followed (noSeLee, ELOOP), as Lector::abrirSinSeguirEnlace.
base::Bytes leerTodoSinSeguirEnlace(const Ruta& ruta);
// leerTodo into wiping storage, for a key or password on disk. A read that fails part way
// wipes what it had read.
base::BytesSecretos leerSecreto(const Ruta& ruta);

// Replaces `ruta` with `bytes` atomically: the bytes go to a temporary file in the same folder,
// are flushed, and take the destination's name in one rename; then the folder is flushed.
// On failure the old file stays as it was and no temporary is left. Throws noSeEscribe.
// The temporary, ".<name>.<process id>.XXXXXX", is locked (Candado) while it lives; those of
// `ruta` that a killed writer left (abandonado) are removed first.
void escribirAtomico(const Ruta& ruta, base::VistaDeBytes bytes);

// Temporaries that a killed process may leave behind. Their owner names each with its process
// id and holds a Candado on it for as long as it uses it; whoever finds one later removes it
// only when abandonado says so.
//
// An exclusive lock (flock) on a file or folder (a link is not followed), held while the value
// lives. Throws noSeLee.
class Candado {
 public:
  explicit Candado(const Ruta& ruta);
  Candado(Candado&& otro) noexcept = default;
  Candado& operator=(Candado&& otro) noexcept = default;

 private:
  friend Candado escribirAtomicoRetenido(const Ruta& ruta, base::VistaDeBytes bytes);
  explicit Candado(Descriptor fd) : fd_(std::move(fd)) {}
  Descriptor fd_;  // the lock goes with the last descriptor of the opening
};
// True when what `ruta` names (a file or folder, never followed as a link) was left by a
// process that is gone: no process has the id `dueno`, and nobody holds a lock on it (which
// also covers an owner whose id this process cannot see). False on any doubt.
bool abandonado(const Ruta& ruta, long dueno) noexcept;

// escribirAtomico, and the written file stays locked for as long as the value lives: the lock
// of its temporary, held without a break across the rename. For a record file that a list will
// name later: barrer leaves it alone while its writer holds it.
Candado escribirAtomicoRetenido(const Ruta& ruta, base::VistaDeBytes bytes);

// What the records of a store are in its folder: files, or folders.
enum class Registro { fichero, carpeta };
// Removes from `carpeta` what writers of a store left there that no record names, once the store
// has written its list of records. A record's name is an id as upper-case UUID text followed by
// `extension`; `nombrados` holds the ids (as that text) that the list names. It removes:
// - the temporaries of escribirAtomico of such names whose writer is gone (abandonado);
// - with Registro::fichero, each file of such a name whose id is not named, unless somebody
//   holds a lock on it (escribirAtomicoRetenido, Candado);
// - with Registro::carpeta, each empty folder of such a name whose id is not named.
// Nothing else is touched: other names, links, a folder with anything in it. Every failure is
// ignored (sweeping is a courtesy; the next one tries again). The store's changes must come one
// at a time, as its list needs anyway: a change running beside it could have written a file that
// its own list is about to name.
void barrer(const Ruta& carpeta, std::string_view extension, Registro registro,
            const std::set<std::string>& nombrados) noexcept;

// Removes one file or one empty folder, never a tree. Throws noExiste or noSeBorra.
void quitar(const Ruta& ruta);
// Same, ignoring every failure.
void quitarSiHay(const Ruta& ruta) noexcept;
// Removes the file at `ruta`, or the link there (never what it points to); nothing there is no
// error. Throws noSeBorra, also for a folder (quitarCarpeta removes those).
void quitarSiExiste(const Ruta& ruta);
// Removes `carpeta` with everything under it, never following a link: a link inside it, or at
// `carpeta` itself, is removed itself and what it points to stays as it was. A file there is
// removed; nothing there is no error; ".", ".." and "/" are refused (noSeBorra, EINVAL). The
// folders above the last name are followed as the caller wrote them.
// Throws noSeBorra at the first removal or listing that fails. Each item goes in one removal,
// deepest first: what was removed stays removed and the rest stays whole, so calling again
// (after a failure, or after a process killed part way) finishes the work. Holds one open
// descriptor per level of depth.
void quitarCarpeta(const Ruta& carpeta);
// The names directly inside the folder `carpeta` ("." and ".." left out), in byte order:
// files, folders and links alike, a link listed and never followed. A link at `carpeta` itself
// is followed. Nothing there gives no names. Throws noSeLee when it cannot be listed (ENOTDIR
// for a file).
std::vector<std::string> nombresEn(const Ruta& carpeta);
// A folder held open, reached from a root without following a link below the root: what is
// done through it stays inside it even if somebody puts a link in place of one of its folders
// meanwhile. Not copyable; closes when it goes.
class Carpeta {
 public:
  // The folder `dentro` (relative, never climbing with "..") of `raiz`: `raiz` is followed as
  // the caller wrote it, each name of `dentro` is not. With `crear`, missing folders are made
  // (0700). Throws noExiste when a folder is missing, noSeLee when a name is a link (ELOOP), a
  // file (ENOTDIR) or climbs (EINVAL), or cannot be opened; noSeCrea when one cannot be made.
  static Carpeta abrir(const Ruta& raiz, const Ruta& dentro, bool crear);
  Carpeta(Carpeta&& otra) noexcept = default;
  Carpeta& operator=(Carpeta&& otra) noexcept = default;

  // `raiz` / `dentro`, for messages.
  const Ruta& ruta() const { return ruta_; }
  // Whether the folder holds `nombre` (one name, never followed): a link counts, whatever it
  // points to.
  bool hay(const std::string& nombre) const;
  // A path to `nombre` in this very folder (through the open descriptor, whatever has been done
  // to the path it was reached by since), for the operations that take a path. Valid while the
  // value lives.
  Ruta rutaDe(const std::string& nombre) const;

 private:
  Carpeta(Descriptor fd, Ruta ruta) : fd_(std::move(fd)), ruta_(std::move(ruta)) {}
  Descriptor fd_;
  Ruta ruta_;
};
// Flushes the contents of the file at `ruta` to the disk, so that a rename after it cannot
// leave a short file behind a crash. Throws noSeEscribe.
void sincronizarFichero(const Ruta& ruta);
// Renames `desde` to `hasta` (replacing a file there). Throws noSeMueve.
void mover(const Ruta& desde, const Ruta& hasta);
// Creates the folder and every missing one above it, mode 0700; existing ones are fine.
// Throws noSeCrea.
void crearCarpetas(const Ruta& ruta);

// An absolute path from the environment variable `nombre`, or nothing when it is unset, empty
// or relative (relative values are ignored, as the XDG rules ask).
std::optional<Ruta> rutaDelEntorno(const char* nombre);
// The user's home folder: $HOME when absolute, else the account's own; nothing when neither.
std::optional<Ruta> carpetaPersonal();

// A new random (version 4) UUID as 36 upper-case characters with hyphens.
std::string uuidNuevo();

}  // namespace plataforma::ficheros
