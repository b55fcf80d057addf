// The excerpt shown for a note that answers a question: its sentence with the most question
// terms, cut to a 200-character window around the first term. Lengths and positions count
// user-perceived characters (grapheme clusters). Stateless; any thread; nothing throws.
#pragma once

#include <string>
#include <string_view>

#include "SirelNucleo/Funciones/Preguntar/Terminos.h"

namespace sirel::Trozo {

inline constexpr std::size_t kVentana = 200;

// The sentence of `texto` (Palabras::frases) holding the most different terms of `buscadas`
// (the first of the best; the first sentence when none holds any), trimmed of white space and
// line breaks and cut by recortar(); "" for a text without sentences.
std::string mejor(std::string_view texto, const ConjuntoDeTerminos& buscadas);

// `texto` when it has at most 200 characters; otherwise the 200 characters starting 100 before
// the first word whose term form is in `buscadas` (from the start when there is none or it is
// near the start, ending at the end when it is near the end), trimmed of spaces and tabs, with
// "…" before it when it does not start at the start and after it when it stops before the end.
std::string recortar(std::string_view texto, const ConjuntoDeTerminos& buscadas);

}  // namespace sirel::Trozo
