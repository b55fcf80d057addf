// The one exception type of the project: a failure named by a case of an enumeration, with at
// most one number as payload (an operating-system status, an errno value, an HTTP status).
//
//   throw Fallo(ErrorCifrado::noSeAbre);
//   catch (const Fallo<ErrorCifrado>& e) { if (e.caso() == ErrorCifrado::noSeAbre) ... }
//
// what() is a short technical description for developers; sentences for users come from the
// text tables, never from what().
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace plataforma::base {

template <typename Caso>
class Fallo : public std::runtime_error {
  static_assert(std::is_enum_v<Caso>, "Fallo is named by an enumeration case");

 public:
  explicit Fallo(Caso caso, std::string detalle = {}, std::int64_t estado = 0)
      : std::runtime_error(detalle.empty() ? std::string("fallo ") + std::to_string(static_cast<long long>(caso))
                                           : std::move(detalle)),
        caso_(caso),
        estado_(estado) {}

  Caso caso() const noexcept { return caso_; }
  // The number that came with the failure, 0 when none did.
  std::int64_t estado() const noexcept { return estado_; }

 private:
  Caso caso_;
  std::int64_t estado_;
};

}  // namespace plataforma::base