/*
 * Supplies plug types, voltage, frequency and an optional note for each country code, from a map
 * built on the first call and shared by reference afterwards. The notes pass through the text
 * table during that build, so they keep the wording obtained then.
 */
#include <cstdlib>
#include <utility>

#include "Plataforma/texto/Textos.h"
#include "SirelNucleo/Viaje/Paises.h"

namespace sirel {

namespace {

// The code points to a string literal and becomes an owned std::string only as a key of the map.
struct Entrada {
  const char* codigo;
  Electricidad electricidad;
};

std::string traducida(const char* espanol) {
  return plataforma::texto::traducir(plataforma::texto::kDominioNucleo, espanol);
}

}  // namespace

// Keys are upper-case two-letter codes. A country outside the table has no entry, and the const
// reference rules out operator[], so callers have to handle a failed lookup.
const std::unordered_map<std::string, Electricidad>& Paises::electricidad() {
  // The lambda runs once, under the language's guarantee for local statics: threads that arrive
  // together wait for the one building the map.
  static const std::unordered_map<std::string, Electricidad> mapa = [] {
    // Not const, so the loop below can move each record out. Where one number is not enough the
    // note carries the rest: BR stores 127 and mentions 220 V, and JP leaves its frequency as {}
    // because both 50 and 60 Hz are in use.
    Entrada entradas[] = {
        {"AD", {{"C", "F"}, 230, 50, {}}},
        {"GR", {{"C", "F"}, 230, 50, {}}},
        {"IE", {{"G"}, 230, 50, {}}},
        {"AT", {{"C", "F"}, 230, 50, {}}},
        {"CZ", {{"C", "E"}, 230, 50, {}}},
        {"PL", {{"C", "E"}, 230, 50, {}}},
        {"MX",
         {{"A", "B"}, 120, 60,
          traducida("120 V o 127 V según la instalación")}},
        {"TR", {{"C", "F"}, 230, 50, {}}},
        {"HR", {{"C", "F"}, 230, 50, {}}},
        {"HU", {{"C", "F"}, 230, 50, {}}},
        {"DK", {{"C", "E", "F", "K"}, 230, 50, {}}},
        {"SE", {{"C", "F"}, 230, 50, {}}},
        {"NO", {{"C", "F"}, 230, 50, {}}},
        {"RO", {{"C", "F"}, 230, 50, {}}},
        {"AR", {{"C", "I"}, 220, 50, {}}},
        {"CU", {{"A", "B", "C", "L"}, 110, 60, {}}},
        {"DO", {{"A", "B", "C"}, 120, 60, {}}},
        {"CO", {{"A", "B"}, 120, 60, {}}},
        {"PE", {{"A", "B", "C"}, 220, 60, {}}},
        {"BR",
         {{"C", "N"}, 127, 60,
          traducida("127 V o 220 V según la región: mira la etiqueta del enchufe")}},
        {"FR", {{"C", "E"}, 230, 50, {}}},
        {"PT", {{"C", "E", "F"}, 230, 50, {}}},
        {"ES", {{"C", "F"}, 230, 50, {}}},
        {"IT", {{"C", "F", "L"}, 230, 50, {}}},
        {"GB", {{"G", "D", "M"}, 230, 50, {}}},
        {"DE", {{"C", "F"}, 230, 50, {}}},
        {"MA", {{"C", "E"}, 220, 50, {}}},
        {"US", {{"A", "B"}, 120, 60, {}}},
        {"NL", {{"C", "F"}, 230, 50, {}}},
        {"BE", {{"C", "E"}, 230, 50, {}}},
        {"CH", {{"C", "J"}, 230, 50, {}}},
        {"EG", {{"C", "F"}, 220, 50, {}}},
        {"JP",
         {{"A", "B"}, 100, {},
          traducida("50 Hz en el este (Tokio, Sapporo) y 60 Hz en el oeste (Osaka, Kioto, Hiroshima)")}},
        {"TH", {{"A", "B", "C", "O"}, 230, 50, {}}},
        {"MV", {{"D", "G", "J", "K", "L"}, 230, 50, {}}},
        {"CN", {{"A", "I"}, 220, 50, {}}},
        {"IS", {{"C", "F"}, 230, 50, {}}},
        {"FI", {{"C", "F"}, 230, 50, {}}},
        {"MT", {{"G"}, 230, 50, {}}},
        {"LU", {{"C", "F"}, 230, 50, {}}},
        {"CA", {{"A", "B"}, 120, 60, {}}},
        {"TN", {{"C", "E"}, 230, 50, {}}},
    };
    std::unordered_map<std::string, Electricidad> m;
    m.reserve(std::size(entradas));
    // On a repeated key emplace keeps the earlier entry and reports false, so a duplicate stops
    // the program on first use instead of being silently dropped.
    for (Entrada& e : entradas) {
      // A code written twice is a fault of this table, not of anything a user did.
      if (!m.emplace(e.codigo, std::move(e.electricidad)).second) std::abort();
    }
    return m;
  }();
  return mapa;
}

}  // namespace sirel
