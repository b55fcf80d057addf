// Numbers read from text as the C ("POSIX") locale writes them, whatever the process locale.
#pragma once

#include <optional>
#include <string_view>

namespace plataforma::base {

// The decimal floating-point number that is the whole of `texto`: an optional "+" or "-", then
// digits with an optional fraction ("1", "1.", ".5") and an optional exponent ("2e-3"), or the
// words "inf", "infinity" and "nan" in any letter case. Nothing for anything else: blanks at
// either end, hexadecimal, a decimal comma, an empty text. A value beyond the double's range
// reads as the infinity of its sign, one below it as zero.
std::optional<double> numeroDecimal(std::string_view texto);

}  // namespace plataforma::base
