// The currency pair the converter keeps for a trip (ISO 4217 codes) and the country it was
// chosen or proposed for. Codes are kept and compared exactly as given, case included. The two
// static operations are pure functions of their arguments and of the read-only country tables
// (Paises, DineroDePaises): any thread; neither fails.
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

  // The main currency of the country `pais` (upper-cased): its built-in card's `moneda`, else
  // the first currency of the first money table row with that code (nothing when that row has
  // none), else nothing. Nothing for no code.
  static std::optional<std::string> monedaDe(const std::optional<std::string>& pais);

  // The pair the converter opens with: `guardada` unchanged when it was chosen for `pais`
  // (codes compared exactly, two absent ones equal); else from the saved `de` (or "EUR") to the
  // country's main currency, or, when that is missing or the same, to the saved `a` (or "USD"),
  // never to the same currency ("EUR" for "USD", "USD" for any other). `pais` is kept as given.
  static ParejaDeMonedas inicial(const std::optional<ParejaDeMonedas>& guardada,
                                 const std::optional<std::string>& pais);

  // "de" and "a" required, "pais" written only when present (a missing or null key reads as
  // absent). Fallo<ErrorJSON> otherwise.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("pareja", campo("de", &ParejaDeMonedas::de), campo("a", &ParejaDeMonedas::a),
                                      campo("pais", &ParejaDeMonedas::pais));
  }
};

}  // namespace sirel
