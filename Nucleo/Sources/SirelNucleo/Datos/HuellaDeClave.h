// The fingerprint of a lock password: PBKDF2-HMAC-SHA256 over the password's UTF-8 bytes,
// exactly as given, and a random salt. The password itself is never kept.
#pragma once

#include <cstdint>
#include <string>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/json/Json.h"

namespace sirel {

struct HuellaDeClave {
  // What nueva throws, as plataforma::base::Fallo<HuellaDeClave::Fallo>; estado() carries the status:
  // the random source's when it fails, -1 for every other failure.
  enum class Fallo { noSeHace };

  // The iteration count offered for new fingerprints.
  static constexpr std::int64_t vueltasDeSerie = 600'000;

  plataforma::base::Bytes sal;  // 16 random bytes when made by nueva
  std::int64_t vueltas = 0;  // PBKDF2 iterations
  plataforma::base::Bytes huella;  // the 32 derived bytes

  // A new fingerprint of `clave` with a new salt. `vueltas` must lie in 1 ... 4294967295.
  static HuellaDeClave nueva(const std::string& clave, std::int64_t vueltas);

  // True when `clave` is the password this fingerprint was made from. A malformed fingerprint
  // (iterations outside 1 ... 4294967295, a salt under 16 bytes, a fingerprint that is not 32)
  // opens with nothing and costs no derivation. The comparison takes the same time for any
  // password.
  bool abre(const std::string& clave) const noexcept;

  bool operator==(const HuellaDeClave&) const = default;

  // {"sal": Base64, "vueltas": integer, "huella": Base64}, all required; lengths are not checked.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("huella", campo("sal", &HuellaDeClave::sal),
                                      campo("vueltas", &HuellaDeClave::vueltas), campo("huella", &HuellaDeClave::huella));
  }
};

using FalloDeHuella = plataforma::base::Fallo<HuellaDeClave::Fallo>;

}  // namespace sirel
