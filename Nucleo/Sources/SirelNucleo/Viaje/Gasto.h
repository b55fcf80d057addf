// One expense of the travel notebook. A plain value; identified by `id`, equal and hashed over
// every field. The amount is an exact decimal, never a double.
//
// JSON: "id", "concepto", "cantidad" (a JSON number, read from its own digits), "moneda" and
// "fecha" (seconds since 2001-01-01) required, "foto" written only when present. A missing key,
// a value that does not read as its type, or an amount the notebook does not take
// (cantidadAdmitida) fails with Fallo<ErrorJSON>, and with it the notebook. `moneda` is read
// as stored, in whatever case.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/decimal/Decimal.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Viaje/CambiosDelDia.h"

namespace sirel {

struct Gasto {
  plataforma::base::Uuid id;
  std::string concepto;
  plataforma::decimal::Decimal cantidad;  // in units of `moneda`
  std::string moneda;                     // ISO 4217 code
  plataforma::tiempo::Fecha fecha;
  std::optional<plataforma::base::Uuid> foto;  // a receipt photo kept outside the notebook

  Gasto() = default;
  // Every field as given but `moneda`, stored upper-cased by the Unicode rules without a locale
  // ("usd" gives "USD"). Only this constructor upper-cases: assigning `moneda` or reading JSON
  // keeps the text as it comes.
  Gasto(plataforma::base::Uuid id_, std::string concepto_, plataforma::decimal::Decimal cantidad_,
        std::string_view moneda_, plataforma::tiempo::Fecha fecha_, std::optional<plataforma::base::Uuid> foto_);

  // The amount in euros with the day's rates `con` (the expense's date plays no part):
  //  - `moneda` exactly "EUR": `cantidad` itself, unrounded, with or without rates;
  //  - otherwise, without rates: nothing;
  //  - otherwise `cantidad` ÷ the rate of `moneda` upper-cased (1 for "eur" in another case,
  //    else its entry in `con.porEuro`), rounded once to cents, halves away from zero, as
  //    Conversor::convertir to "EUR" gives it.
  // Nothing also for a code without a rate or with a rate of zero or less, and for an amount,
  // or a result, that cantidadAdmitida refuses: a total of such results never leaves the
  // decimal's limits. Never throws.
  std::optional<plataforma::decimal::Decimal> enEuros(const std::optional<CambiosDelDia>& con) const;

  friend bool operator==(const Gasto&, const Gasto&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("gasto", campo("id", &Gasto::id), campo("concepto", &Gasto::concepto),
                                      campo("cantidad", &Gasto::cantidad), campo("moneda", &Gasto::moneda),
                                      campo("fecha", &Gasto::fecha), campo("foto", &Gasto::foto));
  }
};

// An amount under 10^38 in magnitude with at most 38 places after the point: what the
// notebook's arithmetic (an amount times a rate, divided by another) carries within the
// decimal's limits. Whoever stores an expense checks it, since a notebook holding another
// amount does not read back.
bool cantidadAdmitida(const plataforma::decimal::Decimal& cantidad);

// Throws FalloJSON(valorNoValido) for an amount cantidadAdmitida refuses; run on every expense
// read.
void comprobarLeido(const Gasto& gasto);

}  // namespace sirel

template <>
struct std::hash<sirel::Gasto> : plataforma::json::HashPorCampos<sirel::Gasto> {};
