/*
 * Decodes the series, finds the step in force and builds the forecast from it: the hours start at
 * that step, while the daily summaries receive the whole series.
 */
#include "SirelNucleo/Viaje/Tiempo/LectorMET.h"

#include <string_view>

#include "SirelNucleo/Viaje/Tiempo/SerieMET.h"

namespace sirel::LectorMET {

std::optional<PrevisionDelTiempo> leer(plataforma::base::VistaDeBytes cuerpo, plataforma::tiempo::Fecha ahora,
                                       const plataforma::tiempo::Zona& zona) {
  const auto pasos = serie(std::string_view(reinterpret_cast<const char*>(cuerpo.data()), cuerpo.size()));
  if (!pasos || pasos->empty()) return std::nullopt;

  std::size_t actual = 0;
  // Searches from the end: with steps at 10, 11 and 12 and a time of 11:30, it stops at index 1.
  for (std::size_t i = pasos->size(); i-- > 0;)
    if ((*pasos)[i].time <= ahora) {
      actual = i;
      break;
    }
  auto primero = momento((*pasos)[actual]);
  if (!primero) return std::nullopt;

  PrevisionDelTiempo prevision;
  prevision.ahora = std::move(*primero);
  std::size_t horarios = 0;
  for (std::size_t i = actual; i < pasos->size() && horarios < 12; ++i) {
    if (!(*pasos)[i].data.next1Hours) continue;
    // Counted before `momento` can fail: one failure among twelve leaves eleven hours.
    ++horarios;
    if (auto m = momento((*pasos)[i])) prevision.horas.push_back(std::move(*m));
  }
  prevision.dias = dias(*pasos, ahora, zona);
  return prevision;
}

}  // namespace sirel::LectorMET
