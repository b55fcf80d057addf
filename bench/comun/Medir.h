// Timing and memory helpers every benchmark shares.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace bench {

using Reloj = std::chrono::steady_clock;

inline double ms(Reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double segundosDesde(Reloj::time_point t0) { return std::chrono::duration<double>(Reloj::now() - t0).count(); }

// The median time in milliseconds of `veces` runs of `f`, after `calentar` runs left out (caches
// and allocator warmed). `f` may take the run's number; when it returns a duration (it timed
// itself, leaving its set-up out), that duration is the run's time.
template <typename F>
double mediana(int veces, F&& f, int calentar = 0) {
  const auto correr = [&](int i) {
    if constexpr (std::is_invocable_v<F&, int>) {
      return f(i);
    } else {
      return f();
    }
  };
  for (int i = 0; i < calentar; ++i) (void)correr(i);
  std::vector<double> tiempos;
  for (int i = 0; i < veces; ++i) {
    const auto inicio = Reloj::now();
    if constexpr (std::is_void_v<decltype(correr(i))>) {
      correr(i);
      tiempos.push_back(ms(Reloj::now() - inicio));
    } else {
      tiempos.push_back(ms(correr(i)));
    }
  }
  std::sort(tiempos.begin(), tiempos.end());
  return tiempos[tiempos.size() / 2];
}

// Every byte through a pipe or file, or false.
inline bool escribirTodo(int fd, const void* p, std::size_t n) {
  const auto* c = static_cast<const char*>(p);
  while (n > 0) {
    const ssize_t k = ::write(fd, c, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    c += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

inline bool leerTodo(int fd, void* p, std::size_t n) {
  auto* c = static_cast<char*>(p);
  while (n > 0) {
    const ssize_t k = ::read(fd, c, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    c += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

// The peak resident memory, in KiB, of a child forked to run `f` once, or -1 when it failed. The
// child starts with what the parent holds, so compare it with a run that does less.
template <typename F>
long picoEnHijo(F&& f) {
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    f();
    ::_exit(0);
  }
  int estado = 0;
  rusage uso{};
  if (hijo < 0 || ::wait4(hijo, &estado, 0, &uso) != hijo || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return -1;
  return uso.ru_maxrss;
}

// What `leer` holds at its peak per byte of one long line: the peak over `pieza` repeated to
// 4 MiB less the peak over 64 KiB of it, over the difference of their sizes (both texts built
// before either child forks). Negative when a child failed.
template <typename F>
double memoriaPorByte(std::string_view pieza, F&& leer) {
  const auto repetida = [&](std::size_t bytes) {
    std::string texto;
    while (texto.size() < bytes) texto += pieza;
    return texto;
  };
  const std::string pequeno = repetida(64 * 1024);
  const std::string grande = repetida(4 * 1024 * 1024);
  const long base = picoEnHijo([&] { leer(pequeno); });
  const long pico = picoEnHijo([&] { leer(grande); });
  if (base < 0 || pico < 0) return -1;
  return static_cast<double>(pico - base) * 1024.0 / static_cast<double>(grande.size() - pequeno.size());
}

}  // namespace bench
