// Gathers the final phrases of live recognition and decides when a piece is complete: enough
// words, enough quiet after the last voice while no phrase is in progress, or the end of
// listening. After a piece is handed out the value is as new, apart from its two settings.
// Nothing is thrown; blank results only clear or set the phrase-in-progress mark. Not locked:
// the caller serialises the calls on one value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

class PausaNatural {
 public:
  PausaNatural(double silencio, std::int64_t maximoPalabras) : silencio_(silencio), maximoPalabras_(maximoPalabras) {}

  // Seconds of quiet after the last voice that complete a piece.
  double silencio() const { return silencio_; }
  // Words at which a piece is complete.
  std::int64_t maximoPalabras() const { return maximoPalabras_; }

  // A final result: kept unless blank; the piece when the word limit is reached.
  std::optional<std::string> definitiva(std::string_view texto, plataforma::tiempo::Fecha en);
  // A provisional result: a non-empty one marks a phrase in progress and counts as voice.
  void provisional(std::string_view texto, plataforma::tiempo::Fecha en);
  // A clock tick: the piece after `silencio` seconds of quiet with no phrase in progress.
  std::optional<std::string> cortarSiCalla(plataforma::tiempo::Fecha ahora);
  // Listening stops: whatever is pending.
  std::optional<std::string> vaciar();

  friend bool operator==(const PausaNatural&, const PausaNatural&) = default;

 private:
  std::int64_t palabras() const;
  std::optional<std::string> entregar();

  double silencio_;
  std::int64_t maximoPalabras_;
  std::vector<std::string> pendiente_;
  std::optional<plataforma::tiempo::Fecha> ultimaVoz_;
  bool aMedias_ = false;
};

}  // namespace sirel
