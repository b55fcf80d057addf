// The values in which a forecast for one place is told: the current step, hourly steps and
// daily summaries, with wind in whole km/h and one of eight Spanish compass names, and the
// weather as a base symbol code with its Spanish description. Plain values; every operation
// here is pure and never throws (what it cannot use gives nothing).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

struct Viento {
  std::int64_t kmh = 0;                    // mean speed, never negative
  std::optional<std::int64_t> rachasKmh;   // gusts; absent when not given or not valid
  double desdeGrados = 0;                  // where it blows from, 0 to 360
  std::string rumbo;                       // "del norte", "del noreste", ...

  Viento() = default;
  Viento(std::int64_t kmh_, std::optional<std::int64_t> rachasKmh_, double desdeGrados_, std::string rumbo_)
      : kmh(kmh_), rachasKmh(rachasKmh_), desdeGrados(desdeGrados_), rumbo(std::move(rumbo_)) {}

  // From the service's values: nothing without a usable speed (finite, not negative) and a
  // usable direction (finite, 0 to 360); a gust that is not usable is left out.
  static std::optional<Viento> deMetrosPorSegundo(std::optional<double> metrosPorSegundo, std::optional<double> rachas,
                                                  std::optional<double> desde);

  // Metres per second as whole km/h (× 3.6, halves away from zero); nothing for a speed that
  // is negative, not finite, or too large for the result.
  static std::optional<std::int64_t> kmhDe(double metrosPorSegundo);
  // The name of the 45-degree sector centred on each compass point (a half-way direction takes
  // the clockwise one); nothing outside 0 to 360 or not finite.
  static std::optional<std::string> rumboDe(double grados);

  friend bool operator==(const Viento&, const Viento&) = default;
};

struct MomentoDelTiempo {
  plataforma::tiempo::Fecha hora;                 // start of the step; it is the step's identity
  double temperatura = 0;                 // always finite
  std::optional<std::string> simbolo;     // base symbol code, without "_day"/"_night"
  std::optional<std::string> descripcion; // Spanish description of simbolo, when the table has it
  std::optional<double> lluviaMm;         // over the period the step's summary covers
  std::optional<Viento> viento;
  std::optional<bool> deDia;              // the full code ended in "_day" (true) or "_night" (false)

  friend bool operator==(const MomentoDelTiempo&, const MomentoDelTiempo&) = default;
};

struct DiaDelTiempo {
  plataforma::tiempo::Fecha dia;  // start of the day in the forecast's zone; the day's identity
  double maxima = 0;
  double minima = 0;
  std::optional<std::string> simbolo;  // for the middle of the day
  std::optional<std::string> descripcion;
  double lluviaMm = 0;
  std::optional<std::int64_t> vientoMaxKmh;

  friend bool operator==(const DiaDelTiempo&, const DiaDelTiempo&) = default;
};

struct PrevisionDelTiempo {
  MomentoDelTiempo ahora;
  std::vector<MomentoDelTiempo> horas;  // from the current step, at most 12
  std::vector<DiaDelTiempo> dias;       // from today, at most 5

  friend bool operator==(const PrevisionDelTiempo&, const PrevisionDelTiempo&) = default;
};

namespace SimbolosMET {

// The first non-empty piece between underscores ("partlycloudy_night" → "partlycloudy"); the
// code unchanged when there is none ("", "___").
std::string base(std::string_view codigo);
// The Spanish description of a base code, matched exactly (case included); nothing for a code
// outside the service's 18 common ones.
std::optional<std::string> descripcion(std::string_view base);

}  // namespace SimbolosMET
}  // namespace sirel
