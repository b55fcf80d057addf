// An instant, as the platform's dates are: seconds (with fraction) since 2001-01-01 00:00:00 UTC.
#pragma once

#include <compare>
#include <functional>

namespace plataforma::tiempo {

struct Fecha {
  // 2001-01-01T00:00:00Z in Unix seconds.
  static constexpr double kUnixDe2001 = 978'307'200.0;

  double desde2001 = 0;

  static constexpr Fecha desdeUnix(double segundos) { return Fecha{segundos - kUnixDe2001}; }
  constexpr double unix() const { return desde2001 + kUnixDe2001; }
  // The wall clock now.
  static Fecha ahora();

  constexpr Fecha mas(double segundos) const { return Fecha{desde2001 + segundos}; }
  friend constexpr auto operator<=>(const Fecha&, const Fecha&) = default;
};

}  // namespace plataforma::tiempo
template <>
struct std::hash<plataforma::tiempo::Fecha> {
  std::size_t operator()(const plataforma::tiempo::Fecha& f) const noexcept { return std::hash<double>{}(f.desde2001); }
};
