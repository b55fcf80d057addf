// The extension context that the host hands an extension: the input items shared with it, and
// the completion of the request, which is recorded so that the host (or a test) can see it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Plataforma/extension/Objeto.h"

namespace plataforma::extension {

class ContextoDeExtension {
 public:
  // One call of completarPeticion, as the host saw it.
  struct Completado {
    std::size_t devueltos = 0;  // items returned to the host
    bool conManejador = false;  // whether a completion handler was given
  };

  explicit ContextoDeExtension(std::vector<std::shared_ptr<Objeto>> elementosDeEntrada)
      : entrada_(std::move(elementosDeEntrada)) {}
  ContextoDeExtension(const ContextoDeExtension&) = delete;
  ContextoDeExtension& operator=(const ContextoDeExtension&) = delete;

  // Whatever the sharing application gave, in its order; not all of them need be extension items.
  const std::vector<std::shared_ptr<Objeto>>& elementosDeEntrada() const { return entrada_; }

  // Tells the host the request is done, returning `devueltos`. The handler, when given, is
  // posted to the main run loop with false (the request did not expire).
  void completarPeticion(std::vector<std::shared_ptr<Objeto>> devueltos, std::function<void(bool caducada)> manejador);

  // Every completion so far, in order.
  std::vector<Completado> completados() const;

 private:
  std::vector<std::shared_ptr<Objeto>> entrada_;
  mutable std::mutex cerrojo_;
  std::vector<Completado> completados_;
};

}  // namespace plataforma::extension