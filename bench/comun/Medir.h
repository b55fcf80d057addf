// Timing and memory helpers every benchmark shares.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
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

}  // namespace bench
