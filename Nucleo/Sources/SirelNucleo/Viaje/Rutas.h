// Following a route live: for the user's position, how far along the route the user is, how
// much is left and how far off it the user stands. Routes through planned places are built by
// Recorrido::deSitios. Distances are great-circle metres by the arc sine form of the haversine
// (distancia::porArcoseno). Plain values; safe on any thread once built.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "SirelNucleo/Montana/Recorrido.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

struct SeguirRuta {
  // Where the user stands against the route, in metres. `hecho` + `falta` is the route's total.
  struct Donde {
    double hecho = 0;     // along the route from its start to the route's point nearest the user
    double falta = 0;     // along the route from that point to the end
    double apartado = 0;  // from the user to that point

    friend bool operator==(const Donde&, const Donde&) = default;
  };

  std::vector<Coordenadas> linea;  // the route as a polyline, in order

  SeguirRuta() = default;
  explicit SeguirRuta(std::vector<Coordenadas> linea_) : linea(std::move(linea_)) {}
  // Every fix of the route, in order, unfiltered.
  explicit SeguirRuta(const Recorrido& recorrido);

  // The sum of the distances between consecutive points; 0 for fewer than two.
  double total() const;

  // Nothing for an unusable position or an empty line. For a single point: 0, 0 and the
  // distance to it. Otherwise the nearest point of each segment is found in a plane scaled by
  // the cosine of the segment start's latitude, and the segment whose nearest point is
  // nearest wins (the earlier one on a tie). One pass over the segments.
  std::optional<Donde> donde(const Coordenadas& punto) const;
};

}  // namespace sirel

template <>
struct std::hash<sirel::SeguirRuta::Donde> {
  std::size_t operator()(const sirel::SeguirRuta::Donde& d) const noexcept;
};
