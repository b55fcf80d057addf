// The stops of one day of the trip plan, as the trip map draws and follows them. A plain
// value, fixed when built; callable from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

class RutaDelDia {
 public:
  // Keeps `dia` and, in the order of `sitios`, the places of that day whose coordinates are
  // present and usable; nothing is sorted or de-duplicated.
  RutaDelDia(std::int64_t dia, const std::vector<Sitio>& sitios);

  std::int64_t dia() const { return dia_; }
  const std::vector<Sitio>& paradas() const { return paradas_; }

  // The stops not visited (`visitado` absent or false), in stop order.
  std::vector<Sitio> pendientes() const;
  // The first of pendientes(); nothing when every stop is visited or there are none.
  std::optional<Sitio> siguiente() const;

  // Every distinct day among the places that have one, with or without coordinates, in
  // ascending order.
  static std::vector<std::int64_t> dias(const std::vector<Sitio>& sitios);

  friend bool operator==(const RutaDelDia&, const RutaDelDia&) = default;

 private:
  std::int64_t dia_;
  std::vector<Sitio> paradas_;
};

}  // namespace sirel
