#include "Plataforma/base/Numero.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace plataforma::base {

namespace {

// Whether `t` is digits with at most one ".", at least one digit, then an optional exponent.
bool esDecimal(std::string_view t) {
  std::size_t i = 0, cifras = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++cifras;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++cifras;
  }
  if (cifras == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t desde = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == desde) return false;
  }
  return i == t.size();
}

bool esPalabra(std::string_view t) {
  auto igual = [&](std::string_view palabra) {
    if (t.size() != palabra.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i)
      if ((t[i] | 0x20) != palabra[i]) return false;
    return true;
  };
  return igual("inf") || igual("infinity") || igual("nan");
}

// Whether the digits before any exponent hold something other than zeros.
bool mantisaNoNula(std::string_view t) {
  for (char c : t) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

}  // namespace

std::optional<double> numeroDecimal(std::string_view texto) {
  bool negativo = false;
  std::string_view t = texto;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negativo = t.front() == '-';
    t.remove_prefix(1);
  }
  if (!esDecimal(t) && !esPalabra(t)) return std::nullopt;
  double valor = 0;
  const auto [fin, error] = std::from_chars(t.data(), t.data() + t.size(), valor, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Past the range: too large unless the exponent is negative, which makes it too small.
    const std::size_t e = t.find_first_of("eE");
    const bool pequeno = !mantisaNoNula(t) || (e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-');
    valor = pequeno ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (error != std::errc() || fin != t.data() + t.size()) {
    return std::nullopt;
  }
  return negativo ? -valor : valor;
}

}  // namespace plataforma::base
