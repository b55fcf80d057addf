// Numbers as dictation writes them: in digits, or as the Spanish words from one to thirty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sirel::Numeros {

// The folded number words and their values: "un"/"una"/"uno"/"primero" 1 … "treinta" 30. There
// is no word for zero and none above thirty.
const std::unordered_map<std::string, std::int64_t>& escritos();

// A decimal integer: an optional "+" or "-" and ASCII digits only, within 64 bits; nothing for
// anything else ("7h", "", "1e3", a number past the 64-bit range).
std::optional<std::int64_t> entero(std::string_view texto);

// The value of one folded word: a decimal integer (see entero), else its value in escritos();
// nothing otherwise. Callers bound the value themselves.
std::optional<std::int64_t> valor(std::string_view palabra);

}  // namespace sirel::Numeros
