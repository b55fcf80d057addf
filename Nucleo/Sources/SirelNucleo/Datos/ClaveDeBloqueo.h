// The app-lock password: the rule a new password must meet, and the throttle that makes the
// user wait longer and longer after repeated wrong passwords. The caller keeps the throttle's
// record between runs and passes in both clocks: the wall clock and the device's uptime.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

struct ClaveDeBloqueo {
  ClaveDeBloqueo() = delete;

  // The fewest characters (user-perceived) a lock password may have, spaces and tabs at its
  // ends not counted.
  static constexpr std::int64_t largoMinimo = 6;

  // Nothing when `clave` may become the lock password, given its repetition `repetida`; else
  // the one message, for the user, that says what is wrong (the length first).
  static std::optional<std::string> problema(const std::string& clave, const std::string& repetida);

  // Wrong passwords since the last right one, and the readings of both clocks at the last one.
  // Call espera before a try, then fallo or acierto.
  class Intentos {
   public:
    // Wrong passwords allowed without any wait.
    static constexpr std::int64_t libres = 4;
    // The longest wait, in seconds.
    static constexpr double tope = 900;

    Intentos() = default;

    std::int64_t fallos() const { return fallos_; }
    const std::optional<plataforma::tiempo::Fecha>& ultimo() const { return ultimo_; }
    const std::optional<double>& encendidoAlFallar() const { return encendidoAlFallar_; }

    // One more wrong password, typed at `ahora` with the uptime reading `encendido` (seconds).
    void fallo(plataforma::tiempo::Fecha ahora, double encendido);
    // A right password: back to no failures.
    void acierto();
    // The seconds still to wait before the next try, 0 when a try is allowed now. Changing the
    // date does not shorten a wait; a restart shortens it by no more than the uptime since.
    double espera(plataforma::tiempo::Fecha ahora, double encendido) const;

    bool operator==(const Intentos&) const = default;

    // {"fallos"} required, {"ultimo", "encendidoAlFallar"} optional.
    static constexpr auto describir() {
      using plataforma::json::campo;
      return plataforma::json::registro("intentos", campo("fallos", &Intentos::fallos_),
                                        campo("ultimo", &Intentos::ultimo_),
                                        campo("encendidoAlFallar", &Intentos::encendidoAlFallar_));
    }

   private:
    std::int64_t fallos_ = 0;
    std::optional<plataforma::tiempo::Fecha> ultimo_;
    std::optional<double> encendidoAlFallar_;
  };
};

}  // namespace sirel
