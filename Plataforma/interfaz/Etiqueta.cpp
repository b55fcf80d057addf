/*
 * Builds labels and tells the watcher about real changes of text only.
 */
#include "Plataforma/interfaz/Etiqueta.h"

namespace plataforma::interfaz {

std::shared_ptr<Etiqueta> Etiqueta::queAjusta(std::string texto) {
  return std::shared_ptr<Etiqueta>(new Etiqueta(std::move(texto)));
}

void Etiqueta::ponerTexto(std::string texto) {
  // Also stops the recursion when a watcher sets the same text again.
  if (texto == texto_) return;
  texto_ = std::move(texto);
  if (observador_) observador_(texto_);
}

}  // namespace plataforma::interfaz
