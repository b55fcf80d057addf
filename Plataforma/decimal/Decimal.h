// An exact base-10 number: an integer coefficient and a power of ten, for money and rates,
// where a double (or a floating decimal with a global rounding) can move a half-cent tie.
//
// Limits: a value read from text is c × 10^e with c an integer of at most 100 digits that does
// not end in 0, and -1000 <= e <= 1000 (so 1e1000 and 1e-1000 are the largest and smallest
// magnitudes read, and 0.5, 1.50 and 15e-1 are one and the same value). A text outside these
// limits is refused with Fallo<ErrorDecimal>(fueraDeLimites); texts are checked in one pass
// before anything is allocated, so "1e999999999" costs nothing.
//
// Arithmetic is exact (+, -, *); division rounds once, to a scale the caller gives, with the
// rounding the caller says. Results are not held to the reading limits: they may have up to
// 10,000 digits and an exponent within ±10,000, room for any sum, product or rounded quotient
// of values read, and for a product of two divided by a third (a currency conversion). A loop
// that feeds its result back (a value squared again and again) reaches that bound within a few
// steps and is refused there: no value grows without bound. A result beyond it is refused with
// fueraDeLimites, never wrapped, cut or rounded silently. Nothing goes through a double or the
// process's locale, except aDouble(), which is there for code that computes in doubles.
//
// Values are immutable once built and may be shared between threads; every operation is
// pure. Failures: Fallo<ErrorDecimal>, and std::bad_alloc from the memory allocator.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "Plataforma/base/Fallo.h"

namespace plataforma::decimal {

enum class ErrorDecimal {
  malFormado,       // the text is not a number of the syntax asked for
  fueraDeLimites,   // a value read or computed, or a scale, beyond the limits above
  divisionPorCero,  // a division by zero
};
using FalloDecimal = base::Fallo<ErrorDecimal>;

// What a value exactly halfway between two results becomes.
enum class Redondeo {
  mitadLejosDeCero,  // 2.345 -> 2.35, -2.345 -> -2.35 ("plain" rounding)
  mitadAPar,         // 2.345 -> 2.34, 2.355 -> 2.36 (banker's rounding)
};

class Decimal {
 public:
  // What a text may hold.
  static constexpr int kDigitosMaximos = 100;
  static constexpr int kExponenteMaximo = 1000;
  // What a result may hold.
  static constexpr int kDigitosDeCalculo = 10000;
  static constexpr int kExponenteDeCalculo = 10000;

  // Zero.
  Decimal() noexcept = default;
  // The integer itself, exactly.
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  Decimal(I entero) : Decimal(desdeEntero(entero)) {}  // NOLINT: an integer is a decimal
  // No implicit way in from a double: say which digits are meant, as text.
  Decimal(double) = delete;
  Decimal(float) = delete;

  // A JSON number, by its grammar: optional "-", "0" or digits without a leading zero, an
  // optional "." with at least one digit, an optional exponent ("e" or "E", optional sign,
  // digits). Nothing around it: no space, no "+", no "NaN". Throws malFormado, fueraDeLimites.
  static Decimal desdeJSON(std::string_view texto);
  // A plain decimal text such as a rate ("1.0823"): an optional "-", then ASCII digits with at
  // most one "." among them, and at least one digit (".5" and "5." read as 0.5 and 5; leading
  // zeros are allowed). No exponent, sign "+", space or comma. Throws malFormado,
  // fueraDeLimites.
  static Decimal desdeTexto(std::string_view texto);

  // Exact. Throw fueraDeLimites when the exact result is beyond the limits of a result.
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  Decimal operator-() const;
  Decimal& operator+=(const Decimal& otro) { return *this = *this + otro; }
  Decimal& operator-=(const Decimal& otro) { return *this = *this - otro; }
  Decimal& operator*=(const Decimal& otro) { return *this = *this * otro; }

  // dividendo ÷ divisor rounded once, with `redondeo`, to `escala` places after the point
  // (escala 2 gives cents; a negative escala rounds to tens, hundreds, ...). The exact quotient
  // is never formed or rounded twice. Throws divisionPorCero, and fueraDeLimites when `escala`
  // is beyond ±1000 or the rounded result is beyond the limits of a result.
  static Decimal dividir(const Decimal& dividendo, const Decimal& divisor, int escala, Redondeo redondeo);
  // This value rounded to `escala` places, as dividir(*this, 1, escala, redondeo).
  Decimal redondeado(int escala, Redondeo redondeo) const;

  // -1, 0 or 1.
  int signo() const noexcept;

  // By value: 1.50 == 1.5.
  friend bool operator==(const Decimal& a, const Decimal& b) noexcept;
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

  // The shortest exact digits, as a JSON number: no trailing zeros after the point, and no
  // exponent while the number reads plainly: integers of up to 21 digits or with at most 5
  // zeros after their last significant digit, and fractions with at most 5 zeros after the
  // point ("0", "-12.5", "0.000123", "1234500"); otherwise one digit before the point and an
  // exponent ("1.5e-7", "1e30"). desdeJSON reads it back as the same value when it is within
  // the reading limits, and then it has at most 108 characters.
  std::string texto() const;

  // The double nearest to the value (ties to even); beyond a double's range, ±infinity, and
  // below its smallest magnitude, ±0.
  double aDouble() const noexcept;

  // Equal values have equal hashes.
  std::size_t hash() const noexcept;

 private:
  struct Grande;  // the coefficient once it has 19 digits or more
  friend struct Armado;

  template <std::integral I>
  static Decimal desdeEntero(I entero) {
    if constexpr (std::is_signed_v<I>) {
      return desdeEntero64(static_cast<std::int64_t>(entero));
    } else {
      return desdeNatural64(static_cast<std::uint64_t>(entero));
    }
  }
  static Decimal desdeEntero64(std::int64_t entero);
  static Decimal desdeNatural64(std::uint64_t entero);

  // value = coefficient × 10^exponente_, the coefficient without trailing zeros (and 0 with
  // exponent 0): each value has one form, so equality compares members. The coefficient is
  // chico_ while it has at most 18 digits, and *grande_ (never changed once built) otherwise.
  std::int64_t chico_ = 0;
  std::shared_ptr<const Grande> grande_;
  std::int32_t exponente_ = 0;
};

// Writes texto(), for test messages and logs.
std::ostream& operator<<(std::ostream& salida, const Decimal& valor);

}  // namespace plataforma::decimal

template <>
struct std::hash<plataforma::decimal::Decimal> {
  std::size_t operator()(const plataforma::decimal::Decimal& d) const noexcept { return d.hash(); }
};
