// The currency pair the converter keeps for a trip (ISO 4217 codes) and the country it was
// chosen or proposed for. Codes are kept and compared exactly as given, case included.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "Plataforma/json/Json.h"

namespace sirel {

struct ParejaDeMonedas {
  std::string de;                   // converted from
  std::string a;                    // converted to
  std::optional<std::string> pais;  // ISO 3166 alpha-2

  friend bool operator==(const ParejaDeMonedas&, const ParejaDeMonedas&) = default;

  // "de" and "a" required, "pais" written only when present (a missing or null key reads as
  // absent). Fallo<ErrorJSON> otherwise.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("pareja", campo("de", &ParejaDeMonedas::de), campo("a", &ParejaDeMonedas::a),
                                      campo("pais", &ParejaDeMonedas::pais));
  }
};

}  // namespace sirel
