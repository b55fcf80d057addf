#include "Plataforma/tiempo/Calendario.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Plataforma/texto/Unicode.h"

namespace plataforma::tiempo {

struct Zona::Datos {
  std::unique_ptr<const icu::TimeZone> zona;
};

namespace {

// ICU refuses instants beyond about 5.8 million years either side of 1970.
constexpr double kMilisegundosMaximos = 1.8e17;

[[noreturn]] void roto(const char* que, UErrorCode error) {
  std::fprintf(stderr, "ICU: %s: %s\n", que, u_errorName(error));
  std::abort();
}

// ICU calendars change as they compute, so each thread keeps its own, together with the zone
// it was last given (held, so that its address cannot come back as another zone's).
struct CalendarioDelHilo {
  std::unique_ptr<icu::Calendar> calendario;
  std::shared_ptr<const void> zonaPuesta;

  CalendarioDelHilo() {
    UErrorCode error = U_ZERO_ERROR;
    calendario = std::make_unique<icu::GregorianCalendar>(icu::Locale("es", "ES"), error);
    if (U_FAILURE(error)) roto("Gregorian calendar", error);
    calendario->setFirstDayOfWeek(UCAL_MONDAY);
    calendario->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
    calendario->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
  }
};

template <typename Datos>
icu::Calendar& calendarioEn(const std::shared_ptr<const Datos>& zona) {
  thread_local CalendarioDelHilo hilo;
  if (hilo.zonaPuesta != zona) {
    hilo.calendario->setTimeZone(*zona->zona);
    hilo.zonaPuesta = zona;
  }
  return *hilo.calendario;
}

}  // namespace

Zona::Zona(std::string id, std::shared_ptr<const Datos> datos) : id_(std::move(id)), datos_(std::move(datos)) {}

std::optional<Zona> Zona::conId(std::string_view id) {
  if (id.empty() || !texto::esUtf8(id)) return std::nullopt;
  std::unique_ptr<icu::TimeZone> zona(icu::TimeZone::createTimeZone(
      icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), static_cast<int32_t>(id.size())))));
  // ICU gives its unknown zone, "Etc/Unknown", for an identifier it does not know.
  icu::UnicodeString dado;
  icu::UnicodeString desconocido;
  if (!zona || zona->getID(dado) == icu::TimeZone::getUnknown().getID(desconocido)) return std::nullopt;
  auto datos = std::make_shared<Datos>();
  datos->zona = std::move(zona);
  return Zona(std::string(id), std::move(datos));
}

Zona Zona::utc() {
  static const Zona utc = [] {
    std::optional<Zona> zona = conId("UTC");
    if (!zona) roto("time zone UTC", U_MISSING_RESOURCE_ERROR);
    return *zona;
  }();
  return utc;
}

std::optional<ComponentesDeFecha> Calendario::componentes(Fecha fecha) const {
  const double milisegundos = fecha.unix() * 1000.0;
  if (!std::isfinite(milisegundos) || std::fabs(milisegundos) > kMilisegundosMaximos) return std::nullopt;
  icu::Calendar& calendario = calendarioEn(zona_.datos_);
  UErrorCode error = U_ZERO_ERROR;
  calendario.setTime(std::floor(milisegundos), error);
  ComponentesDeFecha c;
  c.anio = calendario.get(UCAL_YEAR, error);
  c.mes = calendario.get(UCAL_MONTH, error) + 1;
  c.dia = calendario.get(UCAL_DATE, error);
  c.hora = calendario.get(UCAL_HOUR_OF_DAY, error);
  c.minuto = calendario.get(UCAL_MINUTE, error);
  c.segundo = calendario.get(UCAL_SECOND, error);
  if (U_FAILURE(error)) return std::nullopt;
  return c;
}

std::optional<Fecha> Calendario::fecha(const ComponentesDeFecha& c) const {
  icu::Calendar& calendario = calendarioEn(zona_.datos_);
  calendario.clear();
  calendario.set(c.anio, c.mes - 1, c.dia, c.hora, c.minuto, c.segundo);
  UErrorCode error = U_ZERO_ERROR;
  const UDate milisegundos = calendario.getTime(error);
  if (U_FAILURE(error) || !std::isfinite(milisegundos)) return std::nullopt;
  return Fecha::desdeUnix(milisegundos / 1000.0);
}

}  // namespace plataforma::tiempo