/*
 * Makes random UUIDs and converts them to and from their hyphenated text. The 16 bytes are the
 * only state, and the text written is one that the reader takes back to the same bytes.
 */
#include "Plataforma/base/Uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace plataforma::base {
namespace {
int valorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
constexpr bool esGuion(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }
}  // namespace

Uuid Uuid::nuevo() {
  Uuid u;
  // The kernel's random source itself: the cryptography folder stands on this one.
  for (std::size_t hecho = 0; hecho < u.bytes.size();) {
    // getrandom may give fewer bytes than asked or be interrupted by a signal, so hecho counts
    // what is already filled.
    const ssize_t n = getrandom(u.bytes.data() + hecho, u.bytes.size() - hecho, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    hecho += static_cast<std::size_t>(n);
  }
  // Version 4 goes in the high nibble (0xAB becomes 0x4B); the next line sets the top two bits of
  // byte 8 to binary 10, so 0xFF becomes 0xBF.
  u.bytes[6] = static_cast<std::uint8_t>((u.bytes[6] & 0x0F) | 0x40);
  u.bytes[8] = static_cast<std::uint8_t>((u.bytes[8] & 0x3F) | 0x80);
  return u;
}

std::optional<Uuid> Uuid::desdeTexto(std::string_view texto) {
  if (texto.size() != 36) return std::nullopt;
  Uuid u;
  std::size_t b = 0;
  for (std::size_t i = 0; i < 36;) {
    if (esGuion(i)) {
      if (texto[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    // The digit runs between hyphens have even lengths, so a pair never straddles a hyphen and i +
    // 1 stays below 36.
    int alto = valorHex(texto[i]), bajo = valorHex(texto[i + 1]);
    if (alto < 0 || bajo < 0) return std::nullopt;
    u.bytes[b++] = static_cast<std::uint8_t>(alto * 16 + bajo);
    i += 2;
  }
  return u;
}

std::string Uuid::texto() const {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  s.reserve(36);
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += d[bytes[i] >> 4];
    s += d[bytes[i] & 15];
  }
  return s;
}

}  // namespace plataforma::base
