// A text label that wraps its lines, as a view. Changes of its text can be watched.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Plataforma/interfaz/Fuente.h"
#include "Plataforma/interfaz/Vista.h"

namespace plataforma::interfaz {

enum class Alineacion { natural, izquierda, centrada, derecha };

class Etiqueta : public Vista {
 public:
  // A label that is not editable nor selectable and wraps its text over as many lines as needed.
  static std::shared_ptr<Etiqueta> queAjusta(std::string texto);

  const std::string& texto() const { return texto_; }
  // Sets the text and tells the watcher, if any, when it changed.
  void ponerTexto(std::string texto);
  // Called with the new text after every change; replaces the previous watcher.
  void alCambiarTexto(std::function<void(const std::string&)> observador) { observador_ = std::move(observador); }

  bool ajustaLineas() const { return ajusta_; }
  const Fuente& fuente() const { return fuente_; }
  void ponerFuente(Fuente fuente) { fuente_ = fuente; }
  Alineacion alineacion() const { return alineacion_; }
  void ponerAlineacion(Alineacion alineacion) { alineacion_ = alineacion; }

 private:
  explicit Etiqueta(std::string texto) : texto_(std::move(texto)) {}
  std::string texto_;
  bool ajusta_ = true;
  Fuente fuente_ = Fuente::preferidaPara(EstiloDeTexto::cuerpo);
  Alineacion alineacion_ = Alineacion::natural;
  std::function<void(const std::string&)> observador_;
};

}  // namespace plataforma::interfaz