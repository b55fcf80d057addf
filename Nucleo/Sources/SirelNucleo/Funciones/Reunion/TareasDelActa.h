// The shape of the lines of meeting minutes as an AI writes them: bullet items, headings, and
// the cleaning of a task's text. Reunion::tareas reads the minutes with them. Pure; any thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sirel::TareasDelActa {

// The bare words that are headings even without marks, folded.
inline constexpr std::array<std::string_view, 7> sueltos{"asistentes", "temas",      "acuerdos", "tareas",
                                                         "pendientes", "decisiones", "resumen"};

// What follows the bullet mark of the trimmed `linea` ("- ", "* ", "• ", "– ", "— ", tried in
// that order, or ASCII digits and ". " or ") "), not trimmed; nothing when it has none.
std::optional<std::string> vineta(std::string_view linea);

// The heading of the trimmed `linea`, folded for case and diacritics without its "#", "*", ":",
// spaces and tabs at both ends: for a marked line (starting with "#" or "**", or ending with ":"
// or ":**") of one to four words, or for any line that is one of `sueltos`; nothing otherwise.
std::optional<std::string> titulo(std::string_view linea);

// `texto` without any "**", spaces and tabs at its ends, or dots at its end.
std::string limpiar(std::string_view texto);

}  // namespace sirel::TareasDelActa
