/*
 * Turns the pieces of a phrase into an instant in two steps: first the start of a day, then a
 * clock time placed on that day. The overload of fecha that takes a LoDicho drives this, with the
 * day from dia and the time from horaFinal. Calendar dates go through the other fecha, which tests
 * each candidate day with diaExacto. The present comes from the member ahora, not from a clock
 * read here.
 */
#include "SirelNucleo/Funciones/Avisos/Resolver.h"

#include <algorithm>
#include <limits>

namespace sirel {
namespace {

using plataforma::tiempo::Calendario;
using plataforma::tiempo::Fecha;

// The start of (anio, mes, dia) when the calendar has that very day: a day it would carry into
// the next month (31 April) does not count. Months past 12 carry into the next year.
std::optional<Fecha> diaExacto(const Calendario& calendario, std::int64_t anio, std::int64_t mes, int dia) {
  // Beyond 32 bits no year or month is a day the calendar can place.
  constexpr std::int64_t kMenor = std::numeric_limits<int>::min();
  constexpr std::int64_t kMayor = std::numeric_limits<int>::max();
  // Must come before the casts to int, which would wrap: the year 4294969320 would turn into 2024.
  if (anio < kMenor || anio > kMayor || mes < kMenor || mes > kMayor) return std::nullopt;
  const std::optional<Fecha> fecha = calendario.inicioDelDia(static_cast<int>(anio), static_cast<int>(mes), dia);
  if (!fecha) return std::nullopt;
  const std::optional<plataforma::tiempo::ComponentesDeFecha> componentes = calendario.componentes(*fecha);
  if (!componentes || componentes->dia != dia) return std::nullopt;
  return fecha;
}

}  // namespace

std::optional<FechaResuelta> Resolver::fecha(const LoDicho& dicho) const {
  if (dicho.dentro) {
    if (const auto* segundos = std::get_if<Dentro::Segundos>(&dicho.dentro->caso)) {
      return FechaResuelta{ahora.mas(segundos->segundos), true};
    }
  }
  const std::optional<Fecha> hoy = calendario.inicioDelDia(ahora);
  if (!hoy) return std::nullopt;

  std::optional<Fecha> elDia;
  if (dicho.dia) {
    elDia = dia(*dicho.dia, *hoy);
  } else if (dicho.dentro) {
    // The Segundos case has already returned, so an interval that gets here is in days.
    elDia = calendario.sumar(*hoy, std::get<Dentro::Dias>(dicho.dentro->caso).dias, Calendario::Unidad::dias);
  } else if (dicho.hora || dicho.franja) {
    elDia = hoy;
  }
  if (!elDia) return std::nullopt;

  const std::optional<HoraDicha> hora = horaFinal(dicho);
  if (!hora) {
    const std::optional<Fecha> aLasNueve = calendario.aLaHora(*elDia, 9, 0, 0);
    if (!aLasNueve) return std::nullopt;
    return FechaResuelta{*aLasNueve, false};
  }
  std::optional<Fecha> instante = calendario.aLaHora(*elDia, hora->hora, hora->minuto, 0);
  if (!instante) return std::nullopt;
  // A part of the day tied to today counts as a said day, so its time stays put even when it has
  // passed.
  const bool diaDicho = dicho.dia || dicho.dentro || (dicho.franja && dicho.franja->hoy);
  // At 10:00, a bare "8" becomes 08:00 tomorrow; a time equal to the present also moves.
  if (!diaDicho && *instante <= ahora) {
    instante = calendario.sumar(*instante, 1, Calendario::Unidad::dias).value_or(*instante);
  }
  return FechaResuelta{*instante, true};
}

std::optional<HoraDicha> Resolver::horaFinal(const LoDicho& dicho) const {
  if (!dicho.hora) {
    if (!dicho.franja) return std::nullopt;
    return HoraDicha{horaPorDefecto(dicho.franja->franja), 0};
  }
  const int h = dicho.hora->hora;
  const int m = dicho.hora->minuto;
  // Without a part of the day, 5 becomes 17, 8 stays 8 and 24 wraps to 0.
  if (!dicho.franja) return h >= 1 && h <= 6 ? HoraDicha{h + 12, m} : HoraDicha{h % 24, m};
  switch (dicho.franja->franja) {
    case Franja::manana:
    case Franja::madrugada: return HoraDicha{h == 12 ? 0 : h, m};
    // Around midday 1 becomes 13, while 12 stays as it is.
    case Franja::mediodia: return HoraDicha{h >= 5 ? h : h + 12, m};
    case Franja::tarde:
    case Franja::noche: return HoraDicha{h >= 12 ? h : h + 12, m};
  }
  return HoraDicha{h, m};
}

std::optional<Fecha> Resolver::dia(const Dia& dia, Fecha hoy) const {
  if (const auto* desdeHoy = std::get_if<Dia::DesdeHoy>(&dia.caso)) {
    return calendario.sumar(hoy, desdeHoy->dias, Calendario::Unidad::dias);
  }
  if (const auto* semana = std::get_if<Dia::Semana>(&dia.caso)) {
    const std::optional<int> hoyEs = calendario.diaDeLaSemana(hoy);
    if (!hoyEs) return std::nullopt;
    // The remainder can be negative in C++, hence the added 7: from weekday 5 to weekday 2, -3
    // becomes 4 days ahead.
    int dias = ((semana->diaDeLaSemana - *hoyEs) % 7 + 7) % 7;
    // Naming today's own weekday means a week from now unless the phrase said "este".
    if (dias == 0 && !semana->este) dias = 7;
    return calendario.sumar(hoy, dias, Calendario::Unidad::dias);
  }
  const auto& f = std::get<Dia::Fecha>(dia.caso);
  return fecha(f.dia, f.mes, f.anio, hoy);
}

std::optional<Fecha> Resolver::fecha(int d, std::optional<int> mes, std::optional<std::int64_t> anio, Fecha hoy) const {
  const std::optional<plataforma::tiempo::ComponentesDeFecha> deHoy = calendario.componentes(hoy);
  if (!deHoy) return std::nullopt;
  const std::int64_t a = anio.value_or(deHoy->anio);
  const std::int64_t m = mes.value_or(deHoy->mes);
  const std::optional<Fecha> dicha = diaExacto(calendario, a, m, d);
  if (!dicha) {
    if (mes) return std::nullopt;
    // Day 31 said in April becomes 31 May; in December the month passed is 13, which the calendar
    // carries into January.
    return diaExacto(calendario, a, m + 1, d);
  }
  // Both values are starts of days, so today itself has not passed. A said year is kept even when
  // the date is past.
  if (anio || *dicha >= hoy) return dicha;
  if (mes) return diaExacto(calendario, a + 1, m, d);
  return diaExacto(calendario, a, m + 1, d);
}

}  // namespace sirel
