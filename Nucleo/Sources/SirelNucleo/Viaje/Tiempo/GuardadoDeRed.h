// One reply kept by the sealed response cache, and what the cache decides to ask for. Stored as
// {"cuerpo": Base64, "expira": seconds since 2001, "modificado": text, left out when absent}.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

struct GuardadoDeRed {
  plataforma::base::Bytes cuerpo;
  plataforma::tiempo::Fecha expira;       // stale from this instant on
  std::optional<std::string> modificado;  // the reply's "Last-Modified", exactly as received

  friend bool operator==(const GuardadoDeRed&, const GuardadoDeRed&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("guardado", campo("cuerpo", &GuardadoDeRed::cuerpo),
                                      campo("expira", &GuardadoDeRed::expira),
                                      campo("modificado", &GuardadoDeRed::modificado));
  }
};

// The cache's whole contents: the reply kept under each key.
using GuardadosDeRed = std::map<std::string, GuardadoDeRed>;

struct PeticionDeRed {
  enum class Caso { pedir, noHaceFalta };
  Caso caso = Caso::pedir;
  std::optional<std::string> ifModifiedSince;  // the validator to send, only with `pedir`

  static PeticionDeRed pedir(std::optional<std::string> validador) { return {Caso::pedir, std::move(validador)}; }
  static PeticionDeRed noHaceFalta() { return {Caso::noHaceFalta, std::nullopt}; }

  friend bool operator==(const PeticionDeRed&, const PeticionDeRed&) = default;
};

}  // namespace sirel
