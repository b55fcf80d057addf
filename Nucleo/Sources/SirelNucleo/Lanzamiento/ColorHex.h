// A colour written as "#" and six hexadecimal digits, and its contrast with another colour as
// WCAG 2.0 measures it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sirel {

struct ColorHex {
  double r = 0;  // each channel 0 to 1
  double g = 0;
  double b = 0;
  std::string texto;  // "#" and six digits, in capitals

  // The colour that `texto` writes once put in capitals ("#1a2b3c" is "#1A2B3C"), or nothing
  // when it is not "#" followed by exactly six digits 0-9 or A-F.
  static std::optional<ColorHex> desdeTexto(std::string_view texto);

  // "#111111", the dark colour every banner colour must stand out against. Built once.
  static const ColorHex& rejilla();

  // The relative luminance, 0 (black) to 1 (white).
  double luz() const;

  // The contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05) with L1 the lighter luminance:
  // 1 for equal colours, 21 for black and white. The order of the two does not matter.
  static double contraste(const ColorHex& a, const ColorHex& b);

  friend bool operator==(const ColorHex&, const ColorHex&) = default;
};

}  // namespace sirel
