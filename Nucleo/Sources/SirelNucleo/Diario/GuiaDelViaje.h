// The journal's two AI prompts: a question put to a travel guide, and the user's travel notes
// rewritten as a first-person blog entry. Pure functions: no file, network or store.
//
// The question or the notes are the only text inside the tags, changed only by taking out every
// closing tag of their own ("</pregunta>", "</notas>", exact case, also one that taking out
// another makes). Country, nearby place and place go into the instructions, which the user's
// data must not be able to shape: each line break in them (CR LF counted once) becomes a space
// and "<" ">" become "‹" "›"; nothing else changes (no trimming; a trailing full stop still gets
// the closing one). Empty means exactly empty: spaces count as a value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "SirelNucleo/IA/ParDeTextos.h"

namespace sirel::GuiaDelViaje {

ParDeTextos preguntar(std::string_view pregunta, const std::optional<std::string>& pais,
                      const std::optional<std::string>& cerca);

ParDeTextos redactar(std::string_view notas, std::string_view lugar);

}  // namespace sirel::GuiaDelViaje
