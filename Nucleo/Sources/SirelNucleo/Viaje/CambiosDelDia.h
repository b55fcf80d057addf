// One day's euro exchange rates: the central bank's, maybe completed with codes from a second
// source, with their stored form (the sealed saved copy holds exactly this JSON), their age in
// days and the source line shown with them. Values are plain and may be used from any thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/decimal/Decimal.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

// The codes a day's rates took from the second source, and the date of its table.
struct OtraFuenteDeCambio {
  std::string fecha;                 // "yyyy-MM-dd" of the table whose rates were used
  std::vector<std::string> codigos;  // the codes added, ascending; each a key of the rates

  friend bool operator==(const OtraFuenteDeCambio&, const OtraFuenteDeCambio&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("otraFuente", campo("fecha", &OtraFuenteDeCambio::fecha),
                                      campo("codigos", &OtraFuenteDeCambio::codigos));
  }
};

// Every rate is units of the currency per euro; the euro itself has no entry (its rate is 1).
// Stored as {"fecha": text, "porEuro": {code: number, ...}, "otraFuente": {...}}, rates as JSON
// numbers of their exact digits; "fecha" and "porEuro" are required, "otraFuente" is left out
// when absent. A stored rate of zero or less does not read (Fallo<ErrorJSON>(valorNoValido)):
// the readers admit no other, and a conversion would divide by it.
struct CambiosDelDia {
  std::string fecha;  // the central bank's day, "yyyy-MM-dd" as its document wrote it
  std::map<std::string, plataforma::decimal::Decimal> porEuro;  // upper-case ISO 4217 codes
  std::optional<OtraFuenteDeCambio> otraFuente;  // present only when codes came from the second source

  friend bool operator==(const CambiosDelDia&, const CambiosDelDia&) = default;

  // Whole calendar days in Madrid from `fecha` to the day of `ahora`: 0 for rates of today, 1
  // for yesterday's, negative for a later day. `fecha` is read as the integers between its "-"
  // (empty pieces and pieces that are not integers are skipped): unless exactly three remain,
  // year, month and day, that the calendar can place (out-of-range months and days carry over),
  // the age is 0.
  std::int64_t diasDeAntiguedad(plataforma::tiempo::Fecha ahora) const;

  // The source line, in the current locale: "Cambio del día 05/01/2024 (Banco Central
  // Europeo)", followed, when codes came from the second source, by "; las que no publica el
  // BCE, del 04/01/2024 (currency-api, dominio público)".
  std::string textoDelCambio() const;

  // "yyyy-MM-dd" as "dd/MM/yyyy", pieces as written ("2024-1-5" gives "5/1/2024"); a text that
  // does not split into three pieces at its "-" is returned as it is.
  static std::string legible(std::string_view fecha);

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("cambios", campo("fecha", &CambiosDelDia::fecha),
                                      campo("porEuro", &CambiosDelDia::porEuro),
                                      campo("otraFuente", &CambiosDelDia::otraFuente));
  }
};

// Refuses a stored rate of zero or less.
void comprobarLeido(const CambiosDelDia& cambios);

}  // namespace sirel
