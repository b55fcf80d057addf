/*
 * Shows a status message while the items handed to an extension are saved, then completes the
 * extension's request. loadView builds the label; viewDidLoad launches a task that runs recibir,
 * which passes the input items to SellarRecibido::guardar and, in its callback, puts the outcome
 * in the label and completes the request after a pause. The lambdas hold the controller through
 * shared_from_this, so a shared_ptr must own it before its view loads.
 */
#include "SirelZuzovudavMac/ZuzovudavViewController.h"

#include <chrono>
#include <vector>

#include "Plataforma/extension/ElementoDeExtension.h"
#include "Plataforma/texto/Textos.h"
#include "ZuzovudavComun/SellarRecibido.h"

namespace sirel {
namespace {

using namespace std::chrono_literals;
namespace textos = plataforma::texto;

std::string texto(const char* espanol) { return textos::traducir(textos::kDominioExtension, espanol); }

}  // namespace

ZuzovudavViewController::ZuzovudavViewController(std::optional<std::string> nombreDelNib,
                                                 plataforma::extension::Paquete paquete,
                                                 plataforma::ficheros::ContenedoresDeGrupo contenedores)
    : ControladorDeVista(std::move(nombreDelNib), std::move(paquete)),
      mensaje_(plataforma::interfaz::Etiqueta::queAjusta(texto(kGuardando))),
      contenedores_(std::move(contenedores)) {}

// Call it before recibir runs: the handler is copied into the Entorno there, so one set later
// misses that save.
void ZuzovudavViewController::ponerAlNoSellar(std::function<void(std::size_t, std::exception_ptr)> alNoSellar) {
  alNoSellar_ = std::move(alNoSellar);
}

void ZuzovudavViewController::loadView() {
  // At this width the side margins of 20 leave the label 300, from 20 to 320.
  auto vista = std::make_shared<plataforma::interfaz::Vista>(plataforma::interfaz::Rectangulo{0, 0, 340, 120});
  mensaje_->ponerFuente(plataforma::interfaz::Fuente::preferidaPara(plataforma::interfaz::EstiloDeTexto::titulo3));
  mensaje_->ponerAlineacion(plataforma::interfaz::Alineacion::centrada);
  mensaje_->ponerTraduceMascaraDeAutoajuste(false);
  vista->anadirSubvista(mensaje_);
  // No horizontal centre and no height: the wrapping label's own height decides.
  plataforma::interfaz::Restriccion::activar({
      mensaje_->centroVertical().igualA(vista->centroVertical()),
      mensaje_->bordeInicial().igualA(vista->bordeInicial(), 20),
      mensaje_->bordeFinal().igualA(vista->bordeFinal(), -20),
  });
  ponerVista(std::move(vista));
}

void ZuzovudavViewController::viewDidLoad() {
  ControladorDeVista::viewDidLoad();
  plataforma::hilos::Tarea::lanzar(
      [yo = shared_from_this()](const std::shared_ptr<plataforma::hilos::Tarea>& tarea) { yo->recibir(tarea); });
}

void ZuzovudavViewController::recibir(const std::shared_ptr<plataforma::hilos::Tarea>& tarea) {
  // Objects of other types are skipped; with no context or no match the list stays empty and
  // guardar is still called.
  std::vector<std::shared_ptr<plataforma::extension::ElementoDeExtension>> elementos;
  if (const auto& contexto = contextoDeExtension())
    for (const auto& objeto : contexto->elementosDeEntrada())
      if (auto elemento = std::dynamic_pointer_cast<plataforma::extension::ElementoDeExtension>(objeto))
        elementos.push_back(std::move(elemento));

  SellarRecibido::Entorno entorno{paquete().value_or(plataforma::extension::Paquete()), contenedores_, nullptr,
                                 alNoSellar_};
  SellarRecibido::guardar(std::move(elementos), std::move(entorno), [yo = shared_from_this(), tarea](int sellados) {
    // Any nonzero result shows kListo, even 1 for three items; 0 shows kNoSePudo.
    yo->mensaje_->ponerTexto(texto(sellados != 0 ? kListo : kNoSePudo));
    // A cancelled sleep ends early and the request is completed all the same.
    tarea->dormir(1500ms, [yo](bool) {
      // The context is asked for again after the wait; if it is null by then, nothing is
      // completed.
      if (const auto& contexto = yo->contextoDeExtension()) contexto->completarPeticion({}, nullptr);
    });
  });
}

}  // namespace sirel
