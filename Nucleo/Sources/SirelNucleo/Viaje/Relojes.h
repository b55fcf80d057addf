// The world clocks of the travel notebook: the label that compares a clock with the departure
// city (or the device), and the places of the trip that have no clock near them yet. Pure
// functions of their arguments and the time-zone data; nothing throws; any thread may call them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/CiudadDelReloj.h"
#include "SirelNucleo/Viaje/CuadernoDeViaje.h"
#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/MiViaje.h"
#include "SirelNucleo/Viaje/Sitio.h"
#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

namespace RelojPartida {

// How the clock's time compares with the departure city's (its zone, Madrid's when unknown) or,
// without one, with the device's zone `aparato`: "7 h más que en Madrid", "1,5 h menos que
// aquí", "Misma hora que en Madrid". The hours are written in es_ES with at most one decimal
// (ties to even: 5.75 is "5,8") before the text is looked up in the core's catalogue. A
// difference that is not a number (an instant the zone data cannot place) reads as the same
// hour.
std::string texto(const CiudadDelReloj& ciudad, const std::optional<CiudadDelReloj>& partida,
                  const plataforma::tiempo::Zona& aparato, plataforma::tiempo::Fecha instante);

}  // namespace RelojPartida

// A place of the trip with no clock city near it: named after its destination, unnamed when it
// comes from a booking.
struct LugarSinReloj {
  std::optional<std::string> nombre;
  Coordenadas coordenadas;
  friend bool operator==(const LugarSinReloj&, const LugarSinReloj&) = default;
};

namespace RelojesSolos {

// A place this close to a clock, a proposed clock or a place already reported needs no clock
// of its own (strictly closer: exactly 50 km does not cover).
inline constexpr double radio = 50'000;  // metres

// The places of the trip lying 50 km or more from every clock city, every proposed clock
// position and each other: first each destination (by the first of its places with a valid
// position, under the destination's name), then each booking with a valid position in
// MiViaje::ordenadas() order, unnamed. The cities and proposals are taken as stored (a
// non-finite one covers nothing); the departure city covers nothing. Every candidate is
// measured against every covered position, without an index.
std::vector<LugarSinReloj> faltan(const MiViaje& viaje, const MisDestinos& destinos, const CuadernoDeViaje& cuaderno);

}  // namespace RelojesSolos
}  // namespace sirel

template <>
struct std::hash<sirel::LugarSinReloj> {
  std::size_t operator()(const sirel::LugarSinReloj& l) const noexcept;
};
