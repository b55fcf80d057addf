/*
 * Writes numbers through an ICU formatter that the constructor configures once and copies share.
 * Both escribir overloads format with it, one from a double and the other from decimal digits, and
 * pass the result to utf8. Options out of range throw, while ICU failures end the program.
 */
#include "Plataforma/texto/FormatoDeNumero.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include "Plataforma/texto/IcuInterno.h"

namespace plataforma::texto {

struct FormatoDeNumero::Icu {
  icu::number::LocalizedNumberFormatter formato;
};

namespace {

std::string utf8(const icu::number::FormattedNumber& escrito, UErrorCode& error) {
  const icu::UnicodeString u = escrito.toString(error);
  if (U_FAILURE(error)) interno::roto("number formatter", error);
  std::string texto;
  u.toUTF8String(texto);
  return texto;
}

}  // namespace

FormatoDeNumero::FormatoDeNumero(std::string_view locale, const OpcionesDeNumero& o) {
  // With the minimum at least 0 and no greater than the maximum, the maximum cannot be negative
  // either, so three tests bound both values.
  if (o.minimoDeDecimales < 0 || o.maximoDeDecimales > 100 || o.minimoDeDecimales > o.maximoDeDecimales)
    throw base::Fallo(ErrorFormatoDeNumero::decimalesNoValidos, "decimales fuera de 0 a 100");
  using namespace icu::number;
  const icu::Locale l(std::string(locale).c_str());
  // The builder chain takes no error code; a bad setting would show up in `error` when a number is
  // formatted.
  icu_ = std::make_shared<const Icu>(Icu{
      NumberFormatter::withLocale(l)
          .precision(Precision::minMaxFraction(o.minimoDeDecimales, o.maximoDeDecimales))
          .roundingMode(o.redondeo == decimal::Redondeo::mitadAPar ? UNUM_ROUND_HALFEVEN : UNUM_ROUND_HALFUP)
          .grouping(o.agrupar ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF)});
}

std::string FormatoDeNumero::escribir(double valor) const {
  UErrorCode error = U_ZERO_ERROR;
  const icu::number::FormattedNumber escrito = icu_->formato.formatDouble(valor, error);
  if (U_FAILURE(error)) interno::roto("number formatter", error);
  return utf8(escrito, error);
}

std::string FormatoDeNumero::escribir(const decimal::Decimal& valor) const {
  const std::string cifras = valor.texto();
  UErrorCode error = U_ZERO_ERROR;
  // ICU parses the digits as text, so none is lost to binary rounding.
  const icu::number::FormattedNumber escrito =
      icu_->formato.formatDecimal(icu::StringPiece(cifras.data(), static_cast<int32_t>(cifras.size())), error);
  if (U_FAILURE(error)) interno::roto("number formatter", error);
  return utf8(escrito, error);
}

}  // namespace plataforma::texto
