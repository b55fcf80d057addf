/*
 * Checks how a Resolver turns the spoken pieces of a date into one instant, with its clock and
 * zone fixed so that the expected values are constants. The tests go from the parts to the whole:
 * the hour, the weekday and the day of the month first, then a full LoDicho through fecha.
 * Expected instants are written in UTC, so a Madrid midnight shows as 22:00 of the day before in
 * summer and 23:00 in winter.
 */
#include "SirelNucleo/Funciones/Avisos/Resolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace {

using plataforma::tiempo::Calendario;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;
using sirel::Dentro;
using sirel::Dia;
using sirel::Franja;
using sirel::FranjaDicha;
using sirel::FechaResuelta;
using sirel::HoraDicha;
using sirel::LoDicho;
using sirel::Resolver;

Fecha utc(int anio, unsigned mes, unsigned dia, int hora = 0, int minuto = 0) {
  using namespace std::chrono;
  const sys_seconds s = sys_days{year{anio} / month{mes} / day{dia}} + hours{hora} + minutes{minuto};
  return Fecha::desdeUnix(static_cast<double>(s.time_since_epoch().count()));
}

// Wednesday 4 June 2025, 16:00 in Madrid (UTC+2).
const Resolver kMadrid{Calendario(*Zona::conId("Europe/Madrid")), utc(2025, 6, 4, 14)};
// Midnight opening 4 June in Madrid, passed as today. It is a day start, unlike the clock inside
// kMadrid, which stands at 16:00.
const Fecha kHoy = utc(2025, 6, 3, 22);

TEST(Resolver, HourOnTheTwentyFourHourClock) {
  struct Caso {
    std::optional<HoraDicha> hora;
    std::optional<Franja> franja;
    std::optional<HoraDicha> esperado;
  };
  // Without an hour, the part of the day supplies a default. With both, the part decides whether
  // 12 is added: 8 with tarde becomes 20, 4 with mediodia becomes 16, but 5 with mediodia stays 5.
  const std::vector<Caso> casos = {
      {std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, Franja::manana, HoraDicha{9, 0}},
      {std::nullopt, Franja::mediodia, HoraDicha{14, 0}},
      {std::nullopt, Franja::tarde, HoraDicha{17, 0}},
      {std::nullopt, Franja::noche, HoraDicha{21, 0}},
      {std::nullopt, Franja::madrugada, HoraDicha{6, 0}},
      // Without a part of the day, 1 to 6 are afternoon hours.
      {HoraDicha{0, 15}, std::nullopt, HoraDicha{0, 15}},
      {HoraDicha{1, 0}, std::nullopt, HoraDicha{13, 0}},
      {HoraDicha{6, 59}, std::nullopt, HoraDicha{18, 59}},
      {HoraDicha{7, 0}, std::nullopt, HoraDicha{7, 0}},
      {HoraDicha{12, 0}, std::nullopt, HoraDicha{12, 0}},
      {HoraDicha{24, 30}, std::nullopt, HoraDicha{0, 30}},
      {HoraDicha{12, 0}, Franja::madrugada, HoraDicha{0, 0}},
      {HoraDicha{12, 5}, Franja::manana, HoraDicha{0, 5}},
      {HoraDicha{5, 0}, Franja::manana, HoraDicha{5, 0}},
      {HoraDicha{1, 0}, Franja::mediodia, HoraDicha{13, 0}},
      {HoraDicha{4, 0}, Franja::mediodia, HoraDicha{16, 0}},
      {HoraDicha{5, 0}, Franja::mediodia, HoraDicha{5, 0}},
      {HoraDicha{8, 0}, Franja::tarde, HoraDicha{20, 0}},
      {HoraDicha{12, 0}, Franja::noche, HoraDicha{12, 0}},  // noon, as read
      {HoraDicha{0, 0}, Franja::noche, HoraDicha{12, 0}},
      {HoraDicha{24, 0}, Franja::tarde, HoraDicha{24, 0}},
  };
  for (const Caso& c : casos) {
    LoDicho dicho;
    dicho.hora = c.hora;
    if (c.franja) dicho.franja = FranjaDicha{*c.franja, false};
    EXPECT_EQ(kMadrid.horaFinal(dicho), c.esperado)
        << (c.hora ? c.hora->hora : -1) << " " << (c.franja ? static_cast<int>(*c.franja) : -1);
  }
}

TEST(Resolver, WeekdaysAreTodayOrLater) {
  // Today is a Wednesday (4).
  for (int w = 1; w <= 7; ++w) {
    // Days from Wednesday forward to weekday w. The remainder keeps the sign in C++, so 7 is added
    // before the second one: w = 1 gives -3, then 4, which is Sunday 8 June.
    const int adelante = ((w - 4) % 7 + 7) % 7;
    // The flag lets today itself count. It matters just for w = 4, which gives today when true and
    // a week later when false.
    EXPECT_EQ(kMadrid.dia(Dia{Dia::Semana{w, true}}, kHoy), kMadrid.calendario.sumar(kHoy, adelante, Calendario::Unidad::dias)) << w;
    EXPECT_EQ(kMadrid.dia(Dia{Dia::Semana{w, false}}, kHoy),
              kMadrid.calendario.sumar(kHoy, adelante == 0 ? 7 : adelante, Calendario::Unidad::dias))
        << w;
  }
}

TEST(Resolver, DayOfTheMonth) {
  struct Caso {
    int dia;
    std::optional<int> mes;
    std::optional<std::int64_t> anio;
    std::optional<Fecha> esperado;
  };
  // Missing fields are searched forward from today: 3 alone has passed, so it becomes 3 July, and
  // 31 skips June, which has no such day. A year that was said is kept even when it is past. 29
  // February without a year gives nothing, although 2028 has one.
  const std::vector<Caso> casos = {
      {4, std::nullopt, std::nullopt, kHoy},
      {3, std::nullopt, std::nullopt, utc(2025, 7, 2, 22)},
      {31, std::nullopt, std::nullopt, utc(2025, 7, 30, 22)},
      {31, 6, std::nullopt, std::nullopt},
      {3, 6, std::nullopt, utc(2026, 6, 2, 22)},
      {3, 6, 2025, utc(2025, 6, 2, 22)},
      {3, 6, 1999, utc(1999, 6, 2, 22)},
      {29, 2, std::nullopt, std::nullopt},
      {29, 2, 2028, utc(2028, 2, 28, 23)},
      {1, 1, std::int64_t{5'000'000'000}, std::nullopt},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(kMadrid.fecha(c.dia, c.mes, c.anio, kHoy), c.esperado) << c.dia << " " << c.mes.value_or(0);
  }
}

TEST(Resolver, WhatWasSaidTogether) {
  const auto con = [](auto campo) {
    LoDicho d;
    campo(d);
    return d;
  };
  struct Caso {
    const char* nombre;
    LoDicho dicho;
    std::optional<FechaResuelta> esperado;
  };
  // The flag in the result is false in the one row where neither an hour, a part of the day nor
  // seconds were said; there the hour falls back to 9:00, which is 07:00 UTC. An hour that has
  // already passed today stays today: 8:00 is 06:00 UTC, before the clock's 14:00.
  const std::vector<Caso> casos = {
      {"nothing", {}, std::nullopt},
      {"seconds override the rest", con([](LoDicho& d) {
         d.dentro = Dentro{Dentro::Segundos{90}};
         d.dia = Dia{Dia::DesdeHoy{3}};
         d.hora = HoraDicha{10, 0};
       }),
       FechaResuelta{utc(2025, 6, 4, 14, 1).mas(30), true}},
      {"days and an hour, never moved", con([](LoDicho& d) {
         d.dentro = Dentro{Dentro::Dias{0}};
         d.hora = HoraDicha{8, 0};
       }),
       FechaResuelta{utc(2025, 6, 4, 6), true}},
      {"a day wins over days", con([](LoDicho& d) {
         d.dentro = Dentro{Dentro::Dias{5}};
         d.dia = Dia{Dia::DesdeHoy{1}};
       }),
       FechaResuelta{utc(2025, 6, 5, 7), false}},
      {"a day that does not exist", con([](LoDicho& d) {
         d.dia = Dia{Dia::Fecha{30, 2, std::nullopt}};
         d.hora = HoraDicha{10, 0};
       }),
       std::nullopt},
      {"days beyond the calendar", con([](LoDicho& d) { d.dentro = Dentro{Dentro::Dias{std::numeric_limits<std::int64_t>::max()}}; }),
       std::nullopt},
      {"a part of the day said as today is not moved", con([](LoDicho& d) { d.franja = FranjaDicha{Franja::manana, true}; }),
       FechaResuelta{utc(2025, 6, 4, 7), true}},
  };
  for (const Caso& c : casos) EXPECT_EQ(kMadrid.fecha(c.dicho), c.esperado) << c.nombre;
}

}  // namespace
