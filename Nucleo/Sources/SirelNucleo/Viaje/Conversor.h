// Currency arithmetic over one day's euro rates: an amount from one currency to another,
// rounded to the minor units of the target. Exact decimals throughout, one rounding, halves
// away from zero. Stateless; every function may run on any thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/decimal/Decimal.h"
#include "SirelNucleo/Viaje/CambiosDelDia.h"

namespace sirel {

struct Conversor {
  // The currencies whose minor unit is not the cent, by upper-case code: 3 decimals for BHD,
  // IQD, JOD, KWD, LYD, OMR, TND; 0 for BIF, CLP, DJF, GNF, ISK, JPY, KMF, KRW, PYG, RWF, UGX,
  // UYI, VND, VUV, XAF, XOF, XPF. Built once.
  static const std::map<std::string, int, std::less<>>& decimalesRaros();

  // The minor-unit decimals of `codigo`, in any case: its entry above, else 2.
  static int decimales(std::string_view codigo);

  // `cantidad`, in currency `de`, in currency `a` (codes in any case; "EUR" has the rate 1,
  // any other code its entry in `con.porEuro`): cantidad × rate(a) ÷ rate(de), the product
  // exact and the quotient rounded once to decimales(a) places, halves away from zero, also
  // when `de` and `a` are one currency. Nothing when either code has no rate, or a rate of
  // zero or less. Amounts and rates within what a Decimal reads always give a result (which
  // may hold more digits than a text may); only values computed far beyond that can make it
  // throw Fallo<ErrorDecimal>(fueraDeLimites).
  static std::optional<plataforma::decimal::Decimal> convertir(const plataforma::decimal::Decimal& cantidad,
                                                               std::string_view de, std::string_view a,
                                                               const CambiosDelDia& con);

  // `valor` to `decimales` places, halves away from zero (2.345 gives 2.35, -2.345 gives
  // -2.35). Throws Fallo<ErrorDecimal>(fueraDeLimites) for places beyond ±1000.
  static plataforma::decimal::Decimal redondear(const plataforma::decimal::Decimal& valor, int decimales);
};

}  // namespace sirel
