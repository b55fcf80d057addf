// Fault injection for files, for tests: while a ConFallos lives, every open, read, write, flush,
// rename, removal and folder listing of this folder (Ficheros.h, Coordinacion.h) asks its
// injector first, which may make the operation fail with an errno value of its choosing, or a
// write stop short. The stores' "nothing lost, nothing half-written" rules are tested through it
// (as root, which CI runs as, no permission can make a removal fail: the injector can).
//
//   FalloEnLaVez fallo(Operacion::renombrar, 1);   // the first rename fails with EIO
//   ConFallos con(fallo);
//   EXPECT_FALLO(almacen.guardar(...), ErrorDeFichero::noSeEscribe);
//
// With no injector installed an operation costs one atomic load more.
#pragma once

#include <cerrno>
#include <cstddef>
#include <map>
#include <mutex>

#include "Plataforma/ficheros/Ficheros.h"

namespace plataforma::ficheros {

// `quitar`: each file, link or folder removed (a whole folder's removal asks once per item);
// `listar`: each folder whose names are read.
enum class Operacion { abrir, leer, escribir, sincronizar, renombrar, quitar, listar };

struct Decision {
  int error = 0;             // 0: the operation goes ahead; otherwise it fails with this errno
  std::size_t escritos = 0;  // a write that fails first writes this many of its bytes
};

class Inyector {
 public:
  virtual ~Inyector() = default;
  // Asked before each operation, from whichever thread makes it. `ruta` is the file's path
  // when the operation knows it, empty otherwise (a read through a Lector).
  virtual Decision antes(Operacion operacion, const Ruta& ruta) = 0;
};

// Installs `inyector` for the process while it lives, and the one before it again after.
class ConFallos {
 public:
  explicit ConFallos(Inyector& inyector);
  ~ConFallos();
  ConFallos(const ConFallos&) = delete;
  ConFallos& operator=(const ConFallos&) = delete;

 private:
  Inyector* anterior_;
};

// Makes the `vez`-th operation (counted from 1) of one kind fail with `error`; a failing write
// first writes `escritos` bytes. Counts every operation it is asked about.
class FalloEnLaVez final : public Inyector {
 public:
  FalloEnLaVez(Operacion operacion, int vez, int error = EIO, std::size_t escritos = 0)
      : operacion_(operacion), vez_(vez), error_(error), escritos_(escritos) {}

  Decision antes(Operacion operacion, const Ruta& ruta) override;
  // How many operations of that kind were asked about so far.
  int vistas(Operacion operacion) const;

 private:
  Operacion operacion_;
  int vez_;
  int error_;
  std::size_t escritos_;
  mutable std::mutex mutex_;
  std::map<Operacion, int> vistas_;
};

namespace detalle {
// What the installed injector says (go ahead when none is installed).
Decision preguntar(Operacion operacion, const Ruta& ruta);
}  // namespace detalle

}  // namespace plataforma::ficheros
