// Exact decimals: a text that reads gives digits that read back as the same value, and the
// arithmetic between two values read agrees with itself. Reading and every operation are
// bounded by the limits, so a long or huge-exponent input costs one pass over its text.
//
// The input is one or two numbers, split at the first line break; each is read as a JSON
// number, or else as a plain decimal text.
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/decimal/Decimal.h"
#include "soporte/Comun.h"

namespace dec = plataforma::decimal;
using dec::Decimal;
using dec::Redondeo;
using fuzz::debe;

namespace {

std::optional<Decimal> leer(std::string_view texto) {
  for (const bool json : {true, false}) {
    try {
      return json ? Decimal::desdeJSON(texto) : Decimal::desdeTexto(texto);
    } catch (const dec::FalloDecimal& f) {
      debe(f.caso() == dec::ErrorDecimal::malFormado || f.caso() == dec::ErrorDecimal::fueraDeLimites,
           "a reading failed with another case");
    }
  }
  return std::nullopt;
}

void vuelta(const Decimal& x) {
  const std::string t = x.texto();
  debe(t.size() <= 108, "digits longer than the limits allow");
  const Decimal otra = Decimal::desdeJSON(t);  // throws, and so crashes, if it does not read
  debe(otra == x && otra.hash() == x.hash() && otra.texto() == t, "digits that read back as another value");
}

// Runs `f`; a failure is only ever the limits'.
template <typename F>
auto dentro(F&& f) -> std::optional<decltype(f())> {
  try {
    return f();
  } catch (const dec::FalloDecimal& fallo) {
    debe(fallo.caso() == dec::ErrorDecimal::fueraDeLimites, "an operation failed with another case");
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view texto = fuzz::comoTexto(datos, largo);
  const std::size_t salto = texto.find('\n');
  const std::optional<Decimal> a = leer(texto.substr(0, salto));
  if (!a) return 0;
  vuelta(*a);
  (void)a->aDouble();
  vuelta(-*a);
  debe(-*a + *a == Decimal(), "x + -x is not zero");
  // A scale from the input's length, both signs.
  const int escala = static_cast<int>(largo % 41) - 20;
  for (const Redondeo r : {Redondeo::mitadLejosDeCero, Redondeo::mitadAPar}) {
    if (const auto redondeado = dentro([&] { return a->redondeado(escala, r); })) {
      vuelta(*redondeado);
      debe(redondeado->redondeado(escala, r) == *redondeado, "rounding again moves the value");
      // What rounding moves is at most half a unit of the last place kept.
      const Decimal mitad = Decimal::desdeJSON("5e" + std::to_string(-escala - 1));
      if (const auto diferencia = dentro([&] { return *a - *redondeado; }))
        debe(*diferencia <= mitad && -*diferencia <= mitad, "rounding moved the value more than half a unit");
    }
  }
  if (salto == std::string_view::npos) return 0;
  const std::optional<Decimal> b = leer(texto.substr(salto + 1));
  if (!b) return 0;
  vuelta(*b);
  debe((*a == *b) == ((*a <=> *b) == 0), "equality and order disagree");
  if (*a == *b) debe(a->hash() == b->hash(), "equal values with other hashes");
  if (const auto resta = dentro([&] { return *a - *b; })) {
    debe(resta->signo() == ((*a <=> *b) < 0 ? -1 : (*a <=> *b) > 0 ? 1 : 0), "the order is not the sign of the difference");
    if (const auto suma = dentro([&] { return *resta + *b; })) debe(*suma == *a, "(a - b) + b is not a");
  }
  if (const auto producto = dentro([&] { return *a * *b; }); producto && b->signo() != 0) {
    vuelta(*producto);
    // a has an exponent of at least -1000, so the quotient at scale 1000 is exact.
    for (const Redondeo r : {Redondeo::mitadLejosDeCero, Redondeo::mitadAPar})
      debe(Decimal::dividir(*producto, *b, Decimal::kExponenteMaximo, r) == *a, "(a × b) ÷ b is not a");
  }
  if (b->signo() != 0) {
    for (const Redondeo r : {Redondeo::mitadLejosDeCero, Redondeo::mitadAPar}) {
      if (const auto q = dentro([&] { return Decimal::dividir(*a, *b, escala, r); })) vuelta(*q);
    }
  }
  return 0;
}
