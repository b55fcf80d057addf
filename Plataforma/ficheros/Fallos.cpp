/*
 * Holds the process-wide injector pointer that detalle::preguntar consults, and defines how a
 * Descriptor closes, which asks no injector.
 */
#include "Plataforma/ficheros/Fallos.h"

#include <unistd.h>

#include <atomic>

#include "Plataforma/ficheros/Descriptor.h"

namespace plataforma::ficheros {
namespace {
std::atomic<Inyector*> instalado{nullptr};
}  // namespace

// Each object remembers the injector it displaced, so nested ones must go in reverse order of
// creation.
ConFallos::ConFallos(Inyector& inyector) : anterior_(instalado.exchange(&inyector)) {}
ConFallos::~ConFallos() { instalado.store(anterior_); }

Decision FalloEnLaVez::antes(Operacion operacion, const Ruta&) {
  std::lock_guard guarda(mutex_);
  const int n = ++vistas_[operacion];
  // The count has already gone up: with vez_ at 2, the second call fails and the third goes ahead.
  if (operacion == operacion_ && n == vez_) return Decision{error_, escritos_};
  return {};
}

int FalloEnLaVez::vistas(Operacion operacion) const {
  std::lock_guard guarda(mutex_);
  const auto it = vistas_.find(operacion);
  return it == vistas_.end() ? 0 : it->second;
}

namespace detalle {
Decision preguntar(Operacion operacion, const Ruta& ruta) {
  Inyector* inyector = instalado.load();
  return inyector ? inyector->antes(operacion, ruta) : Decision{};
}
}  // namespace detalle

void Descriptor::cerrar() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int Descriptor::cerrarYVer() noexcept {
  if (fd_ < 0) return 0;
  // Cleared before closing, so the destructor cannot close a reused number.
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

}  // namespace plataforma::ficheros
