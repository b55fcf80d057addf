/*
 * Records each request completion under a mutex, then hands any handler to the main loop.
 */
#include "Plataforma/extension/ContextoDeExtension.h"

#include "Plataforma/hilos/BuclePrincipal.h"

namespace plataforma::extension {

void ContextoDeExtension::completarPeticion(std::vector<std::shared_ptr<Objeto>> devueltos,
                                            std::function<void(bool caducada)> manejador) {
  {
    std::lock_guard<std::mutex> guarda(cerrojo_);
    // Tests the handler here because the move below leaves it unspecified.
    completados_.push_back({devueltos.size(), static_cast<bool>(manejador)});
  }
  if (manejador) hilos::BuclePrincipal::principal().publicar([m = std::move(manejador)] { m(false); });
}

std::vector<ContextoDeExtension::Completado> ContextoDeExtension::completados() const {
  std::lock_guard<std::mutex> guarda(cerrojo_);
  // Copied before the guard unlocks, so later completions don't touch the caller's list.
  return completados_;
}

}  // namespace plataforma::extension
