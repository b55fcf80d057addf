// The notes that best answer a question put to the AI, and the prompt that carries them. No
// index: every call scans the notes handed in. Pure functions of their arguments (the current
// instant and the zone are passed in); any thread; nothing throws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Datos/Nota.h"
#include "SirelNucleo/IA/ParDeTextos.h"

namespace sirel {

// One note picked for a question: the note as handed in, its score and its excerpt.
struct Coincidencia {
  Nota nota;
  double puntos = 0;
  std::string trozo;

  friend bool operator==(const Coincidencia&, const Coincidencia&) = default;
};

struct BuscadorDeNotas {
  // The note's `titulo` (when present, also empty), `texto`, `mejorado` and `traduccion` (when
  // present), in that order, joined by line feeds.
  static std::string textoDe(const Nota& nota);

  // The notes holding at least one term of the question (Terminos::de), best first, at most
  // `cuantas`: a note scores the number of different terms it holds, plus 0.05 for each
  // repeated occurrence (at most 0.2), plus 0.3·e^(−days/30) for its age in days before
  // `ahora` (0.3 for a date after it). Equal scores put the later note first, then the order
  // given. Nothing for a question without terms or `cuantas` below 1.
  static std::vector<Coincidencia> buscar(std::string_view pregunta, const std::vector<Nota>& en,
                                          plataforma::tiempo::Fecha ahora, int cuantas);

  // The AI prompt for the question and the picked notes: fixed instructions, and the content
  // "<pregunta>…</pregunta>" then one "<nota n=\"1\" fecha=\"dd/mm/yyyy\" titulo=\"…\">" element
  // per note with its body (`mejorado`, else `texto`), separated by blank lines; dates in `zona`
  // (Madrid.fechaCorta); "<" and ">" of user text made "‹" and "›", and a title's double quotes
  // apostrophes. The scores and excerpts take no part.
  static ParDeTextos encargo(std::string_view pregunta, const std::vector<Coincidencia>& coincidencias,
                             const plataforma::tiempo::Zona& zona);
};

}  // namespace sirel
