#include "Plataforma/tiempo/Calendario.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>

#include "Plataforma/texto/Unicode.h"
#include "Plataforma/tiempo/ZonaIcu.h"

namespace plataforma::tiempo {

struct Zona::Datos {
  std::unique_ptr<const icu::TimeZone> zona;
};

const icu::TimeZone& interno::ZonaIcu::de(const Zona& zona) { return *zona.datos_->zona; }

namespace {

// ICU refuses instants beyond about 5.8 million years either side of 1970.
constexpr double kMilisegundosMaximos = 1.8e17;

[[noreturn]] void roto(const char* que, UErrorCode error) {
  std::fprintf(stderr, "ICU: %s: %s\n", que, u_errorName(error));
  std::abort();
}

// ICU counts days in 32-bit integers: years beyond this many either side of year 0 overflow its
// arithmetic (and lie beyond the instants it places anyway), and so would day counts above
// kDiasMaximos carried from a day of the month.
constexpr std::int64_t kAnioMaximo = 5'800'000;
constexpr std::int64_t kDiasMaximos = 10'000'000;

bool anioAlAlcance(std::int64_t anio) { return anio >= -kAnioMaximo && anio <= kAnioMaximo; }

// A day the calendar's 32-bit arithmetic reaches: the year, and the year a month out of range
// carries into, within kAnioMaximo, and a day of the month within kDiasMaximos.
bool diaAlAlcance(std::int64_t anio, std::int64_t mes, std::int64_t dia) {
  const std::int64_t mesDesdeCero = mes - 1;
  const std::int64_t anioFinal = anio + (mesDesdeCero >= 0 ? mesDesdeCero / 12 : (mesDesdeCero - 11) / 12);
  return anioAlAlcance(anio) && anioAlAlcance(anioFinal) && dia >= -kDiasMaximos && dia <= kDiasMaximos;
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
  // Zones already built, by the identifier they were asked by. ICU knows a few hundred
  // identifiers; the bound only matters for callers that spell them in many ways.
  static std::mutex cerrojo;
  static std::map<std::string, std::shared_ptr<const Datos>, std::less<>> hechas;
  constexpr std::size_t kMaximo = 2048;
  {
    std::lock_guard<std::mutex> bloqueo(cerrojo);
    if (auto h = hechas.find(id); h != hechas.end()) return Zona(std::string(id), h->second);
  }
  std::unique_ptr<icu::TimeZone> zona(icu::TimeZone::createTimeZone(
      icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), static_cast<int32_t>(id.size())))));
  // ICU gives its unknown zone, "Etc/Unknown", for an identifier it does not know.
  icu::UnicodeString dado;
  icu::UnicodeString desconocido;
  if (!zona || zona->getID(dado) == icu::TimeZone::getUnknown().getID(desconocido)) return std::nullopt;
  auto datos = std::make_shared<Datos>();
  datos->zona = std::move(zona);
  std::lock_guard<std::mutex> bloqueo(cerrojo);
  if (hechas.size() < kMaximo) hechas.emplace(std::string(id), datos);
  return Zona(std::string(id), std::move(datos));
}

std::optional<int> Zona::desfaseEn(Fecha fecha) const {
  const double milisegundos = fecha.unix() * 1000.0;
  if (!std::isfinite(milisegundos) || std::fabs(milisegundos) > kMilisegundosMaximos) return std::nullopt;
  int32_t fijo = 0, verano = 0;
  UErrorCode error = U_ZERO_ERROR;
  datos_->zona->getOffset(milisegundos, false, fijo, verano, error);
  if (U_FAILURE(error)) return std::nullopt;
  return static_cast<int>((static_cast<std::int64_t>(fijo) + verano) / 1000);
}

namespace {

// The zone a TZ value or a link into the zone files names: an identifier, the same after ":",
// or a path whose part after "zoneinfo/" (and "posix/" or "right/") is one.
std::optional<Zona> zonaNombrada(std::string_view nombre) {
  if (!nombre.empty() && nombre.front() == ':') nombre.remove_prefix(1);
  if (nombre.empty()) return std::nullopt;
  if (nombre.front() != '/' && nombre.find("zoneinfo/") == std::string_view::npos) return Zona::conId(nombre);
  const std::size_t z = nombre.rfind("zoneinfo/");
  if (z == std::string_view::npos) return std::nullopt;
  nombre.remove_prefix(z + 9);
  for (std::string_view prefijo : {"posix/", "right/"})
    if (nombre.starts_with(prefijo)) nombre.remove_prefix(prefijo.size());
  return Zona::conId(nombre);
}

// What ICU makes of the host's setting (a copied /etc/localtime, found by its bytes). Its
// detection keeps state of its own, so one thread at a time.
std::optional<Zona> zonaDetectadaPorICU() {
  static std::mutex cerrojo;
  std::lock_guard<std::mutex> bloqueo(cerrojo);
  std::unique_ptr<icu::TimeZone> detectada(icu::TimeZone::detectHostTimeZone());
  if (!detectada) return std::nullopt;
  icu::UnicodeString id;
  std::string utf8;
  detectada->getID(id).toUTF8String(utf8);
  return Zona::conId(utf8);
}

std::optional<Zona> zonaDelSistema() {
  std::error_code error;
  const std::filesystem::path enlace = std::filesystem::read_symlink("/etc/localtime", error);
  if (!error) {
    if (std::optional<Zona> z = zonaNombrada(enlace.string())) return z;
  }
  if (std::ifstream fichero("/etc/timezone"); fichero) {
    std::string linea;
    std::getline(fichero, linea);
    while (!linea.empty() && (linea.back() == ' ' || linea.back() == '\t' || linea.back() == '\r')) linea.pop_back();
    if (std::optional<Zona> z = zonaNombrada(linea)) return z;
  }
  return zonaDetectadaPorICU();
}

}  // namespace

Zona Zona::actual() {
  if (const char* tz = std::getenv("TZ"); tz != nullptr) {
    if (*tz == '\0') return utc();  // as the C library reads an empty TZ
    if (std::optional<Zona> z = zonaNombrada(tz)) return *z;
  }
  if (std::optional<Zona> z = zonaDelSistema()) return *z;
  return utc();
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
  if (!diaAlAlcance(c.anio, c.mes, c.dia)) return std::nullopt;
  icu::Calendar& calendario = calendarioEn(zona_.datos_);
  calendario.clear();
  calendario.set(c.anio, c.mes - 1, c.dia, c.hora, c.minuto, c.segundo);
  UErrorCode error = U_ZERO_ERROR;
  const UDate milisegundos = calendario.getTime(error);
  if (U_FAILURE(error) || !std::isfinite(milisegundos)) return std::nullopt;
  return Fecha::desdeUnix(milisegundos / 1000.0);
}

}  // namespace plataforma::tiempo

// --- Calendar arithmetic ----------------------------------------------------------------------

namespace plataforma::tiempo {
namespace {

// Puts the calendar at `fecha`; false when the calendar cannot place it.
bool situar(icu::Calendar& calendario, Fecha fecha) {
  const double milisegundos = fecha.unix() * 1000.0;
  if (!std::isfinite(milisegundos) || std::fabs(milisegundos) > kMilisegundosMaximos) return false;
  UErrorCode error = U_ZERO_ERROR;
  calendario.setTime(milisegundos, error);
  return U_SUCCESS(error);
}

// The instant the calendar's fields say, when it is one the calendar can place.
std::optional<Fecha> instante(icu::Calendar& calendario) {
  UErrorCode error = U_ZERO_ERROR;
  const UDate milisegundos = calendario.getTime(error);
  if (U_FAILURE(error) || !std::isfinite(milisegundos) || std::fabs(milisegundos) > kMilisegundosMaximos) {
    return std::nullopt;
  }
  return Fecha::desdeUnix(milisegundos / 1000.0);
}

// The calendar day of the instant the calendar is at, as ICU's fields (extended year, month
// from 0, day).
struct DiaDeCalendario {
  int32_t anio = 0;
  int32_t mes = 0;
  int32_t dia = 0;
};

std::optional<DiaDeCalendario> diaActual(icu::Calendar& calendario) {
  UErrorCode error = U_ZERO_ERROR;
  DiaDeCalendario d{calendario.get(UCAL_EXTENDED_YEAR, error), calendario.get(UCAL_MONTH, error),
                    calendario.get(UCAL_DATE, error)};
  if (U_FAILURE(error)) return std::nullopt;
  return d;
}

void ponerDia(icu::Calendar& calendario, const DiaDeCalendario& d) {
  calendario.clear();
  calendario.set(UCAL_EXTENDED_YEAR, d.anio);
  calendario.set(UCAL_MONTH, d.mes);
  calendario.set(UCAL_DATE, d.dia);
}

// Runs `f` with skipped wall-clock times resolved to the next valid instant, then puts the
// thread's calendar back to its usual rule.
template <typename F>
auto conHuecoAlSiguiente(icu::Calendar& calendario, F&& f) {
  calendario.setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
  auto resultado = f();
  calendario.setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
  return resultado;
}

}  // namespace

std::optional<Fecha> Calendario::inicioDelDia(Fecha fecha) const {
  icu::Calendar& calendario = calendarioEn(zona_.datos_);
  if (!situar(calendario, fecha)) return std::nullopt;
  const std::optional<DiaDeCalendario> dia = diaActual(calendario);
  if (!dia) return std::nullopt;
  return conHuecoAlSiguiente(calendario, [&] {
    ponerDia(calendario, *dia);
    return instante(calendario);
  });
}

std::optional<Fecha> Calendario::inicioDelDia(int anio, int mes, int dia) const {
  if (!diaAlAlcance(anio, mes, dia)) return std::nullopt;
  icu::Calendar& calendario = calendarioEn(zona_.datos_);
  return conHuecoAlSiguiente(calendario, [&] {
    ponerDia(calendario, {anio, mes - 1, dia});
    return instante(calendario);
  });
}

std::optional<Fecha> Calendario::sumar(Fecha fecha, std::int64_t cuantas, Unidad unidad) const {
  icu::Calendar& calendario = calendarioEn(zona_.datos_);
  if (!situar(calendario, fecha)) return std::nullopt;
  UErrorCode error = U_ZERO_ERROR;
  const std::optional<DiaDeCalendario> desde = diaActual(calendario);
  const int32_t hora = calendario.get(UCAL_HOUR_OF_DAY, error);
  const int32_t minuto = calendario.get(UCAL_MINUTE, error);
  const int32_t segundo = calendario.get(UCAL_SECOND, error);
  const int32_t milisegundo = calendario.get(UCAL_MILLISECOND, error);
  if (!desde || U_FAILURE(error)) return std::nullopt;
  // The fraction below the millisecond, which the calendar's fields do not hold.
  const double resto = fecha.unix() * 1000.0 - std::floor(fecha.unix() * 1000.0);

  // The target day, counted at noon so that no clock change moves it, then the wall-clock time
  // set again on it with this calendar's rules for skipped and repeated times.
  // No count beyond 32 bits reaches a day the calendar can place (weeks count as days, checked
  // before they are multiplied).
  const auto fueraDeRango = [](std::int64_t c) {
    return c < std::numeric_limits<int32_t>::min() || c > std::numeric_limits<int32_t>::max();
  };
  if (fueraDeRango(cuantas)) return std::nullopt;
  const std::int64_t enDias = unidad == Unidad::semanas ? cuantas * 7 : cuantas;
  if (fueraDeRango(enDias)) return std::nullopt;
  // Days are added as milliseconds; months and years as ICU's year arithmetic, which must stay
  // within reach.
  if (unidad == Unidad::meses && !anioAlAlcance(desde->anio + cuantas / 12)) return std::nullopt;
  if (unidad == Unidad::anios && !anioAlAlcance(desde->anio + cuantas)) return std::nullopt;
  const auto n = static_cast<int32_t>(enDias);
  ponerDia(calendario, *desde);
  calendario.set(UCAL_HOUR_OF_DAY, 12);
  switch (unidad) {
    case Unidad::dias:
    case Unidad::semanas: calendario.add(UCAL_DATE, n, error); break;
    case Unidad::meses: calendario.add(UCAL_MONTH, n, error); break;
    case Unidad::anios: calendario.add(UCAL_EXTENDED_YEAR, n, error); break;
  }
  if (U_FAILURE(error) || !instante(calendario)) return std::nullopt;
  const std::optional<DiaDeCalendario> hasta = diaActual(calendario);
  if (!hasta) return std::nullopt;
  ponerDia(calendario, *hasta);
  calendario.set(UCAL_HOUR_OF_DAY, hora);
  calendario.set(UCAL_MINUTE, minuto);
  calendario.set(UCAL_SECOND, segundo);
  calendario.set(UCAL_MILLISECOND, milisegundo);
  const std::optional<Fecha> resultado = instante(calendario);
  if (!resultado) return std::nullopt;
  return Fecha::desdeUnix((resultado->unix() * 1000.0 + resto) / 1000.0);
}

std::optional<Fecha> Calendario::aLaHora(Fecha dia, int hora, int minuto, int segundo) const {
  if (hora < 0 || hora > 23 || minuto < 0 || minuto > 59 || segundo < 0 || segundo > 59) return std::nullopt;
  icu::Calendar& calendario = calendarioEn(zona_.datos_);
  if (!situar(calendario, dia)) return std::nullopt;
  const std::optional<DiaDeCalendario> d = diaActual(calendario);
  if (!d) return std::nullopt;
  return conHuecoAlSiguiente(calendario, [&] {
    ponerDia(calendario, *d);
    calendario.set(UCAL_HOUR_OF_DAY, hora);
    calendario.set(UCAL_MINUTE, minuto);
    calendario.set(UCAL_SECOND, segundo);
    return instante(calendario);
  });
}

std::optional<int> Calendario::diaDeLaSemana(Fecha fecha) const {
  icu::Calendar& calendario = calendarioEn(zona_.datos_);
  if (!situar(calendario, fecha)) return std::nullopt;
  UErrorCode error = U_ZERO_ERROR;
  const int32_t dia = calendario.get(UCAL_DAY_OF_WEEK, error);
  if (U_FAILURE(error)) return std::nullopt;
  return dia;
}

std::optional<std::int64_t> Calendario::diasEntre(Fecha desde, Fecha hasta) const {
  icu::Calendar& calendario = calendarioEn(zona_.datos_);
  // The Julian day number of the wall-clock day: one a day, whatever the day's length, and
  // unbroken across the change from the Julian to the Gregorian calendar.
  const auto numero = [&](Fecha f) -> std::optional<std::int64_t> {
    if (!situar(calendario, f)) return std::nullopt;
    UErrorCode error = U_ZERO_ERROR;
    const int32_t dia = calendario.get(UCAL_JULIAN_DAY, error);
    if (U_FAILURE(error)) return std::nullopt;
    return dia;
  };
  const std::optional<std::int64_t> a = numero(desde);
  const std::optional<std::int64_t> b = numero(hasta);
  if (!a || !b) return std::nullopt;
  return *b - *a;
}

}  // namespace plataforma::tiempo
