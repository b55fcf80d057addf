// Time zones and the Gregorian calendar, over ICU and its time-zone data: calendar days and
// wall-clock times of instants in a zone. (Instants are Fecha.h, their ISO 8601 texts
// Iso8601.h.) Values here are cheap to copy and safe to share between threads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Plataforma/tiempo/Fecha.h"

namespace plataforma::tiempo {

namespace interno {
struct ZonaIcu;
}

// A time zone named by its IANA identifier ("Europe/Madrid", "UTC").
class Zona {
 public:
  // The zone of that identifier, or nothing when the time-zone data does not know it. Each
  // identifier's zone is built once and shared: asking again for the same one is cheap.
  static std::optional<Zona> conId(std::string_view id);
  // Coordinated Universal Time.
  static Zona utc();
  // The system's current zone, read on each call: `TZ` when it names a zone (an identifier,
  // the same after ":", or a path into a zoneinfo folder), UTC for an empty `TZ` (as the C
  // library reads it); otherwise the system setting (the link /etc/localtime, /etc/timezone,
  // what ICU detects), and UTC when nothing names a zone. A `TZ` that names no zone, such as
  // a rule ("CET-1CEST,M3.5.0,M10.5.0/3"), is not read. For callers that must pass a zone and
  // have none of their own.
  static Zona actual();

  const std::string& id() const { return id_; }

  // The zone's offset from GMT at `fecha`, in seconds, daylight saving included (3600 for
  // Madrid in January, 20700 for Kathmandu); nothing for an instant that is not finite or lies
  // millions of years away.
  std::optional<int> desfaseEn(Fecha fecha) const;

  friend bool operator==(const Zona& a, const Zona& b) { return a.id_ == b.id_; }

 private:
  struct Datos;
  Zona(std::string id, std::shared_ptr<const Datos> datos);

  std::string id_;
  std::shared_ptr<const Datos> datos_;  // never changed once built
  friend class Calendario;
  friend struct interno::ZonaIcu;
};

// A calendar day and wall-clock time: month and day from 1, the year as the calendar counts it.
struct ComponentesDeFecha {
  int anio = 0;
  int mes = 0;
  int dia = 0;
  int hora = 0;
  int minuto = 0;
  int segundo = 0;
  friend bool operator==(const ComponentesDeFecha&, const ComponentesDeFecha&) = default;
};

// The Gregorian calendar of the locale "es_ES" (weeks from Monday) in one time zone, as the
// platform's own Gregorian calendar counts (Julian days before October 1582).
class Calendario {
 public:
  explicit Calendario(Zona zona) : zona_(std::move(zona)) {}

  const Zona& zona() const { return zona_; }

  // The calendar day and wall-clock time (whole seconds, rounded down) of `fecha` in the zone;
  // nothing for an instant the calendar cannot place (not finite, or millions of years away).
  std::optional<ComponentesDeFecha> componentes(Fecha fecha) const;

  // The instant of that wall-clock time in the zone, or nothing when the calendar cannot place
  // it. Values out of range carry over (month 13 is January of the next year), within the
  // calendar's reach (years beyond about 5.8 million either way, or days of the month beyond
  // ten million, give nothing). A time skipped
  // by a clock change counts with the offset from before the change (02:30 on a spring-forward
  // day is 03:30); a time that happens twice gives the first of the two.
  std::optional<Fecha> fecha(const ComponentesDeFecha& componentes) const;

  // --- Calendar arithmetic ------------------------------------------------------------------
  // Every reading of days, weekdays and times of day in the project goes through these, so that
  // reminders, money, weather and banners count days alike. Each gives nothing when the
  // calendar cannot place the instant or the result (not finite, or millions of years away).

  enum class Unidad { dias, semanas, meses, anios };

  // The weekdays as the Gregorian calendar numbers them: 1 Sunday, 2 Monday … 7 Saturday.
  // Weeks in this calendar begin on Monday.
  static constexpr int kPrimerDiaDeLaSemana = 2;

  // The first instant of the calendar day on which `fecha` falls (midnight, or the end of the
  // gap when a clock change skips midnight).
  std::optional<Fecha> inicioDelDia(Fecha fecha) const;
  // The first instant of that calendar day. A month or day out of range carries over, as in
  // fecha() (month 13 is January of the next year; 31 April is 1 May): callers that want the
  // day exactly compare the day of the month of the result.
  std::optional<Fecha> inicioDelDia(int anio, int mes, int dia) const;

  // `fecha` moved by `cuantas` days, weeks, months or years (negative goes back), keeping its
  // wall-clock time. Months and years keep the day of the month when the target month has it
  // and clamp to its last day otherwise (31 January plus one month is 28 or 29 February). A
  // wall-clock time that a clock change skips on the target day moves forward by the length of
  // the gap (02:30 becomes 03:30); one that happens twice gives the first. Counts beyond what
  // the calendar can reach give nothing.
  std::optional<Fecha> sumar(Fecha fecha, std::int64_t cuantas, Unidad unidad) const;

  // The instant at hora:minuto:segundo on the calendar day of `dia`; nothing when a value is out
  // of range (hours 0 to 23, minutes and seconds 0 to 59). A time that a clock change skips
  // gives the next time that exists, the instant the clocks jump (02:30 on a spring-forward
  // night is 03:00); a time that happens twice gives the first of the two.
  std::optional<Fecha> aLaHora(Fecha dia, int hora, int minuto, int segundo) const;

  // The weekday on which `fecha` falls, 1 Sunday … 7 Saturday.
  std::optional<int> diaDeLaSemana(Fecha fecha) const;

  // Whole calendar days from the day on which `desde` falls to the day on which `hasta` falls,
  // counted by day numbers: 1 from any instant of a day to any instant of the next, whatever
  // the day's length (23 or 25 hours across a clock change); negative when `hasta`'s day comes
  // first.
  std::optional<std::int64_t> diasEntre(Fecha desde, Fecha hasta) const;

 private:
  Zona zona_;
};

}  // namespace plataforma::tiempo