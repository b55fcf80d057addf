// The failures of the system: each is named by a case of an enumeration (its area) and carries
// at most one number as payload (an operating-system status, an errno value, an HTTP status).
//
//   throw Fallo(ErrorCifrado::noSeAbre);
//   catch (const Fallo<ErrorCifrado>& e) { if (e.caso() == ErrorCifrado::noSeAbre) ... }
//
// Every one derives from FalloBase, so one handler can catch any failure and report its area
// and case without knowing the enumeration:
//
//   catch (const FalloBase& e) { registro << e.area() << "." << e.nombreDelCaso(); }
//
// Exceptions that are not a FalloBase come from the standard library (std::bad_alloc, ...).
// what() is a short technical description for developers; sentences for users come from the
// text tables, never from what().
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace plataforma::base {

class FalloBase : public std::runtime_error {
 public:
  // The enumeration that names the failure, qualified ("sirel::ErrorCifrado").
  std::string_view area() const noexcept { return area_; }
  // The case's name ("noSeAbre"); empty for a value that is no named case.
  std::string_view nombreDelCaso() const noexcept { return nombre_; }
  // The case's value in its enumeration.
  std::int64_t numeroDelCaso() const noexcept { return numero_; }
  // The number that came with the failure, 0 when none did.
  std::int64_t estado() const noexcept { return estado_; }

 protected:
  // `area` and `nombre` must outlive the failure (string literals, or the names below).
  FalloBase(std::string_view area, std::string_view nombre, std::int64_t numero, const std::string& detalle,
            std::int64_t estado)
      : std::runtime_error(detalle), area_(area), nombre_(nombre), numero_(numero), estado_(estado) {}

 private:
  std::string_view area_;
  std::string_view nombre_;
  std::int64_t numero_;
  std::int64_t estado_;
};

namespace detalle {

// Names read from the compiler's own spelling of a template's arguments; cases beyond
// kCasosConNombre, or values that are no case, are given as their number.
inline constexpr std::size_t kCasosConNombre = 64;

template <typename E>
std::string_view nombreDeTipo() {
  // "... nombreDeTipo() [with E = sirel::ErrorCifrado; std::string_view = ...]"
  static const std::string_view firma = __PRETTY_FUNCTION__;
  const std::size_t desde = firma.find("E = ") + 4;
  return firma.substr(desde, firma.find_first_of(";]", desde) - desde);
}

template <auto V>
std::string_view nombreDeValor() {
  // "... [with auto V = sirel::ErrorCifrado::noSeAbre; ...]", or "(sirel::ErrorCifrado)7"
  static const std::string_view firma = __PRETTY_FUNCTION__;
  const std::size_t desde = firma.find("V = ") + 4;
  std::string_view valor = firma.substr(desde, firma.find_first_of(";]", desde) - desde);
  if (valor.empty() || valor.front() == '(') return {};
  const std::size_t dos = valor.rfind("::");
  return dos == std::string_view::npos ? valor : valor.substr(dos + 2);
}

template <typename E, std::size_t... I>
std::string_view nombreEnTabla(std::size_t i, std::index_sequence<I...>) {
  static const std::string_view tabla[] = {nombreDeValor<static_cast<E>(I)>()...};
  return tabla[i];
}

template <typename E>
std::string_view nombreDeCaso(E caso) {
  const auto n = static_cast<std::int64_t>(caso);
  if constexpr (!std::is_convertible_v<E, std::underlying_type_t<E>>) {  // scoped: every value is valid
    if (n >= 0 && static_cast<std::size_t>(n) < kCasosConNombre) {
      auto nombre = nombreEnTabla<E>(static_cast<std::size_t>(n), std::make_index_sequence<kCasosConNombre>{});
      if (!nombre.empty()) return nombre;
    }
  }
  return {};
}

}  // namespace detalle

template <typename Caso>
class Fallo : public FalloBase {
  static_assert(std::is_enum_v<Caso>, "Fallo is named by an enumeration case");

 public:
  explicit Fallo(Caso caso, std::string detalle = {}, std::int64_t estado = 0)
      : FalloBase(detalle::nombreDeTipo<Caso>(), detalle::nombreDeCaso(caso), static_cast<std::int64_t>(caso),
                  detalle.empty() ? std::string("fallo ") + std::to_string(static_cast<long long>(caso)) : detalle,
                  estado),
        caso_(caso) {}

  Caso caso() const noexcept { return caso_; }

 private:
  Caso caso_;
};

}  // namespace plataforma::base
