/*
 * Runs queued work and due timers one at a time on the thread that calls `correrHasta`, and sleeps
 * in poll when nothing is ready. Posting, scheduling and releasing a reservation change the shared
 * state under `cerrojo_`, then write to the eventfd. That write stays readable until `esperar`
 * reads it, so a post made just before the sleep ends it at once. Work is run and destroyed
 * outside the lock, because it may call back into the loop.
 */
#include "Plataforma/hilos/BuclePrincipal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "Plataforma/hilos/Tarea.h"

namespace plataforma::hilos {

struct Continuacion::Estado {
  explicit Estado(BuclePrincipal& b) : bucle(b) {}
  Estado(const Estado&) = delete;
  Estado& operator=(const Estado&) = delete;
  // Dropped without being resumed: the loop stops waiting for it.
  ~Estado() {
    // The flag makes sure the reservation is given back once, either here or in `reanudar`.
    if (!reanudada.load()) bucle.soltarReserva(nullptr);
  }
  BuclePrincipal& bucle;
  std::atomic<bool> reanudada{false};
};

void Continuacion::reanudar(std::function<void()> trabajo) const {
  // The exchange lets one of several racing threads through; the others see true and throw.
  if (!estado_ || estado_->reanudada.exchange(true)) throw std::logic_error("continuación reanudada dos veces");
  estado_->bucle.soltarReserva(&trabajo);
}

BuclePrincipal& BuclePrincipal::principal() {
  static BuclePrincipal bucle;
  return bucle;
}

BuclePrincipal::BuclePrincipal() {
  aviso_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  reloj_ = ::timerfd_create(CLOCK_BOOTTIME, TFD_CLOEXEC | TFD_NONBLOCK);
  if (aviso_ < 0 || reloj_ < 0) {
    // The destructor does not run when a constructor throws, so whichever descriptor did open is
    // closed here.
    const int error = errno;
    if (aviso_ >= 0) ::close(aviso_);
    if (reloj_ >= 0) ::close(reloj_);
    throw std::system_error(error, std::generic_category(), "bucle principal");
  }
}

BuclePrincipal::~BuclePrincipal() {
  // Work never run may hold continuations, whose release still reaches the loop.
  std::deque<Trabajo> cola;
  std::map<Clave, Trabajo> temporizadores;
  {
    std::lock_guard<std::mutex> guarda(cerrojo_);
    // Swapped out first: destroying a captured continuation calls `soltarReserva`, which takes
    // `cerrojo_` and writes to `aviso_`, so the lock must be free and the descriptor still open.
    cola.swap(cola_);
    temporizadores.swap(temporizadores_);
  }
  cola.clear();
  temporizadores.clear();
  ::close(aviso_);
  ::close(reloj_);
}

void BuclePrincipal::despertar() noexcept {
  const std::uint64_t uno = 1;
  // Only fails when the counter is full, and then the loop is awake anyway.
  [[maybe_unused]] const auto escrito = ::write(aviso_, &uno, sizeof uno);
}

void BuclePrincipal::publicar(Trabajo trabajo) {
  {
    std::lock_guard<std::mutex> guarda(cerrojo_);
    cola_.push_back(std::move(trabajo));
  }
  despertar();
}

BuclePrincipal::Temporizador BuclePrincipal::programar(tiempo::RelojContinuo::time_point cuando, Trabajo trabajo) {
  Temporizador id;
  {
    std::lock_guard<std::mutex> guarda(cerrojo_);
    id = siguiente_++;
    // The key sorts by deadline, then id, so timers due at the same moment fire in the order they
    // were scheduled.
    temporizadores_.emplace(Clave{cuando, id}, std::move(trabajo));
    cuandoDe_.emplace(id, cuando);
  }
  despertar();  // the loop may be waiting for a later deadline
  return id;
}

bool BuclePrincipal::anular(Temporizador temporizador) {
  Trabajo quitado;  // destroyed outside the lock
  std::lock_guard<std::mutex> guarda(cerrojo_);
  const auto it = cuandoDe_.find(temporizador);
  if (it == cuandoDe_.end()) return false;
  // Both maps change under the same lock, so an id found in `cuandoDe_` has its node here.
  auto nodo = temporizadores_.extract(Clave{it->second, temporizador});
  cuandoDe_.erase(it);
  quitado = std::move(nodo.mapped());
  return true;
}

Continuacion BuclePrincipal::reservar() {
  {
    std::lock_guard<std::mutex> guarda(cerrojo_);
    ++reservas_;
  }
  return Continuacion(std::make_shared<Continuacion::Estado>(*this));
}

void BuclePrincipal::soltarReserva(Trabajo* trabajo) {
  {
    std::lock_guard<std::mutex> guarda(cerrojo_);
    // Queued under the same lock that lowers the count, so the loop cannot see neither work nor
    // reservation in between and take itself for idle.
    if (trabajo) cola_.push_back(std::move(*trabajo));
    --reservas_;
  }
  despertar();
}

void BuclePrincipal::registrar(const std::shared_ptr<Tarea>& tarea) {
  std::lock_guard<std::mutex> guarda(cerrojo_);
  // Dropping dead entries here keeps the list from growing with every task ever started.
  std::erase_if(tareas_, [](const std::weak_ptr<Tarea>& t) { return t.expired(); });
  tareas_.push_back(tarea);
}

std::vector<std::shared_ptr<Tarea>> BuclePrincipal::tareas() {
  std::lock_guard<std::mutex> guarda(cerrojo_);
  std::vector<std::shared_ptr<Tarea>> vivas;
  for (const auto& t : tareas_)
    if (auto viva = t.lock()) vivas.push_back(std::move(viva));
  return vivas;
}

void BuclePrincipal::esperar(tiempo::RelojContinuo::time_point hasta) {
  // A zero `it_value` disarms the timer, which is what an endless wait needs; a real deadline is
  // therefore raised to at least 1 ns. 2,500,000,000 ns becomes 2 s and 500,000,000 ns.
  itimerspec plazo{};
  if (hasta != tiempo::RelojContinuo::time_point::max()) {
    const auto ns = std::max<tiempo::RelojContinuo::rep>(hasta.time_since_epoch().count(), 1);
    plazo.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    plazo.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  }
  if (::timerfd_settime(reloj_, TFD_TIMER_ABSTIME, &plazo, nullptr) != 0)
    throw std::system_error(errno, std::generic_category(), "timerfd_settime");
  pollfd vigilados[2] = {{aviso_, POLLIN, 0}, {reloj_, POLLIN, 0}};
  while (::poll(vigilados, 2, -1) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "poll");
  }
  std::uint64_t cuenta = 0;
  // Both descriptors are non-blocking, so reading the one that did not fire returns at once.
  // Reading the eventfd zeroes it, which merges many posts into one wake-up.
  [[maybe_unused]] auto a = ::read(aviso_, &cuenta, sizeof cuenta);
  [[maybe_unused]] auto b = ::read(reloj_, &cuenta, sizeof cuenta);
}

bool BuclePrincipal::correrHasta(const std::function<bool()>& condicion, tiempo::RelojContinuo::duration limite) {
  const auto inicio = tiempo::RelojContinuo::now();
  // Adding the default limit, the largest duration, to the present would overflow; comparing it
  // with the room left turns it into no deadline.
  const auto fin = limite >= tiempo::RelojContinuo::time_point::max() - inicio
                       ? tiempo::RelojContinuo::time_point::max()
                       : inicio + limite;
  for (;;) {
    if (condicion && condicion()) return true;
    // Local to the round, so finished work and its captures are gone before idleness is judged
    // again.
    Trabajo trabajo;
    bool ocioso = false;
    // Stays at the maximum when only a reservation is outstanding; then a post or `fin` ends the
    // wait.
    auto proximo = tiempo::RelojContinuo::time_point::max();
    {
      std::lock_guard<std::mutex> guarda(cerrojo_);
      if (!temporizadores_.empty() && temporizadores_.begin()->first.first <= tiempo::RelojContinuo::now()) {
        auto nodo = temporizadores_.extract(temporizadores_.begin());
        // From here on `anular` returns false for this timer, even while its work is running.
        cuandoDe_.erase(nodo.key().second);
        trabajo = std::move(nodo.mapped());
      } else if (!cola_.empty()) {
        trabajo = std::move(cola_.front());
        cola_.pop_front();
      } else if (temporizadores_.empty() && reservas_ == 0) {
        ocioso = true;
      } else if (!temporizadores_.empty()) {
        proximo = temporizadores_.begin()->first.first;
      }
    }
    if (trabajo) {
      trabajo();
      continue;
    }
    if (ocioso || tiempo::RelojContinuo::now() >= fin) return false;
    esperar(std::min(proximo, fin));
  }
}

void BuclePrincipal::correrHastaVaciarse() { correrHasta(nullptr); }

}  // namespace plataforma::hilos
