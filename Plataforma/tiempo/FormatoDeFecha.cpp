#include "Plataforma/tiempo/FormatoDeFecha.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace plataforma::tiempo {

std::string conPatron(Fecha fecha, const Zona& zona, std::string_view patron, std::string_view localizacion) {
  const double milisegundos = fecha.unix() * 1000.0;
  if (!std::isfinite(milisegundos)) return {};
  UErrorCode estado = U_ZERO_ERROR;
  const icu::Locale locale(std::string(localizacion).c_str());
  icu::SimpleDateFormat formato(
      icu::UnicodeString::fromUTF8(icu::StringPiece(patron.data(), static_cast<int32_t>(patron.size()))), locale,
      estado);
  if (U_FAILURE(estado)) return {};
  formato.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zona.id())));
  icu::UnicodeString escrito;
  formato.format(milisegundos, escrito);
  std::string texto;
  escrito.toUTF8String(texto);
  return texto;
}

}  // namespace plataforma::tiempo
