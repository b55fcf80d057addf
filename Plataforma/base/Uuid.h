// A UUID value: written as 36 upper-case characters with hyphens, read in any letter case.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plataforma::base {

struct Uuid {
  std::array<std::uint8_t, 16> bytes{};

  // A new random (version 4) UUID.
  static Uuid nuevo();
  // The UUID written in `texto` (8-4-4-4-12 hexadecimal digits, any case), or nothing.
  static std::optional<Uuid> desdeTexto(std::string_view texto);
  // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"
  std::string texto() const;

  friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

}  // namespace plataforma::base
template <>
struct std::hash<plataforma::base::Uuid> {
  std::size_t operator()(const plataforma::base::Uuid& u) const noexcept {
    std::size_t h = 0;
    for (auto b : u.bytes) h = h * 131 + b;
    return h;
  }
};
