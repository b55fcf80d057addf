/*
 * Starts tasks on the loop, puts them to sleep and wakes them. `dormir` stores the next step and
 * sets a timer; the timer or a cancellation then reaches `despertarCon`, where the first to arrive
 * takes the step, so it runs once.
 */
#include "Plataforma/hilos/Tarea.h"

namespace plataforma::hilos {

std::shared_ptr<Tarea> Tarea::lanzar(BuclePrincipal& bucle, Cuerpo cuerpo) {
  std::shared_ptr<Tarea> tarea(new Tarea(bucle));
  bucle.registrar(tarea);
  bucle.publicar([tarea, cuerpo = std::move(cuerpo)] { cuerpo(tarea); });
  return tarea;
}

void Tarea::cancelar() {
  // Set before posting, so a sleep begun before the wake-up runs sees the flag.
  cancelada_.store(true);
  bucle_.publicar([yo = shared_from_this()] { yo->despertarCon(true); });
}

void Tarea::dormir(tiempo::RelojContinuo::duration cuanto, std::function<void(bool cancelado)> luego) {
  std::lock_guard<std::mutex> guarda(cerrojo_);
  if (cancelada_.load()) {
    bucle_.publicar([luego = std::move(luego)] { luego(true); });
    return;
  }
  dormido_ = std::move(luego);
  temporizador_ =
      bucle_.programar(tiempo::RelojContinuo::now() + cuanto, [yo = shared_from_this()] { yo->despertarCon(false); });
}

void Tarea::despertarCon(bool cancelado) {
  std::function<void(bool)> luego;
  {
    std::lock_guard<std::mutex> guarda(cerrojo_);
    if (!dormido_) return;  // not asleep, or woken already
    luego = std::move(dormido_);
    dormido_ = nullptr;
    if (temporizador_ && cancelado) bucle_.anular(*temporizador_);
    temporizador_.reset();
  }
  // Called unlocked, since the step may call `dormir`, which takes `cerrojo_`.
  luego(cancelado);
}

}  // namespace plataforma::hilos
