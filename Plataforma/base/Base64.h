// Base64 with the standard alphabet and padding, as every stored form writes binary data.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/base/Bytes.h"

namespace plataforma::base {

std::string base64(VistaDeBytes bytes);
// The length of the Base64 text of `n` bytes.
constexpr std::size_t largoBase64(std::size_t n) { return (n + 2) / 3 * 4; }
// Writes the Base64 text of `bytes` at `destino`, which must have room for
// largoBase64(bytes.size()) characters; gives the end of what it wrote.
char* base64En(VistaDeBytes bytes, char* destino);
// Strict Base64 (standard alphabet, padding required, the unused bits of the last character
// zero): exactly the texts base64 writes. Nothing for any other text.
std::optional<Bytes> desdeBase64(std::string_view texto);

}  // namespace plataforma::base
