// The share extension's principal view controller: one line of status in a 340 by 120 view
// while the shared items are sealed into the group's inbox, then the outcome for 1.5 seconds,
// then the request is completed. It asks the user nothing.
//
// Made, loaded and run on the main run loop. Hold it in a std::shared_ptr: its task keeps it
// alive until the task ends.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Plataforma/extension/ControladorDeVista.h"
#include "Plataforma/extension/Paquete.h"
#include "Plataforma/ficheros/ContenedoresDeGrupo.h"
#include "Plataforma/hilos/Tarea.h"
#include "Plataforma/interfaz/Etiqueta.h"

namespace sirel {

class ZuzovudavViewController : public plataforma::extension::ControladorDeVista,
                                public std::enable_shared_from_this<ZuzovudavViewController> {
 public:
  static constexpr const char* kGuardando = "Guardando para pasarlo a texto…";
  static constexpr const char* kListo = "Listo. Abre Velmoria y se pasará a texto.";
  static constexpr const char* kNoSePudo = "No se pudo guardar. Abre Velmoria una vez y vuelve a intentarlo.";

  // As the host makes it, with the extension's bundle, whose "SirelGrupoApp" names the group
  // whose container `contenedores` finds. Name and bundle go to the base unchanged.
  ZuzovudavViewController(
      std::optional<std::string> nombreDelNib, plataforma::extension::Paquete paquete,
      plataforma::ficheros::ContenedoresDeGrupo contenedores = plataforma::ficheros::ContenedoresDeGrupo::delEntorno());

  // Told, on the main run loop, of each movie or audio attachment that was not sealed (its
  // position among the shared attachments, from 0, and why); the label says only that saving
  // failed. Set before the view loads.
  void ponerAlNoSellar(std::function<void(std::size_t adjunto, std::exception_ptr error)> alNoSellar);

  void loadView() override;
  // Starts the task that seals the shared items, shows the outcome and completes the request.
  void viewDidLoad() override;

 private:
  void recibir(const std::shared_ptr<plataforma::hilos::Tarea>& tarea);

  std::shared_ptr<plataforma::interfaz::Etiqueta> mensaje_;
  plataforma::ficheros::ContenedoresDeGrupo contenedores_;
  std::function<void(std::size_t, std::exception_ptr)> alNoSellar_;
};

}  // namespace sirel
