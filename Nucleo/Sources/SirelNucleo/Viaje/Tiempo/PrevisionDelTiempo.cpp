/*
 * Turns raw wind readings and weather symbol codes into the whole km/h, compass names and Spanish
 * descriptions of a forecast. Values are checked before they are converted, and an unusable one
 * gives nothing rather than a default. A symbol is described in two steps: base cuts the code down
 * to its first piece, and descripcion looks that piece up in the table.
 */
#include "SirelNucleo/Viaje/Tiempo/PrevisionDelTiempo.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace sirel {

namespace {

constexpr std::array<const char*, 8> kRumbos = {"del norte", "del noreste", "del este",  "del sureste",
                                                "del sur",   "del suroeste", "del oeste", "del noroeste"};

// Built on the first call and kept for the life of the program; std::less<> lets find take a
// string_view without making a string.
const std::map<std::string, std::string, std::less<>>& tabla() {
  static const std::map<std::string, std::string, std::less<>> t = {
      {"clearsky", "Despejado"},
      {"fair", "Poco nuboso"},
      {"partlycloudy", "Nubes y claros"},
      {"cloudy", "Nublado"},
      {"fog", "Niebla"},
      {"lightrain", "Lluvia débil"},
      {"rain", "Lluvia"},
      {"heavyrain", "Lluvia fuerte"},
      {"lightrainshowers", "Chubascos débiles"},
      {"rainshowers", "Chubascos"},
      {"heavyrainshowers", "Chubascos fuertes"},
      {"lightsleet", "Aguanieve débil"},
      {"sleet", "Aguanieve"},
      {"lightsnow", "Nieve débil"},
      {"snow", "Nieve"},
      {"heavysnow", "Nieve fuerte"},
      {"rainandthunder", "Lluvia y tormenta"},
      {"rainshowersandthunder", "Chubascos y tormenta"},
  };
  return t;
}

}  // namespace

std::optional<std::int64_t> Viento::kmhDe(double v) {
  if (!std::isfinite(v) || v < 0) return std::nullopt;
  // A finite speed can still overflow to infinity here; the range test below rejects that too,
  // before the cast.
  const double r = std::round(v * 3.6);
  // 2^63: the first value that a signed 64-bit integer cannot hold.
  if (!(r < 9223372036854775808.0)) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

std::optional<std::string> Viento::rumboDe(double grados) {
  if (!std::isfinite(grados) || grados < 0 || grados > 360) return std::nullopt;
  // The modulo folds the last half sector back onto north: 350 / 45 rounds to 8, and 8 % 8 is 0.
  const auto indice = static_cast<std::size_t>(std::round(grados / 45)) % kRumbos.size();
  return kRumbos[indice];
}

std::optional<Viento> Viento::deMetrosPorSegundo(std::optional<double> metrosPorSegundo, std::optional<double> rachas,
                                                 std::optional<double> desdeGrados) {
  if (!metrosPorSegundo || !desdeGrados) return std::nullopt;
  const auto kmh = kmhDe(*metrosPorSegundo);
  auto rumbo = rumboDe(*desdeGrados);
  if (!kmh || !rumbo) return std::nullopt;
  return Viento(*kmh, rachas ? kmhDe(*rachas) : std::nullopt, *desdeGrados, std::move(*rumbo));
}

namespace SimbolosMET {

std::string base(std::string_view codigo) {
  std::size_t i = 0;
  while (i < codigo.size() && codigo[i] == '_') ++i;
  if (i == codigo.size()) return std::string(codigo);
  // Without a second underscore find gives npos, and substr clamps the length to the end, so "fog"
  // comes back whole.
  return std::string(codigo.substr(i, codigo.find('_', i) - i));
}

std::optional<std::string> descripcion(std::string_view base) {
  const auto& t = tabla();
  const auto it = t.find(base);
  if (it == t.end()) return std::nullopt;
  return it->second;
}

}  // namespace SimbolosMET
}  // namespace sirel
