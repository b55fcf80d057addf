// Numbers read strictly by the JSON conventions: an integer type takes a number only when it
// holds exactly that value (an integral double within range included), and never through a
// conversion that is undefined.
#include <cmath>
#include <cstdint>
#include <limits>

#include "Plataforma/json/Json.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
using fuzz::debe;

namespace {

// Whether `j`, a number, is exactly `v`.
template <typename T>
bool esExactamente(const json::Json& j, T v) {
  if (j.is_number_unsigned()) return v >= 0 && static_cast<std::uint64_t>(v) == j.get<std::uint64_t>();
  if (j.is_number_integer()) {
    if constexpr (std::is_unsigned_v<T>)
      return j.get<std::int64_t>() >= 0 && static_cast<std::uint64_t>(j.get<std::int64_t>()) == v;
    else
      return static_cast<std::int64_t>(v) == j.get<std::int64_t>();
  }
  return static_cast<long double>(v) == static_cast<long double>(j.get<double>());
}

// Whether `j` holds an integer that T can hold, worked out in long double, where every value of
// every integer type and every double is exact.
template <typename T>
bool cabe(const json::Json& j) {
  long double v;
  if (j.is_number_unsigned()) v = static_cast<long double>(j.get<std::uint64_t>());
  else if (j.is_number_integer()) v = static_cast<long double>(j.get<std::int64_t>());
  else if (j.is_number_float()) v = static_cast<long double>(j.get<double>());
  else return false;
  return std::isfinite(v) && std::trunc(v) == v && v >= static_cast<long double>(std::numeric_limits<T>::min()) &&
         v <= static_cast<long double>(std::numeric_limits<T>::max());
}

template <typename T>
void probar(const json::Json& j) {
  try {
    const T v = json::comoValor<T>(j, "n");
    debe(cabe<T>(j) && esExactamente(j, v), "an integer read as another value");
  } catch (const json::FalloJSON&) {
    debe(!cabe<T>(j), "an integer within range refused");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  json::Json j;
  try {
    j = json::analizar(fuzz::comoTexto(datos, largo));
  } catch (const json::FalloJSON&) {
    return 0;
  }
  probar<std::int8_t>(j);
  probar<std::uint8_t>(j);
  probar<std::int16_t>(j);
  probar<std::uint16_t>(j);
  probar<std::int32_t>(j);
  probar<std::uint32_t>(j);
  probar<std::int64_t>(j);
  probar<std::uint64_t>(j);
  try {
    const double d = json::comoValor<double>(j, "n");
    debe(j.is_number(), "a number read from something else");
    (void)d;
  } catch (const json::FalloJSON&) {
    debe(!j.is_number(), "a number refused as a double");
  }
  // Also as an element of a lenient list and as an optional member.
  const auto lista = json::listaIndulgente<std::int64_t>(json::Json::array({j, j}));
  debe(lista.empty() == !cabe<std::int64_t>(j), "a lenient list keeps what it should drop, or drops what it should keep");
  try {
    const auto n = json::opcional<std::uint32_t>(json::Json{{"n", j}}, "n");
    debe(n.has_value() == (!j.is_null() && cabe<std::uint32_t>(j)), "an optional member read otherwise");
  } catch (const json::FalloJSON&) {
    debe(!cabe<std::uint32_t>(j), "an optional member within range refused");
  }
  return 0;
}
