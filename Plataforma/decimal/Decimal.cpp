/*
 * Does exact decimal arithmetic on a coefficient held in an int64 below 10^18 and in a GMP integer
 * from there up. Operations work out a raw coefficient and exponent, in 128 bits when the operands
 * are small enough and with GMP otherwise, then pass them to the Armado builders, which strip
 * trailing zeros, check the limits and pick the representation. Equality, hashing and ordering
 * lean on that single form, so code that sets the members directly must keep it. Text enters
 * through one parser shared by both syntaxes and leaves through escribir, whose output aDouble
 * parses in turn.
 */
#include "Plataforma/decimal/Decimal.h"

#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <system_error>
#include <utility>

namespace plataforma::decimal {

// Defined here so that the header, which only declares it, does not need GMP.
struct Decimal::Grande {
  mpz_class c;
};

namespace {

__extension__ typedef __int128 Entero128;
__extension__ typedef unsigned __int128 Natural128;

// 10^0 to 10^19, the last power of ten that fits in 64 bits. Code that indexes this table must
// first bound the exponent to 19.
constexpr std::array<std::uint64_t, 20> kPotencias = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();
// Coefficients below this (18 digits) are kept in an int64; their products fit in 128 bits.
constexpr std::uint64_t kTopeChico = kPotencias[18];

// Counts up until the next power of ten exceeds v: 999 passes 10 and 100 but not 1000, giving 3.
// The bound of 20 stops the loop before it reads past the table, since a uint64 has at most 20
// digits.
int digitos(std::uint64_t v) {
  int n = 1;
  while (n < 20 && v >= kPotencias[static_cast<std::size_t>(n)]) ++n;
  return n;
}

// The exact number of decimal digits of |v| (1 for 0).
int digitos(const mpz_class& v) {
  std::size_t n = mpz_sizeinbase(v.get_mpz_t(), 10);  // exact or one too many
  if (n > 1) {
    mpz_class p;
    // 10^(n-1) is the smallest number with n digits, so a magnitude below it shows that the
    // estimate was one too many.
    mpz_ui_pow_ui(p.get_mpz_t(), 10, n - 1);
    if (mpz_cmpabs(v.get_mpz_t(), p.get_mpz_t()) < 0) --n;
  }
  return static_cast<int>(n);
}

// REQUIRES: n >= 0, because the cast to unsigned would turn a negative n into a huge power.
// Callers pass differences they have already ordered.
mpz_class potencia(std::int64_t n) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(n));
  return p;
}

mpz_class comoMpz(Natural128 v, bool negativo) {
  // Builds the number from its two 64-bit halves, high half first; this needs an unsigned long of
  // 64 bits.
  mpz_class r(static_cast<unsigned long>(v >> 64));
  r <<= 64;
  r += static_cast<unsigned long>(static_cast<std::uint64_t>(v));
  if (negativo) r = -r;
  return r;
}

std::uint64_t absoluto(std::int64_t v) {
  // Negating in unsigned arithmetic keeps the lowest int64 defined: it gives 2^63, which has no
  // int64 counterpart.
  return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

[[noreturn]] void fuera(const char* que) { throw FalloDecimal(ErrorDecimal::fueraDeLimites, que); }

// Whether a quotient goes up one, given how twice its remainder compares with the divisor and
// whether it is odd.
bool subir(bool impar, int comparacion, Redondeo redondeo) {
  if (comparacion > 0) return true;
  if (comparacion < 0) return false;
  // Only an exact tie gets here. 2.5 has the even quotient 2 and stays there under mitadAPar,
  // while 3.5 goes to 4; mitadLejosDeCero raises both. Quotients are magnitudes, with the sign put
  // on afterwards, so negatives round symmetrically.
  return redondeo == Redondeo::mitadLejosDeCero || impar;
}

}  // namespace

// Builds values in their one form and reads their coefficients: the private side of Decimal
// that the operations share.
struct Armado {
  static bool esGrande(const Decimal& d) { return d.grande_ != nullptr; }
  // Meaningful only when esGrande is false; a big value leaves this member at 0.
  static std::int64_t chico(const Decimal& d) { return d.chico_; }
  static std::int64_t exponente(const Decimal& d) { return d.exponente_; }

  static mpz_class coeficiente(const Decimal& d) {
    if (d.grande_) return d.grande_->c;
    return mpz_class(static_cast<long>(d.chico_));
  }

  // texto().
  static std::string escribir(const Decimal& d);

  static int digitosDe(const Decimal& d) {
    return d.grande_ ? digitos(d.grande_->c) : digitos(absoluto(d.chico_));
  }

  // c × 10^e with |c| < 10^18 and no trailing zero in c, or c == 0 (then e is ignored).
  static Decimal chicoYa(std::int64_t c, std::int64_t e) {
    Decimal d;
    if (c == 0) return d;
    // Checked while e is still 64 bits wide, before it is narrowed to the int32 member.
    if (e < -Decimal::kExponenteDeCalculo || e > Decimal::kExponenteDeCalculo) fuera("exponente fuera de límites");
    d.chico_ = c;
    d.exponente_ = static_cast<std::int32_t>(e);
    return d;
  }

  // c × 10^e in its one form, for any c.
  static Decimal de64(std::int64_t c, std::int64_t e) {
    // Zero has to leave first: it is divisible by 10 for ever, so the loop below would not end.
    if (c == 0) return Decimal();
    while (c % 10 == 0) {
      c /= 10;
      ++e;
    }
    if (absoluto(c) >= kTopeChico) return deMpz(mpz_class(static_cast<long>(c)), e);
    return chicoYa(c, e);
  }

  static Decimal de128(Natural128 magnitud, bool negativo, std::int64_t e) {
    if (magnitud == 0) return Decimal();
    // Strips zeros with 128-bit divisions only until the number fits in 64 bits, where the cheaper
    // loop below takes over.
    while (magnitud > std::numeric_limits<std::uint64_t>::max() && magnitud % 10 == 0) {
      magnitud /= 10;
      ++e;
    }
    if (magnitud <= std::numeric_limits<std::uint64_t>::max()) {
      auto m = static_cast<std::uint64_t>(magnitud);
      while (m % 10 == 0) {
        m /= 10;
        ++e;
      }
      // Below 10^18 both the cast and the negation fit in an int64. A stripped value from 10^18 up
      // to 2^64 - 1 goes on to deMpz instead.
      if (m < kTopeChico) return chicoYa(negativo ? -static_cast<std::int64_t>(m) : static_cast<std::int64_t>(m), e);
      magnitud = m;
    }
    return deMpz(comoMpz(magnitud, negativo), e);
  }

  static Decimal deMpz(mpz_class c, std::int64_t e) {
    if (c == 0) return Decimal();
    // Trailing zeros go into the exponent, many at a time while there are many.
    for (const auto& [paso, ceros] : {std::pair{100000000UL, 8}, {10000UL, 4}, {100UL, 2}, {10UL, 1}}) {
      // Once the first step is done at most 7 zeros remain, so the steps of 4, 2 and 1 finish the
      // job. The divisibility test is also what makes mpz_divexact_ui valid, as it is defined only
      // for exact division.
      while (mpz_divisible_ui_p(c.get_mpz_t(), paso)) {
        mpz_divexact_ui(c.get_mpz_t(), c.get_mpz_t(), paso);
        e += ceros;
      }
    }
    // The cheap size estimate can be one too high, so it refuses on its own only beyond 10001
    // digits. Up to there digitos gives the exact count, and the short circuit spares building a
    // power of ten for a huge number.
    if (mpz_sizeinbase(c.get_mpz_t(), 10) > static_cast<std::size_t>(Decimal::kDigitosDeCalculo) + 1 ||
        digitos(c) > Decimal::kDigitosDeCalculo)
      fuera("más de 10000 cifras");
    // Both limits are tested after the zeros have moved into the exponent, so trailing zeros count
    // towards the exponent and not towards the digits.
    if (e < -Decimal::kExponenteDeCalculo || e > Decimal::kExponenteDeCalculo) fuera("exponente fuera de límites");
    // A result that shrank below 10^18, by subtraction for instance, must go back to the int64
    // form; otherwise equal values could differ in representation and compare unequal.
    if (mpz_cmpabs_ui(c.get_mpz_t(), kTopeChico) < 0) return chicoYa(c.get_si(), e);
    Decimal d;
    // Copies of a Decimal share this coefficient, which is why it is const.
    d.grande_ = std::make_shared<const Decimal::Grande>(Decimal::Grande{std::move(c)});
    d.exponente_ = static_cast<std::int32_t>(e);
    return d;
  }

  // (numerador ÷ denominador) × 10^exponente, both non-negative and the denominator not zero,
  // the quotient rounded once; negative when `negativo`.
  static Decimal cociente(const mpz_class& numerador, const mpz_class& denominador, bool negativo, std::int64_t exponente,
                          Redondeo redondeo) {
    mpz_class q, r;
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), numerador.get_mpz_t(), denominador.get_mpz_t());
    // Comparing twice the remainder with the divisor finds the half without a fraction. 2345 ÷ 10
    // gives q = 234 and r = 5; 10 equals 10, a tie, so the result is 234 under mitadAPar and 235
    // under mitadLejosDeCero.
    r <<= 1;
    if (subir(mpz_odd_p(q.get_mpz_t()) != 0, cmp(r, denominador), redondeo)) ++q;
    if (negativo) q = -q;
    // Rounding up can create trailing zeros (199 to 200) and a small quotient can be 0; deMpz
    // brings both to the one form.
    return deMpz(std::move(q), exponente);
  }

  static Decimal cociente128(Natural128 numerador, Natural128 denominador, bool negativo, std::int64_t exponente,
                             Redondeo redondeo) {
    Natural128 q, r;
    // Uses a 64-bit division when both sides fit, as it is cheaper than the 128-bit one.
    if (numerador <= std::numeric_limits<std::uint64_t>::max() && denominador <= std::numeric_limits<std::uint64_t>::max()) {
      const auto n = static_cast<std::uint64_t>(numerador), d = static_cast<std::uint64_t>(denominador);
      q = n / d;
      r = n % d;
    } else {
      q = numerador / denominador;
      r = numerador % denominador;
    }
    const Natural128 doble = r * 2;  // r < denominador < 2^127
    const int comparacion = doble > denominador ? 1 : doble < denominador ? -1 : 0;
    if (subir((q & 1) != 0, comparacion, redondeo)) ++q;
    return de128(q, negativo, exponente);
  }
};

Decimal Decimal::desdeEntero64(std::int64_t entero) {
  if (entero == std::numeric_limits<std::int64_t>::min()) return Armado::deMpz(mpz_class(static_cast<long>(entero)), 0);
  return Armado::de64(entero, 0);
}

// Goes through 128 bits because values above the int64 maximum have no signed counterpart.
Decimal Decimal::desdeNatural64(std::uint64_t entero) { return Armado::de128(entero, false, 0); }

namespace {

// Reads a number of either syntax in one pass over the text: the grammar first, then the
// significant digits and the exponent they give, checked against the limits before the
// coefficient is built from at most 100 digits. The reading limits are checked here; what is
// built from the digits is then within those of a result too.
Decimal leerNumero(std::string_view t, bool json) {
  const auto malo = [] { throw FalloDecimal(ErrorDecimal::malFormado, "número mal formado"); };
  const auto cifra = [](char c) { return c >= '0' && c <= '9'; };
  const std::size_t n = t.size();
  std::size_t i = 0;
  const bool negativo = i < n && t[i] == '-';
  if (negativo) ++i;
  const std::size_t iniEntero = i;
  while (i < n && cifra(t[i])) ++i;
  const std::size_t nEntero = i - iniEntero;
  // JSON refuses ".5" and "01" but takes "0" and "0.5"; the plain syntax lets all of these
  // through.
  if (json && (nEntero == 0 || (nEntero > 1 && t[iniEntero] == '0'))) malo();
  std::size_t iniFraccion = i, nFraccion = 0;
  if (i < n && t[i] == '.') {
    iniFraccion = ++i;
    while (i < n && cifra(t[i])) ++i;
    nFraccion = i - iniFraccion;
    if (json && nFraccion == 0) malo();
  }
  // Catches "", "-" and "." in the plain syntax, where either side of the point may be empty but
  // not both.
  if (nEntero + nFraccion == 0) malo();
  // Saturated far beyond the limits, so that no sum below can overflow.
  constexpr std::int64_t kTope = std::int64_t{1} << 50;
  std::int64_t exponente = 0;
  // In the plain syntax an "e" is left unread, so the check that the whole text was consumed
  // refuses it.
  if (json && i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool menos = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) menos = t[i++] == '-';
    const std::size_t iniExponente = i;
    // Goes on reading digits after saturating, so the grammar is still checked to the end. 2^50 ×
    // 10 + 9 is far below 2^63, so the step itself cannot overflow.
    for (; i < n && cifra(t[i]); ++i) exponente = std::min(kTope, exponente * 10 + (t[i] - '0'));
    if (i == iniExponente) malo();
    if (menos) exponente = -exponente;
  }
  if (i != n) malo();

  // The digits as one sequence, the point after the first nEntero of them.
  const auto digito = [&](std::size_t k) { return k < nEntero ? t[iniEntero + k] : t[iniFraccion + k - nEntero]; };
  const std::size_t total = nEntero + nFraccion;
  std::size_t primero = 0;
  while (primero < total && digito(primero) == '0') ++primero;
  // All digits are 0: "-0.00" and "0e99999" both give plain zero, with no sign and no check on the
  // exponent.
  if (primero == total) return Decimal();
  std::size_t ultimo = total - 1;
  while (digito(ultimo) == '0') --ultimo;
  // Counts from the first to the last nonzero digit, so zeros at either end are free while inner
  // ones count.
  if (ultimo - primero + 1 > static_cast<std::size_t>(Decimal::kDigitosMaximos)) fuera("más de 100 cifras");
  // The value is digits[primero..ultimo] × 10^(exponente + nEntero - 1 - ultimo).
  const std::int64_t e = exponente + static_cast<std::int64_t>(nEntero) - 1 - static_cast<std::int64_t>(ultimo);
  // For "12.50" the digits are 1250, nEntero is 2 and ultimo is 2, so e = 0 + 2 - 1 - 2 = -1 and
  // the value is 125 × 10^-1.
  if (e < -Decimal::kExponenteMaximo || e > Decimal::kExponenteMaximo) fuera("exponente fuera de límites");
  // A difference below 18 means at most 18 digits, which fit in an int64. The last digit is known
  // not to be 0, so chicoYa's precondition holds without stripping.
  if (ultimo - primero < 18) {
    std::int64_t c = 0;
    for (std::size_t k = primero; k <= ultimo; ++k) c = c * 10 + (digito(k) - '0');
    return Armado::chicoYa(negativo ? -c : c, e);
  }
  // Room for the digits plus a sign and the terminator.
  char cifras[Decimal::kDigitosMaximos + 2];
  std::size_t m = 0;
  if (negativo) cifras[m++] = '-';
  for (std::size_t k = primero; k <= ultimo; ++k) cifras[m++] = digito(k);
  cifras[m] = '\0';
  return Armado::deMpz(mpz_class(cifras, 10), e);
}

}  // namespace

Decimal Decimal::desdeJSON(std::string_view texto) { return leerNumero(texto, true); }
Decimal Decimal::desdeTexto(std::string_view texto) { return leerNumero(texto, false); }

namespace {

// a + b, or a - b with `restar`.
Decimal sumar(const Decimal& a, const Decimal& b, bool restar) {
  const std::int64_t ea = Armado::exponente(a), eb = Armado::exponente(b);
  // Returning early keeps zero, whose exponent is 0, from forcing a needless alignment of the
  // other operand.
  if (b.signo() == 0) return a;
  if (a.signo() == 0) return restar ? -b : b;
  // Both terms are brought to the lower exponent: 1.5 + 0.25 is 15e-1 + 25e-2, aligned as 150 + 25
  // = 175 with exponent -2. Aligning upwards would lose digits.
  const std::int64_t minimo = std::min(ea, eb);
  if (!Armado::esGrande(a) && !Armado::esGrande(b) && ea - minimo <= 18 && eb - minimo <= 18) {
    // |coefficient| < 10^18, times at most 10^18: each term below 10^36.
    const Entero128 x = Entero128{Armado::chico(a)} * static_cast<Entero128>(kPotencias[static_cast<std::size_t>(ea - minimo)]);
    Entero128 y = Entero128{Armado::chico(b)} * static_cast<Entero128>(kPotencias[static_cast<std::size_t>(eb - minimo)]);
    if (restar) y = -y;
    const Entero128 s = x + y;
    const bool negativo = s < 0;
    return Armado::de128(negativo ? static_cast<Natural128>(-s) : static_cast<Natural128>(s), negativo, minimo);
  }
  mpz_class x = Armado::coeficiente(a), y = Armado::coeficiente(b);
  // Exponents lie within ±10000, so this multiplies by 10^20000 at most; deMpz then checks the
  // size of the sum.
  if (ea > minimo) x *= potencia(ea - minimo);
  if (eb > minimo) y *= potencia(eb - minimo);
  return Armado::deMpz(restar ? mpz_class(x - y) : mpz_class(x + y), minimo);
}

}  // namespace

Decimal operator+(const Decimal& a, const Decimal& b) { return sumar(a, b, false); }
Decimal operator-(const Decimal& a, const Decimal& b) { return sumar(a, b, true); }

Decimal operator*(const Decimal& a, const Decimal& b) {
  if (a.signo() == 0 || b.signo() == 0) return Decimal();
  const std::int64_t e = Armado::exponente(a) + Armado::exponente(b);
  if (!Armado::esGrande(a) && !Armado::esGrande(b)) {
    const std::int64_t x = Armado::chico(a), y = Armado::chico(b);
    // Two coefficients below 10^18 give a product below 10^36, well inside 128 bits. The product
    // can still end in zeros (5 × 2), which de128 strips.
    const Natural128 p = Natural128{absoluto(x)} * absoluto(y);
    return Armado::de128(p, (x < 0) != (y < 0), e);
  }
  return Armado::deMpz(Armado::coeficiente(a) * Armado::coeficiente(b), e);
}

Decimal Decimal::operator-() const {
  Decimal d = *this;
  if (grande_) {
    // A new object is built because the old one may be shared with other copies. Changing the sign
    // alters neither digits nor exponent, so the form stays valid without going through a builder.
    d.grande_ = std::make_shared<const Grande>(Grande{-grande_->c});
  } else {
    d.chico_ = -chico_;  // |chico_| < 10^18: no overflow
  }
  return d;
}

Decimal Decimal::dividir(const Decimal& dividendo, const Decimal& divisor, int escala, Redondeo redondeo) {
  // Tested before the dividend, so 0 ÷ 0 throws as well.
  if (divisor.signo() == 0) throw FalloDecimal(ErrorDecimal::divisionPorCero, "división por cero");
  if (escala < -kExponenteMaximo || escala > kExponenteMaximo) fuera("escala fuera de límites");
  if (dividendo.signo() == 0) return Decimal();
  const bool negativo = (dividendo.signo() < 0) != (divisor.signo() < 0);
  // dividendo / divisor × 10^escala = (ca / cb) × 10^s, with s within ±21000.
  const std::int64_t s = Armado::exponente(dividendo) - Armado::exponente(divisor) + escala;
  if (!Armado::esGrande(dividendo) && !Armado::esGrande(divisor)) {
    const std::uint64_t ca = absoluto(Armado::chico(dividendo)), cb = absoluto(Armado::chico(divisor));
    // Each side stays below 10^37 when scaled.
    if (s >= 0 && s <= 19 && digitos(ca) + s <= 37) {
      // 1 ÷ 3 with escala 2 gives s = 2: 100 ÷ 3 is 33 with remainder 1, twice which is below 3,
      // so the result is 33 × 10^-2.
      return Armado::cociente128(Natural128{ca} * kPotencias[static_cast<std::size_t>(s)], cb, negativo, -escala, redondeo);
    }
    // With a negative s the divisor is scaled instead, which keeps both sides whole and the
    // remainder exact. 12345 ÷ 1 with escala -2 becomes 12345 ÷ 100, giving 123 × 10^2.
    if (s < 0 && -s <= 19 && digitos(cb) - s <= 37) {
      return Armado::cociente128(ca, Natural128{cb} * kPotencias[static_cast<std::size_t>(-s)], negativo, -escala, redondeo);
    }
  }
  mpz_class numerador = abs(Armado::coeficiente(dividendo)), denominador = abs(Armado::coeficiente(divisor));
  if (s > 0) numerador *= potencia(s);
  if (s < 0) denominador *= potencia(-s);
  return Armado::cociente(numerador, denominador, negativo, -escala, redondeo);
}

Decimal Decimal::redondeado(int escala, Redondeo redondeo) const {
  if (escala < -kExponenteMaximo || escala > kExponenteMaximo) fuera("escala fuera de límites");
  // A value whose last digit already sits at or above the rounding place has nothing to drop: 1.5
  // with escala 2 comes back unchanged.
  if (signo() == 0 || exponente_ >= -escala) return *this;
  // The last `quitar` digits go.
  const std::int64_t quitar = -static_cast<std::int64_t>(escala) - exponente_;
  const bool negativo = signo() < 0;
  if (!grande_) {
    if (quitar > 18) return Decimal();  // |coefficient| < 10^18, under half of 10^19
    // 2.345 is 2345 × 10^-3, so escala 2 drops one digit and divides by 10. Dropping 18 digits can
    // still round up to 1, so that case is computed.
    const std::uint64_t p = kPotencias[static_cast<std::size_t>(quitar)];
    return Armado::cociente128(absoluto(chico_), p, negativo, -escala, redondeo);
  }
  // Returns before building a large power of ten. When `quitar` equals the digit count the value
  // may reach half a unit, so that case goes on to the division.
  if (quitar > digitos(grande_->c)) return Decimal();  // below a tenth of the unit
  return Armado::cociente(abs(grande_->c), potencia(quitar), negativo, -escala, redondeo);
}

int Decimal::signo() const noexcept {
  // A big coefficient has at least 19 digits and so is not zero, which leaves two outcomes.
  if (grande_) return sgn(grande_->c) < 0 ? -1 : 1;
  return chico_ < 0 ? -1 : chico_ > 0 ? 1 : 0;
}

bool operator==(const Decimal& a, const Decimal& b) noexcept {
  // Values with different exponents or representations cannot be equal, because each value has
  // exactly one form.
  if (a.exponente_ != b.exponente_ || (a.grande_ == nullptr) != (b.grande_ == nullptr)) return false;
  if (!a.grande_) return a.chico_ == b.chico_;
  // Copies share the coefficient, so matching pointers settle it without comparing digits.
  return a.grande_ == b.grande_ || cmp(a.grande_->c, b.grande_->c) == 0;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  const int sa = a.signo(), sb = b.signo();
  if (sa != sb || sa == 0) return sa <=> sb;
  // Same sign, neither zero: compare magnitudes, then turn the order for negatives.
  const auto conSigno = [&](std::strong_ordering magnitud) { return sa > 0 ? magnitud : 0 <=> magnitud; };
  const std::int64_t ea = Armado::exponente(a), eb = Armado::exponente(b);
  // The position of the leading digit decides unless it is the same.
  const std::int64_t pa = Armado::digitosDe(a) + ea, pb = Armado::digitosDe(b) + eb;
  // 1e5 has its leading digit at 1 + 5 = 6 and 99 at 2 + 0 = 2, so 1e5 is larger without any
  // scaling. This also spares aligning numbers with very distant exponents.
  if (pa != pb) return conSigno(pa <=> pb);
  // Then the exponents differ by fewer digits than either coefficient has: align them.
  const std::int64_t minimo = std::min(ea, eb);
  if (!Armado::esGrande(a) && !Armado::esGrande(b) && ea - minimo <= 18 && eb - minimo <= 18) {
    const Natural128 x = Natural128{absoluto(Armado::chico(a))} * kPotencias[static_cast<std::size_t>(ea - minimo)];
    const Natural128 y = Natural128{absoluto(Armado::chico(b))} * kPotencias[static_cast<std::size_t>(eb - minimo)];
    return conSigno(x <=> y);
  }
  // Reached when either coefficient is big; coeficiente widens a small one so that mixed pairs
  // compare too.
  mpz_class x = abs(Armado::coeficiente(a)), y = abs(Armado::coeficiente(b));
  if (ea > minimo) x *= potencia(ea - minimo);
  if (eb > minimo) y *= potencia(eb - minimo);
  return conSigno(cmp(x, y) <=> 0);
}

std::string Armado::escribir(const Decimal& d) {
  if (d.signo() == 0) return "0";
  std::string cifras;
  if (d.grande_) {
    // mpz_get_str needs two bytes beyond the digit estimate, for a sign and the terminator. The
    // estimate may be one too high, so the string is cut to its real length afterwards.
    cifras.resize(mpz_sizeinbase(d.grande_->c.get_mpz_t(), 10) + 2);
    mpz_get_str(cifras.data(), 10, d.grande_->c.get_mpz_t());
    cifras.resize(std::char_traits<char>::length(cifras.c_str()));
    // The sign is dropped so that k counts digits only; it is written back from signo().
    if (cifras.front() == '-') cifras.erase(0, 1);
  } else {
    char b[24];
    cifras.assign(b, std::to_chars(b, b + sizeof b, absoluto(d.chico_)).ptr);
  }
  const std::size_t k = cifras.size();
  const std::int64_t e = d.exponente_;
  const std::int64_t antes = static_cast<std::int64_t>(k) + e;  // digits before the point
  std::string s;
  s.reserve(k + 32);
  if (d.signo() < 0) s += '-';
  // 12345 × 10^2 prints as 1234500, whereas 1 × 10^30 would have 31 digits and 30 added zeros, so
  // it takes the exponent form.
  if (e >= 0 && (antes <= 21 || e <= 5)) {
    s += cifras;
    s.append(static_cast<std::size_t>(e), '0');
  } else if (e < 0 && antes > 0) {
    // 12345 × 10^-2 has antes = 3 and splits into 123 and 45.
    s.append(cifras, 0, static_cast<std::size_t>(antes));
    s += '.';
    s.append(cifras, static_cast<std::size_t>(antes));
  } else if (e < 0 && antes > -6) {
    // 123 × 10^-6 has antes = -3, so three zeros follow the point: 0.000123. At antes = -6, as in
    // 1 × 10^-7, the exponent form takes over.
    s += "0.";
    s.append(static_cast<std::size_t>(-antes), '0');
    s += cifras;
  } else {
    s += cifras[0];
    if (k > 1) {
      s += '.';
      s.append(cifras, 1);
    }
    s += 'e';
    char b[24];
    // With one digit before the point the exponent is antes - 1: 15 × 10^-8 has antes = -6 and
    // prints as 1.5e-7.
    s.append(b, std::to_chars(b, b + sizeof b, antes - 1).ptr);
  }
  return s;
}

std::string Decimal::texto() const { return Armado::escribir(*this); }

double Decimal::aDouble() const noexcept {
  if (signo() == 0) return 0.0;
  const std::string t = Armado::escribir(*this);
  double v = 0;
  // from_chars ignores the locale and rounds to the nearest double. Out of range it leaves v
  // untouched and does not tell overflow from underflow.
  if (std::from_chars(t.data(), t.data() + t.size(), v).ec == std::errc::result_out_of_range) {
    // The leading digit's position says which way the range was left.
    const bool grande = Armado::digitosDe(*this) + exponente_ > 0;
    // 1e400 has its leading digit at position 401 and becomes infinity; 1e-400 is at -399 and
    // becomes 0. The sign is applied afterwards, so a tiny negative gives -0.
    v = grande ? std::numeric_limits<double>::infinity() : 0.0;
    if (signo() < 0) v = -v;
  }
  return v;
}

std::size_t Decimal::hash() const noexcept {
  // Hashing the members is enough for equal values to hash alike, because each value has one form.
  std::size_t h = std::hash<std::int32_t>{}(exponente_);
  const auto mezclar = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  if (!grande_) {
    mezclar(std::hash<std::int64_t>{}(chico_));
  } else {
    const mpz_srcptr c = grande_->c.get_mpz_t();
    // The limbs hold only the magnitude, so the sign is mixed in separately, as 0 or 2.
    mezclar(static_cast<std::size_t>(mpz_sgn(c) + 1));
    const std::size_t limbs = mpz_size(c);
    // GMP keeps no leading zero limbs, so equal coefficients mix in the same number of limbs, in
    // the same order.
    for (std::size_t i = 0; i < limbs; ++i) mezclar(static_cast<std::size_t>(mpz_getlimbn(c, static_cast<mp_size_t>(i))));
  }
  return h;
}

std::ostream& operator<<(std::ostream& salida, const Decimal& valor) { return salida << valor.texto(); }

}  // namespace plataforma::decimal
