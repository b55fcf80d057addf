// The main actor: a run loop on the thread that drives it (the main thread). Work is posted to
// it from any thread and runs there one piece at a time, in the order posted; timers fire on
// the continuous clock. The host drives it until a condition holds or until it is idle.
//
// Idle means that nothing could ever post to it again from what it knows: no work queued, no
// timer pending, and no continuation waiting to be resumed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Plataforma/tiempo/RelojContinuo.h"

namespace plataforma::hilos {

class Tarea;
class BuclePrincipal;

// A promise that one piece of work will be posted to a run loop: the loop is not idle while
// one is outstanding. Copies share one state; it is resumed exactly once.
class Continuacion {
 public:
  // Posts `trabajo` to the loop. From any thread. Resuming twice throws std::logic_error.
  void reanudar(std::function<void()> trabajo) const;

 private:
  friend class BuclePrincipal;
  struct Estado;
  explicit Continuacion(std::shared_ptr<Estado> estado) : estado_(std::move(estado)) {}
  std::shared_ptr<Estado> estado_;
};

class BuclePrincipal {
 public:
  using Trabajo = std::function<void()>;
  using Temporizador = std::uint64_t;

  // The process's main actor.
  static BuclePrincipal& principal();

  BuclePrincipal();
  BuclePrincipal(const BuclePrincipal&) = delete;
  BuclePrincipal& operator=(const BuclePrincipal&) = delete;
  ~BuclePrincipal();

  // Queues `trabajo`. From any thread.
  void publicar(Trabajo trabajo);

  // Runs `trabajo` once the continuous clock reaches `cuando`. From any thread.
  Temporizador programar(tiempo::RelojContinuo::time_point cuando, Trabajo trabajo);
  // Drops a timer that has not fired; false when it had fired already or never existed.
  bool anular(Temporizador temporizador);

  // A continuation: the loop stays busy until it is resumed or every copy of it is gone.
  Continuacion reservar();

  // Runs work until `condicion` holds (checked after every round), the loop is idle, or
  // `limite` has passed on the continuous clock. True when the condition held.
  bool correrHasta(const std::function<bool()>& condicion,
                   tiempo::RelojContinuo::duration limite = tiempo::RelojContinuo::duration::max());
  // Runs work until the loop is idle.
  void correrHastaVaciarse();

  // The tasks started on this loop that are still alive.
  std::vector<std::shared_ptr<Tarea>> tareas();

 private:
  friend class Continuacion;
  friend class Tarea;
  using Clave = std::pair<tiempo::RelojContinuo::time_point, Temporizador>;

  void despertar() noexcept;
  void esperar(tiempo::RelojContinuo::time_point hasta);
  void soltarReserva(Trabajo* trabajo);
  void registrar(const std::shared_ptr<Tarea>& tarea);

  std::mutex cerrojo_;
  std::deque<Trabajo> cola_;
  std::map<Clave, Trabajo> temporizadores_;
  std::map<Temporizador, tiempo::RelojContinuo::time_point> cuandoDe_;
  Temporizador siguiente_ = 1;
  std::size_t reservas_ = 0;
  std::vector<std::weak_ptr<Tarea>> tareas_;
  int aviso_ = -1;  // eventfd: work was posted
  int reloj_ = -1;  // timerfd on CLOCK_BOOTTIME: the next timer is due
};

}  // namespace plataforma::hilos