/*
 * Moves an instant by whole steps along two paths: minutes and hours as plain seconds, days and
 * months through the calendar's own arithmetic.
 */
#include "SirelNucleo/Lanzamiento/PasosDeCalendario.h"

namespace sirel {
namespace {

using plataforma::tiempo::Calendario;
using plataforma::tiempo::Fecha;

// Far more steps than the calendar can place; keeps the product below within 64 bits.
constexpr std::int64_t kMasPasos = 1'000'000'000;

}  // namespace

std::optional<Fecha> sumarAlCalendario(const Calendario& calendario, Fecha fecha, PasoDeCalendario paso,
                                       std::int64_t cuantos) {
  if (!calendario.componentes(fecha) || cuantos > kMasPasos || cuantos < -kMasPasos) return std::nullopt;

  if (paso == PasoDeCalendario::minuto || paso == PasoDeCalendario::hora) {
    const double segundos = paso == PasoDeCalendario::minuto ? 60.0 : 3600.0;
    const auto resultado = fecha.mas(static_cast<double>(cuantos) * segundos);
    // A valid start can still land outside what the calendar can place, so the sum is tested too.
    if (!calendario.componentes(resultado)) return std::nullopt;
    return resultado;
  }

  // Minutes and hours have already returned, so whatever is not `dia` here is `mes`.
  return calendario.sumar(fecha, cuantos,
                          paso == PasoDeCalendario::dia ? Calendario::Unidad::dias : Calendario::Unidad::meses);
}

}  // namespace sirel
