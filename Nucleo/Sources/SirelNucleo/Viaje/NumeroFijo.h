// Numbers written for links and keys, never for people: fixed decimals, "." as the decimal
// point and "-" before a negative value (a negative zero included) whatever the process locale,
// as "%.*f" writes them in the C locale. NaN and infinities come out as "nan", "inf", "-inf".
#pragma once

#include <charconv>
#include <string>

namespace sirel {

inline std::string conDecimalesFijos(double valor, int decimales) {
  // Room for the 309 integer digits of the largest double, the point and the decimals.
  char texto[400];
  const auto r = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed, decimales);
  return std::string(texto, r.ptr);
}

}  // namespace sirel
