// A view controller: it makes its view on first use (loadView, then viewDidLoad) and, in an
// extension, holds the extension context that the host gives it. Used on the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Plataforma/extension/ContextoDeExtension.h"
#include "Plataforma/extension/Paquete.h"
#include "Plataforma/interfaz/Vista.h"

namespace plataforma::extension {

class ControladorDeVista {
 public:
  // There are no nib files here: the name and bundle are kept as given.
  ControladorDeVista(std::optional<std::string> nombreDelNib, std::optional<Paquete> paquete)
      : nombreDelNib_(std::move(nombreDelNib)), paquete_(std::move(paquete)) {}
  ControladorDeVista(const ControladorDeVista&) = delete;
  ControladorDeVista& operator=(const ControladorDeVista&) = delete;
  virtual ~ControladorDeVista() = default;

  // Makes the view: by default, an empty one with a zero frame.
  virtual void loadView() { ponerVista(std::make_shared<interfaz::Vista>()); }
  // Called once the view is made; by default does nothing.
  virtual void viewDidLoad() {}

  // The view, made first when there is none yet.
  const std::shared_ptr<interfaz::Vista>& vista() {
    if (!vista_) {
      loadView();
      viewDidLoad();
    }
    return vista_;
  }
  bool vistaCargada() const { return static_cast<bool>(vista_); }
  void ponerVista(std::shared_ptr<interfaz::Vista> vista) { vista_ = std::move(vista); }

  // Set by the host when the controller serves an extension; empty otherwise.
  const std::shared_ptr<ContextoDeExtension>& contextoDeExtension() const { return contexto_; }
  void ponerContextoDeExtension(std::shared_ptr<ContextoDeExtension> contexto) { contexto_ = std::move(contexto); }

  const std::optional<std::string>& nombreDelNib() const { return nombreDelNib_; }
  const std::optional<Paquete>& paquete() const { return paquete_; }

 private:
  std::optional<std::string> nombreDelNib_;
  std::optional<Paquete> paquete_;
  std::shared_ptr<interfaz::Vista> vista_;
  std::shared_ptr<ContextoDeExtension> contexto_;
};

}  // namespace plataforma::extension