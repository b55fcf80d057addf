// Fixed-width unsigned fields in big-endian byte order, as file headers and framed records
// store them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace plataforma::base {

// Writes `valor` in sizeof(T) bytes at `destino`, most significant first.
template <typename T>
constexpr void ponerBigEndian(std::uint8_t* destino, T valor) {
  static_assert(std::is_unsigned_v<T>);
  for (std::size_t k = 0; k < sizeof(T); ++k)
    destino[k] = static_cast<std::uint8_t>(valor >> (8 * (sizeof(T) - 1 - k)));
}

// The T written in sizeof(T) bytes at `origen`, most significant first.
template <typename T>
constexpr T leerBigEndian(const std::uint8_t* origen) {
  static_assert(std::is_unsigned_v<T>);
  T valor = 0;
  for (std::size_t k = 0; k < sizeof(T); ++k) valor = static_cast<T>((valor << 8) | origen[k]);
  return valor;
}

}  // namespace plataforma::base
