#include "SirelNucleo/Lanzamiento/ColorHex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

int valorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A channel of the sRGB colour space made linear, as WCAG 2.0 defines it.
double lineal(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

}  // namespace

std::optional<ColorHex> ColorHex::desdeTexto(std::string_view texto) {
  // Put in capitals first, by the full Unicode rules, so that whatever turns into "#" and six
  // digits that way counts as the colour it turns into.
  std::string capitales = plataforma::texto::mayusculas(texto);
  // Seven characters of which the last six are ASCII digits are exactly seven bytes.
  if (capitales.size() != 7 || capitales[0] != '#') return std::nullopt;
  std::uint32_t v = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const int d = valorHex(capitales[i]);
    if (d < 0) return std::nullopt;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  return ColorHex{static_cast<double>((v >> 16) & 255) / 255.0, static_cast<double>((v >> 8) & 255) / 255.0,
                  static_cast<double>(v & 255) / 255.0, std::move(capitales)};
}

const ColorHex& ColorHex::rejilla() {
  static const ColorHex rejilla = *desdeTexto("#111111");
  return rejilla;
}

double ColorHex::luz() const { return 0.2126 * lineal(r) + 0.7152 * lineal(g) + 0.0722 * lineal(b); }

double ColorHex::contraste(const ColorHex& a, const ColorHex& b) {
  const double la = a.luz(), lb = b.luz();
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace sirel
