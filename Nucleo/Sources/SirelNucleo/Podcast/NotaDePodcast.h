// The note that a talk with the AI talk partner leaves in the notes store: the AI's summary
// followed by the transcript, or the transcript with the whole talk kept in the note's `charla`.
// Pure functions: saving the note is the caller's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/tiempo/Fecha.h"
#include "Plataforma/base/Uuid.h"
#include "SirelNucleo/Datos/Nota.h"
#include "SirelNucleo/Podcast/Charla.h"

namespace sirel {

struct NotaDePodcast {
  // One line per turn, in order, joined with line feeds: "— " before the person's texts, "· "
  // before the partner's; texts as they are.
  static std::string transcripcion(const std::vector<TurnoDePodcast>& turnos);

  // A new note (random id, origin `conversacion`) whose text is the summary, two line feeds and
  // the transcript, titled by titulo(resumen).
  static Nota nota(std::string_view resumen, const std::vector<TurnoDePodcast>& turnos, plataforma::tiempo::Fecha fecha);
  // The note of a kept talk (origin `aparato`): the transcript as text, the turns and settings
  // in `charla`, titled by the person's first turn cut to 80 characters (no title when there is
  // none or it is empty). Saving it again under the same `id` replaces the talk's earlier note.
  static Nota charla(const std::vector<TurnoDePodcast>& turnos, const AjusteDeCharla& ajuste,
                     const plataforma::base::Uuid& id, plataforma::tiempo::Fecha fecha);

  // The first non-empty line (lines end at line feeds; "\r\n" does not end one), without "#",
  // "*", spaces and tabs at its ends, cut to 80 characters; nothing when that leaves nothing.
  static std::optional<std::string> titulo(std::string_view texto);

  // The turns from the person's first one on: the partner's greeting before it is dropped.
  // Empty when the person never spoke.
  static std::vector<TurnoDePodcast> sinPresentacion(const std::vector<TurnoDePodcast>& turnos);

  // What followed the person's first turn, on one line: the texts of the later turns of
  // sinPresentacion joined with " · "; empty when there are none.
  static std::string resumen(const std::vector<TurnoDePodcast>& turnos);
};

}  // namespace sirel
