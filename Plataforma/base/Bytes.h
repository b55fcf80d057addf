// Byte buffers as every layer passes them around.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma::base {

using Bytes = std::vector<std::uint8_t>;
using VistaDeBytes = std::span<const std::uint8_t>;

// The UTF-8 (or any) bytes of a text, unchanged.
inline Bytes bytesDe(std::string_view texto) {
  return Bytes(texto.begin(), texto.end());
}

// The bytes read back as a text, unchanged (no validation).
inline std::string textoDe(VistaDeBytes bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace plataforma::base