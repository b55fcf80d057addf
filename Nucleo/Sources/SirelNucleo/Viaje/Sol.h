// Sunrise and sunset of a world-clock city: the NOAA solar-position equations, a sunrise zenith
// of 90.833 degrees (the sun's centre, refraction and radius folded in) and one refinement step
// per event. Pure functions: nothing is kept, nothing throws, any thread may call them.
#pragma once

#include "SirelNucleo/Viaje/CiudadDelReloj.h"
#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

// What the sun does on one day.
struct SolDelDia {
  enum class Caso {
    normal,           // rises at `amanecer`, sets at `anochecer`
    solDeMedianoche,  // stays above the horizon all day
    nochePolar,       // stays below the horizon all day
  };
  Caso caso = Caso::normal;
  // Read only for `normal`; left at zero otherwise.
  plataforma::tiempo::Fecha amanecer;
  plataforma::tiempo::Fecha anochecer;

  static SolDelDia normal(plataforma::tiempo::Fecha amanecer_, plataforma::tiempo::Fecha anochecer_) {
    return {Caso::normal, amanecer_, anochecer_};
  }
  static SolDelDia solDeMedianoche() { return {Caso::solDeMedianoche, {}, {}}; }
  static SolDelDia nochePolar() { return {Caso::nochePolar, {}, {}}; }

  // The instants count only for `normal`.
  friend bool operator==(const SolDelDia& a, const SolDelDia& b) {
    if (a.caso != b.caso) return false;
    return a.caso != Caso::normal || (a.amanecer == b.amanecer && a.anochecer == b.anochecer);
  }
};

namespace Sol {

// The sunrise and sunset of the city's local calendar day that holds `instante` (the day read in
// the city's `zonaHoraria`, Madrid's for an unknown zone). The events are worked out from
// 00:00 UTC of that date, so in a zone far from longitude ÷ 15 hours (Tokyo, +9) the sunrise can
// fall on the previous UTC day, and in zones whose offset strays far from the longitude an event
// can land outside the local day: the equations are kept as they are. The instants are doubles
// throughout: an instant the calendar cannot place, or coordinates that are not numbers, give
// `normal` with instants that are not numbers, never a fault.
SolDelDia delDia(plataforma::tiempo::Fecha instante, const CiudadDelReloj& ciudad);

// The sun's position at an instant, as delDia uses it (exposed for its tests).
struct Posicion {
  double declinacion = 0;        // degrees
  double ecuacionDelTiempo = 0;  // minutes
};
Posicion posicion(plataforma::tiempo::Fecha instante);

}  // namespace Sol
}  // namespace sirel
