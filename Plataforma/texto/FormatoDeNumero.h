// Numbers written for people, as a locale writes them, over ICU's number formatter: the
// fraction digits within a range, halves rounded as asked (ICU's half-to-even unless said
// otherwise), the locale's grouping of thousands on or off. A Decimal is written from its own
// digits, never through a double; a double from its shortest digits, as ICU does.
//
// Threads: a formatter is immutable once built (ICU's formatter is configured in the
// constructor and never changed); every call is const and may run on several threads at once.
// Copies are cheap and share one ICU formatter.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Plataforma/base/Fallo.h"
#include "Plataforma/decimal/Decimal.h"

namespace plataforma::texto {

enum class ErrorFormatoDeNumero {
  decimalesNoValidos,  // fraction digits below 0, above 100, or a minimum above the maximum
};

struct OpcionesDeNumero {
  int minimoDeDecimales = 0;
  int maximoDeDecimales = 0;
  decimal::Redondeo redondeo = decimal::Redondeo::mitadAPar;
  // The locale's grouping ("12.345,5" in es_ES, which leaves four-digit numbers alone:
  // "1234,5"), or none at all.
  bool agrupar = true;
};

class FormatoDeNumero {
 public:
  // For `locale` ("es_ES", "en_US"); a locale ICU has no data for writes as its language, or
  // else the root locale, does. Throws Fallo<ErrorFormatoDeNumero>(decimalesNoValidos); ICU data
  // that fails to load is a broken installation and ends the program.
  FormatoDeNumero(std::string_view locale, const OpcionesDeNumero& opciones);

  // As UTF-8 ("1234,5", "-0,5"). A negative value that rounds to zero keeps its minus sign,
  // as ICU writes it ("-0"); NaN and the infinities come out as the locale's symbols for them.
  std::string escribir(double valor) const;
  std::string escribir(const decimal::Decimal& valor) const;

 private:
  struct Icu;
  std::shared_ptr<const Icu> icu_;
};

}  // namespace plataforma::texto
