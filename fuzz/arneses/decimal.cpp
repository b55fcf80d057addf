// Exact decimals: a text that reads gives digits that read back as the same value, and the
// arithmetic between two values read agrees with itself and never fails. Reading is bounded by
// the limits of a text, so a long or huge-exponent input costs one pass over it; results, by the
// wider limits of a result.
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

// The digits of a value read, or of a result, read back as the same value; a result's may
// instead be refused as beyond what a text may hold.
void vuelta(const Decimal& x, bool leido = false) {
  const std::string t = x.texto();
  debe(t.size() <= (leido ? 108u : Decimal::kDigitosDeCalculo + 32u), "digits longer than the limits allow");
  try {
    const Decimal otra = Decimal::desdeJSON(t);
    debe(otra == x && otra.hash() == x.hash() && otra.texto() == t, "digits that read back as another value");
  } catch (const dec::FalloDecimal& f) {
    debe(!leido && f.caso() == dec::ErrorDecimal::fueraDeLimites, "the digits of a value do not read back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view texto = fuzz::comoTexto(datos, largo);
  const std::size_t salto = texto.find('\n');
  const std::optional<Decimal> a = leer(texto.substr(0, salto));
  if (!a) return 0;
  vuelta(*a, true);
  (void)a->aDouble();
  vuelta(-*a, true);
  debe(-*a + *a == Decimal(), "x + -x is not zero");
  // A scale from the input's length, both signs.
  const int escala = static_cast<int>(largo % 41) - 20;
  for (const Redondeo r : {Redondeo::mitadLejosDeCero, Redondeo::mitadAPar}) {
    // Operations on values read throw, and so crash, only if they leave a result's limits.
    const Decimal redondeado = a->redondeado(escala, r);
    vuelta(redondeado);
    debe(redondeado.redondeado(escala, r) == redondeado, "rounding again moves the value");
    // What rounding moves is at most half a unit of the last place kept.
    const Decimal mitad = Decimal::desdeJSON("5e" + std::to_string(-escala - 1));
    const Decimal diferencia = *a - redondeado;
    debe(diferencia <= mitad && -diferencia <= mitad, "rounding moved the value more than half a unit");
  }
  if (salto == std::string_view::npos) return 0;
  const std::optional<Decimal> b = leer(texto.substr(salto + 1));
  if (!b) return 0;
  vuelta(*b, true);
  debe((*a == *b) == ((*a <=> *b) == 0), "equality and order disagree");
  if (*a == *b) debe(a->hash() == b->hash(), "equal values with other hashes");
  const Decimal resta = *a - *b;
  debe(resta.signo() == ((*a <=> *b) < 0 ? -1 : (*a <=> *b) > 0 ? 1 : 0), "the order is not the sign of the difference");
  debe(resta + *b == *a, "(a - b) + b is not a");
  const Decimal producto = *a * *b;
  vuelta(producto);
  if (b->signo() != 0) {
    for (const Redondeo r : {Redondeo::mitadLejosDeCero, Redondeo::mitadAPar}) {
      // a has an exponent of at least -1000, so the quotient at scale 1000 is exact.
      debe(Decimal::dividir(producto, *b, Decimal::kExponenteMaximo, r) == *a, "(a × b) ÷ b is not a");
      vuelta(Decimal::dividir(*a, *b, escala, r));
      // A conversion's shape: a product of two values read over a third, rounded once.
      vuelta(Decimal::dividir(*a * *a, *b, 3, r));
    }
  }
  return 0;
}
