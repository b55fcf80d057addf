#include "Plataforma/base/Base64.h"

#include <array>
#include <cstdint>

namespace plataforma::base {
namespace {

constexpr char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";


}  // namespace

char* base64En(VistaDeBytes b, char* d) {
  std::size_t i = 0;
  for (; i + 3 <= b.size(); i += 3) {
    const unsigned v = (unsigned{b[i]} << 16) | (unsigned{b[i + 1]} << 8) | b[i + 2];
    *d++ = kAlfabeto[v >> 18];
    *d++ = kAlfabeto[(v >> 12) & 63];
    *d++ = kAlfabeto[(v >> 6) & 63];
    *d++ = kAlfabeto[v & 63];
  }
  if (const std::size_t resto = b.size() - i; resto > 0) {
    const unsigned v = (unsigned{b[i]} << 16) | (resto == 2 ? unsigned{b[i + 1]} << 8 : 0u);
    *d++ = kAlfabeto[v >> 18];
    *d++ = kAlfabeto[(v >> 12) & 63];
    *d++ = resto == 2 ? kAlfabeto[(v >> 6) & 63] : '=';
    *d++ = '=';
  }
  return d;
}

std::string base64(VistaDeBytes b) {
  std::string s(largoBase64(b.size()), '\0');
  base64En(b, s.data());
  return s;
}

std::optional<Bytes> desdeBase64(std::string_view t) {
  static constexpr auto kValores = [] {
    std::array<std::int8_t, 256> v{};
    v.fill(-1);
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlfabeto[i])] = static_cast<std::int8_t>(i);
    return v;
  }();
  if (t.size() % 4 != 0) return std::nullopt;
  std::size_t relleno = 0;
  if (!t.empty() && t.back() == '=') relleno = t[t.size() - 2] == '=' ? 2 : 1;
  Bytes b(t.size() / 4 * 3 - relleno);
  const auto valor = [&](std::size_t i) { return kValores[static_cast<unsigned char>(t[i])]; };
  std::size_t o = 0;
  for (std::size_t i = 0; i < t.size(); i += 4) {
    const bool ultimo = i + 4 == t.size();
    // '=' is only taken as the last one or two characters; anywhere else it is not Base64.
    const std::int32_t x[4] = {valor(i), valor(i + 1), ultimo && relleno == 2 ? 0 : valor(i + 2),
                               ultimo && relleno >= 1 ? 0 : valor(i + 3)};
    if ((x[0] | x[1] | x[2] | x[3]) < 0) return std::nullopt;
    // The bits of the last character that no byte takes are zero as the encoder writes them;
    // taking others would give one byte string many texts.
    if (ultimo && ((relleno == 2 && (x[1] & 0x0F) != 0) || (relleno == 1 && (x[2] & 0x03) != 0))) return std::nullopt;
    const auto v = static_cast<std::uint32_t>((x[0] << 18) | (x[1] << 12) | (x[2] << 6) | x[3]);
    b[o++] = static_cast<std::uint8_t>(v >> 16);
    if (o < b.size()) b[o++] = static_cast<std::uint8_t>(v >> 8);
    if (o < b.size()) b[o++] = static_cast<std::uint8_t>(v);
  }
  return b;
}

}  // namespace plataforma::base
