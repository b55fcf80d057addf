// A view: a frame, its subviews, whether its autoresizing mask turns into constraints, and the
// constraints it holds.
#pragma once

#include <memory>
#include <vector>

#include "Plataforma/interfaz/Restricciones.h"

namespace plataforma::interfaz {

// In points, origin at the bottom left.
struct Rectangulo {
  double x = 0;
  double y = 0;
  double ancho = 0;
  double alto = 0;
  friend bool operator==(const Rectangulo&, const Rectangulo&) = default;
};

// A width and a height, in points.
struct Tamano {
  double ancho = 0;
  double alto = 0;
  friend bool operator==(const Tamano&, const Tamano&) = default;
};

class Vista {
 public:
  explicit Vista(Rectangulo marco = {}) : marco_(marco) {}
  Vista(const Vista&) = delete;
  Vista& operator=(const Vista&) = delete;
  virtual ~Vista() = default;

  const Rectangulo& marco() const { return marco_; }
  void ponerMarco(Rectangulo marco) { marco_ = marco; }

  // Adds `hija` on top of the others. Throws std::logic_error when it has a superview already
  // or is this view.
  void anadirSubvista(std::shared_ptr<Vista> hija);
  const std::vector<std::shared_ptr<Vista>>& subvistas() const { return subvistas_; }
  Vista* supervista() const { return supervista_; }

  // True until switched off: then only constraints place the view.
  bool traduceMascaraDeAutoajuste() const { return traduceMascara_; }
  void ponerTraduceMascaraDeAutoajuste(bool si) { traduceMascara_ = si; }

  Ancla bordeInicial() { return {this, Atributo::bordeInicial}; }
  Ancla bordeFinal() { return {this, Atributo::bordeFinal}; }
  Ancla centroVertical() { return {this, Atributo::centroVertical}; }

  // The active constraints this view holds, in the order they were activated.
  const std::vector<Restriccion>& restricciones() const { return restricciones_; }

 private:
  friend struct Restriccion;
  Rectangulo marco_;
  Vista* supervista_ = nullptr;
  std::vector<std::shared_ptr<Vista>> subvistas_;
  bool traduceMascara_ = true;
  std::vector<Restriccion> restricciones_;
};

}  // namespace plataforma::interfaz