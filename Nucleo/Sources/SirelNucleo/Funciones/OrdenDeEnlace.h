// The commands the application takes from outside through URLs of its own scheme
// ("velmoria://dictar", "velmoria://pausa"). Only recognises them: what each does is the
// application's business.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/json/Json.h"
#include "Plataforma/red/Url.h"

namespace sirel {

enum class OrdenDeEnlace { dictar, pausa };

inline constexpr auto kOrdenesDeEnlace =
    plataforma::json::casos<OrdenDeEnlace>({{OrdenDeEnlace::dictar, "dictar"}, {OrdenDeEnlace::pausa, "pausa"}});
constexpr const auto& casosDe(OrdenDeEnlace) { return kOrdenesDeEnlace; }

inline std::string_view valorCrudo(OrdenDeEnlace orden) { return kOrdenesDeEnlace.crudo(orden); }
// The case whose raw value is `crudo` exactly (letter case included), or nothing.
inline std::optional<OrdenDeEnlace> ordenDeEnlace(std::string_view crudo) { return kOrdenesDeEnlace.caso(crudo); }

// The command a URL names: scheme exactly "velmoria", a host (compared as written, still
// percent-encoded) that is a raw value, and an empty path. Query, fragment, user information and
// port are not looked at. Nothing for anything else.
std::optional<OrdenDeEnlace> ordenDeEnlace(const plataforma::red::Url& url);

}  // namespace sirel

// Hashes the raw value's text.
template <>
struct std::hash<sirel::OrdenDeEnlace> {
  std::size_t operator()(sirel::OrdenDeEnlace orden) const noexcept {
    return std::hash<std::string_view>{}(sirel::valorCrudo(orden));
  }
};
