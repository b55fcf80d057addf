// The registry of the 42 built-in country cards and the electricity table it overlays on them.
// Everything here is built once, on first use, from data written in the library, and never
// changes afterwards: any thread may be first (the language's one-time initialisation builds
// each list exactly once and every caller sees it finished); later reads share it without
// locks. Nothing is read from files or the network, and nothing here fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "SirelNucleo/Viaje/Pais.h"

namespace sirel {

// The mains electricity of a country.
struct Electricidad {
  std::vector<std::string> enchufes;  // plug type letters, in the table's order (not sorted)
  std::int64_t voltaje = 0;           // nominal volts
  std::optional<std::int64_t> frecuencia;  // hertz; absent where the country has two
  std::optional<std::string> nota;  // the exceptions, translated for the locale at first use
};

// A card field without data.
struct CampoSinComprobar {
  std::string codigo;
  CampoDePais campo = CampoDePais::moneda;

  friend bool operator==(const CampoSinComprobar&, const CampoSinComprobar&) = default;
};

struct Paises {
  // The 42 cards, from "FR" to "ES", each row of the built-in table with the plugs, voltage,
  // frequency and note of its entry in `electricidad` (whose address, wikipediaElectricidad,
  // becomes the source of plugs and voltage; electricity is never marked official).
  static const std::vector<Pais>& todos();

  // The card whose code is `codigo` upper-cased (full Unicode upper-casing, no trimming: "fr"
  // finds "FR", " FR" nothing), or nullptr. The card lives as long as the program and never
  // changes; copy it to change it.
  static const Pais* pais(std::string_view codigo);

  // For each card in order and, within it, each field in declared order, the fields not in
  // its camposRellenos(). Computed at each call.
  static std::vector<CampoSinComprobar> sinComprobar();

  // The Wikipedia article on mains electricity by country.
  static const std::string& wikipediaElectricidad();

  // Country code (upper case, matched exactly) to its mains electricity: the 42 codes of the
  // built-in table, one entry each. The notes are looked up in the core's text table under the
  // locale of the first use and kept as found then.
  static const std::unordered_map<std::string, Electricidad>& electricidad();

 private:
  // The built-in rows, without electricity: 10, 10, 10 and 12, in registry order.
  static const std::vector<Pais>& paisesA();
  static const std::vector<Pais>& paisesB();
  static const std::vector<Pais>& paisesC();
  static const std::vector<Pais>& paisesD();
};

}  // namespace sirel
