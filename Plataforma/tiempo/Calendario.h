// Time zones and the Gregorian calendar, over ICU and its time-zone data: calendar days and
// wall-clock times of instants in a zone. (Instants are Fecha.h, their ISO 8601 texts
// Iso8601.h.) Values here are cheap to copy and safe to share between threads.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Plataforma/tiempo/Fecha.h"

namespace plataforma::tiempo {

// A time zone named by its IANA identifier ("Europe/Madrid", "UTC").
class Zona {
 public:
  // The zone of that identifier, or nothing when the time-zone data does not know it.
  static std::optional<Zona> conId(std::string_view id);
  // Coordinated Universal Time.
  static Zona utc();

  const std::string& id() const { return id_; }

  friend bool operator==(const Zona& a, const Zona& b) { return a.id_ == b.id_; }

 private:
  struct Datos;
  Zona(std::string id, std::shared_ptr<const Datos> datos);

  std::string id_;
  std::shared_ptr<const Datos> datos_;  // never changed once built
  friend class Calendario;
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
  // it. Values out of range carry over (month 13 is January of the next year). A time skipped
  // by a clock change counts with the offset from before the change (02:30 on a spring-forward
  // day is 03:30); a time that happens twice gives the first of the two.
  std::optional<Fecha> fecha(const ComponentesDeFecha& componentes) const;

 private:
  Zona zona_;
};

}  // namespace plataforma::tiempo