// The data detector: phone numbers, postal addresses and dates in free Spanish text, each with
// its kind, its range in UTF-16 code units and, for a date, the instant read. A seam with one
// implementation (DetectorDelSistema); tests of its users may pass their own.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"

namespace plataforma::detector {

enum class TipoDeDato { telefono, direccion, fecha };

struct Coincidencia {
  TipoDeDato tipo = TipoDeDato::fecha;
  std::size_t desde = 0;  // UTF-16 code units from the start of the text
  std::size_t largo = 0;  // UTF-16 code units
  std::optional<tiempo::Fecha> fecha;  // for a date, when one could be read

  friend bool operator==(const Coincidencia&, const Coincidencia&) = default;
};

class DetectorDeDatos {
 public:
  virtual ~DetectorDeDatos() = default;
  // The matches in `texto`, in text order, none overlapping another. Never throws; ill-formed
  // UTF-8 gives no phone numbers.
  virtual std::vector<Coincidencia> buscar(std::string_view texto) const = 0;
};

// Phones through libphonenumber's matcher (Spain as the default region; numbers in
// international form from any region), dates in numeric and spoken Spanish forms ("5/3",
// "05-03-2026", "el 5 de mayo a las 10", "mañana a las 8"), addresses from a Spanish street word,
// a name, a number and an optional postal code and town. Relative dates are read from `ahora`
// in `zona`; a day without a time falls at 09:00. Where a match is not certain it gives none: a
// clock time alone ("10:30"), prices, years, references and ISBNs give nothing.
class DetectorDelSistema : public DetectorDeDatos {
 public:
  DetectorDelSistema(tiempo::Fecha ahora, tiempo::Zona zona);
  std::vector<Coincidencia> buscar(std::string_view texto) const override;

 private:
  tiempo::Fecha ahora_;
  tiempo::Calendario calendario_;
};

}  // namespace plataforma::detector
