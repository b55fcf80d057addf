// Display names brought onto one clean line, and texts cut into their lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plataforma::texto {

// `texto` with every control or format character (general categories Cc and Cf) and every run
// of white space turned into one space, and none left at either end. Ill-formed bytes become
// U+FFFD, so the result is always well-formed UTF-8.
std::string enUnRenglon(std::string_view texto);

// The lines of `texto`, in order: the pieces between line breaks (U+000A to U+000D, U+0085,
// U+2028, U+2029; a carriage return followed by a line feed is one break), empty ones kept, as
// views into `texto`. n breaks give n + 1 pieces, so the empty text gives one empty line.
// Ill-formed bytes are no break.
std::vector<std::string_view> renglones(std::string_view texto);

}  // namespace plataforma::texto
