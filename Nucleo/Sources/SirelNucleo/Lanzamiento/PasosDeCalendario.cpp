#include "SirelNucleo/Lanzamiento/PasosDeCalendario.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sirel {
namespace {

using plataforma::tiempo::Calendario;
using plataforma::tiempo::Fecha;

// Far more steps than the calendar can place; keeps the sums below within 64 and 32 bits.
constexpr std::int64_t kMasPasos = 1'000'000'000;

bool cabeEnInt(std::int64_t v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace

std::optional<Fecha> sumarAlCalendario(const Calendario& calendario, Fecha fecha, PasoDeCalendario paso,
                                       std::int64_t cuantos) {
  auto c = calendario.componentes(fecha);
  if (!c || cuantos > kMasPasos || cuantos < -kMasPasos) return std::nullopt;

  if (paso == PasoDeCalendario::minuto || paso == PasoDeCalendario::hora) {
    const double segundos = paso == PasoDeCalendario::minuto ? 60.0 : 3600.0;
    const auto resultado = fecha.mas(static_cast<double>(cuantos) * segundos);
    if (!calendario.componentes(resultado)) return std::nullopt;
    return resultado;
  }

  if (paso == PasoDeCalendario::dia) {
    const std::int64_t dia = c->dia + cuantos;
    if (!cabeEnInt(dia)) return std::nullopt;
    c->dia = static_cast<int>(dia);
  } else {
    const std::int64_t meses = std::int64_t{c->anio} * 12 + (c->mes - 1) + cuantos;
    const std::int64_t anio = meses >= 0 ? meses / 12 : -((-meses + 11) / 12);
    if (!cabeEnInt(anio)) return std::nullopt;
    c->anio = static_cast<int>(anio);
    c->mes = static_cast<int>(meses - anio * 12) + 1;
    // Day 0 of the next month carries over to the last day of this one.
    const auto finDeMes = calendario.fecha({c->anio, c->mes + 1, 0, 12, 0, 0});
    const auto ultimo = finDeMes ? calendario.componentes(*finDeMes) : std::nullopt;
    if (!ultimo) return std::nullopt;
    c->dia = std::min(c->dia, ultimo->dia);
  }
  const auto resultado = calendario.fecha(*c);
  if (!resultado) return std::nullopt;
  // Zone offsets are whole seconds, so the wall clock drops the same fraction the instant has.
  return resultado->mas(fecha.desde2001 - std::floor(fecha.desde2001));
}

}  // namespace sirel
