// An unstructured task on the main actor: a chain of steps posted to the run loop, with a
// handle that can cancel it. A cancelled task's sleep ends at once; whoever sleeps decides what
// the cancellation means.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Plataforma/hilos/BuclePrincipal.h"
#include "Plataforma/tiempo/RelojContinuo.h"

namespace plataforma::hilos {

class Tarea : public std::enable_shared_from_this<Tarea> {
 public:
  using Cuerpo = std::function<void(const std::shared_ptr<Tarea>& tarea)>;

  // Posts `cuerpo` as the task's first step; it never runs on the caller's stack. The task
  // lives while some step holds it.
  static std::shared_ptr<Tarea> lanzar(BuclePrincipal& bucle, Cuerpo cuerpo);
  static std::shared_ptr<Tarea> lanzar(Cuerpo cuerpo) { return lanzar(BuclePrincipal::principal(), std::move(cuerpo)); }

  Tarea(const Tarea&) = delete;
  Tarea& operator=(const Tarea&) = delete;

  // From any thread. A sleep in progress ends at once; later sleeps end at once too.
  void cancelar();
  bool cancelada() const { return cancelada_.load(); }

  // Sleeps `cuanto` on the continuous clock, then posts `luego` with whether the sleep was cut
  // short by a cancellation. Called from one of the task's steps; one sleep at a time.
  void dormir(tiempo::RelojContinuo::duration cuanto, std::function<void(bool cancelado)> luego);

  BuclePrincipal& bucle() const { return bucle_; }

 private:
  explicit Tarea(BuclePrincipal& bucle) : bucle_(bucle) {}
  void despertarCon(bool cancelado);

  BuclePrincipal& bucle_;
  std::atomic<bool> cancelada_{false};
  std::mutex cerrojo_;
  std::function<void(bool)> dormido_;  // the step that waits for the sleep to end
  std::optional<BuclePrincipal::Temporizador> temporizador_;
};

}  // namespace plataforma::hilos