// An item provider: one shared thing (here, a file) that an extension item carries, asked
// whether it conforms to a uniform type and for a file representation of it.
//
// A load hands the completion handler a temporary copy of the file (readable by its owner
// alone, in a folder of its own under the temporary folder), on a thread of the provider's own,
// and deletes the copy once the handler returns. The provider waits for its loads in flight when
// it goes. Copies left by a process killed in the middle of a load are removed by the next
// load, of any process.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/extension/TipoUniforme.h"

namespace plataforma::extension {

class ProveedorDeElementos {
 public:
  // The file's path (a temporary copy, valid only until the handler returns), whether it was
  // opened in place, and the error when no file came.
  using Manejador =
      std::function<void(const std::optional<ficheros::Ruta>& ruta, bool abiertoEnSitio, std::exception_ptr error)>;

  // The file at `fichero`, conforming to the types its name extension gives.
  explicit ProveedorDeElementos(ficheros::Ruta fichero);
  // The file at `fichero`, declared as conforming to `tipos` whatever its name.
  ProveedorDeElementos(ficheros::Ruta fichero, std::vector<TipoUniforme> tipos);
  // Conforms to `tipos` but delivers no file when asked: the handler gets no path and an error.
  static std::shared_ptr<ProveedorDeElementos> sinFichero(std::vector<TipoUniforme> tipos);

  ProveedorDeElementos(const ProveedorDeElementos&) = delete;
  ProveedorDeElementos& operator=(const ProveedorDeElementos&) = delete;
  ~ProveedorDeElementos();

  bool tieneElementoDeTipo(const std::string& identificador) const;

  // Copies the file and calls `manejador` with the copy on a new thread; never calls it on the
  // caller's thread. Asking for a type the provider does not conform to, or a file that cannot
  // be copied, gives no path and an error.
  void cargarRepresentacionDeFichero(const std::string& identificador, Manejador manejador);

  // The type identifiers that loads were asked for, in order.
  std::vector<std::string> cargasPedidas() const;

 private:
  std::optional<ficheros::Ruta> fichero_;
  std::vector<TipoUniforme> tipos_;
  mutable std::mutex cerrojo_;
  std::vector<std::string> pedidas_;
  std::vector<std::thread> hilos_;
};

}  // namespace plataforma::extension