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
  // Each character's six bits already in their place in a group's 24, one table per place;
  // bit 31 marks a character that is not in the alphabet.
  static constexpr std::uint32_t kMalo = 0x80000000u;
  static constexpr auto kEnSuSitio = [] {
    std::array<std::array<std::uint32_t, 256>, 4> v{};
    for (auto& tabla : v) tabla.fill(kMalo);
    for (std::uint32_t i = 0; i < 64; ++i) {
      const auto c = static_cast<unsigned char>(kAlfabeto[i]);
      v[0][c] = i << 18;
      v[1][c] = i << 12;
      v[2][c] = i << 6;
      v[3][c] = i;
    }
    return v;
  }();
  if (t.size() % 4 != 0) return std::nullopt;
  if (t.empty()) return Bytes{};
  const std::size_t relleno = t.back() != '=' ? 0 : t[t.size() - 2] == '=' ? 2 : 1;
  Bytes b(t.size() / 4 * 3 - relleno);
  const auto* c = reinterpret_cast<const unsigned char*>(t.data());
  std::uint8_t* d = b.data();
  // Every group but the last gives three whole bytes ('=' there is not Base64); a bad
  // character anywhere is found once at the end.
  std::uint32_t visto = 0;
  const std::size_t ultimo = t.size() - 4;
  for (std::size_t i = 0; i < ultimo; i += 4) {
    const std::uint32_t v = kEnSuSitio[0][c[i]] | kEnSuSitio[1][c[i + 1]] | kEnSuSitio[2][c[i + 2]] |
                            kEnSuSitio[3][c[i + 3]];
    visto |= v;
    d[0] = static_cast<std::uint8_t>(v >> 16);
    d[1] = static_cast<std::uint8_t>(v >> 8);
    d[2] = static_cast<std::uint8_t>(v);
    d += 3;
  }
  // The last group: '=' only as its last one or two characters.
  const std::uint32_t x2 = relleno == 2 ? 0 : kEnSuSitio[2][c[ultimo + 2]];
  const std::uint32_t x3 = relleno >= 1 ? 0 : kEnSuSitio[3][c[ultimo + 3]];
  const std::uint32_t v = kEnSuSitio[0][c[ultimo]] | kEnSuSitio[1][c[ultimo + 1]] | x2 | x3;
  if (((visto | v) & kMalo) != 0) return std::nullopt;
  // The bits of the last character that no byte takes are zero as the encoder writes them;
  // taking others would give one byte string many texts.
  if ((relleno == 2 && (v & 0xFFFFu) != 0) || (relleno == 1 && (v & 0xFFu) != 0)) return std::nullopt;
  d[0] = static_cast<std::uint8_t>(v >> 16);
  if (relleno < 2) d[1] = static_cast<std::uint8_t>(v >> 8);
  if (relleno < 1) d[2] = static_cast<std::uint8_t>(v);
  return b;
}

}  // namespace plataforma::base
