// Whether a place is already among the saved ones: the one rule that saving a found place and
// merging a received destination share. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel::MismoSitio {

// A place's name as the rule compares it: without spaces and tabs (Zs and U+0009) at either
// end, line breaks kept, then folded for case and diacritics as Spanish is.
std::string nombreComparable(std::string_view nombre);

// The radius within which two places of the same kind and name are one, strictly less.
inline constexpr double kRadio = 100.0;  // metres

// `existente` and `nuevo` are one place: the same id; or the same kind, the same comparable
// name (given, each made by nombreComparable from the place's own) and either without a
// position or less than kRadio apart (by the arc-sine distance, positions not checked: a NaN
// is never near).
bool mismo(const Sitio& existente, std::string_view nombreDelExistente, const Sitio& nuevo,
           std::string_view nombreDelNuevo);
// The same, making the existing place's comparable name only when the rule gets that far.
bool mismo(const Sitio& existente, const Sitio& nuevo, std::string_view nombreDelNuevo);

}  // namespace sirel::MismoSitio
