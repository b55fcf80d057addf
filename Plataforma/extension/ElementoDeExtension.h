// An extension item: one of the things shared with an extension, carrying its attachments
// (item providers) in the order the sharing application gave them.
#pragma once

#include <memory>
#include <vector>

#include "Plataforma/extension/Objeto.h"
#include "Plataforma/extension/ProveedorDeElementos.h"

namespace plataforma::extension {

class ElementoDeExtension : public Objeto {
 public:
  ElementoDeExtension() = default;
  explicit ElementoDeExtension(std::vector<std::shared_ptr<ProveedorDeElementos>> adjuntos)
      : adjuntos_(std::move(adjuntos)) {}

  const std::vector<std::shared_ptr<ProveedorDeElementos>>& adjuntos() const { return adjuntos_; }

 private:
  std::vector<std::shared_ptr<ProveedorDeElementos>> adjuntos_;
};

}  // namespace plataforma::extension