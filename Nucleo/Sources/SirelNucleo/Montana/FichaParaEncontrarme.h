// The find-me card: a short bilingual text a walker sends to whoever may have to find them,
// with the route's name, the time, place, altitude and battery of the last fix, the distance
// walked, the coordinates and a map link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/tiempo/Calendario.h"
#include "SirelNucleo/Montana/Recorrido.h"

namespace sirel {

struct FichaParaEncontrarme {
  // The card's lines joined by line feeds: the two name lines, and when the route has a fix,
  // the last position's time (es_ES's abbreviated date and short time, in `zona` and the ICU
  // calendar `calendario`, the user's when empty), its altitude and battery when usable, the
  // distance walked, the coordinates and the map link. Never fails; any thread.
  static std::string texto(const Recorrido& recorrido, const plataforma::tiempo::Zona& zona,
                           std::string_view calendario = {});

  // `valor` rounded to a whole number, halves away from zero, when it is finite and the result
  // fits 64 bits; nothing otherwise. What the card and the watch summary count as usable.
  static std::optional<std::int64_t> entero(double valor);
  // "%.6f,%.6f" of the fix's latitude and longitude, in the C locale.
  static std::string coordenadas(const PuntoDeRuta& punto);
};

}  // namespace sirel
