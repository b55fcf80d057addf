// Display names brought onto one clean line.
#pragma once

#include <string>
#include <string_view>

namespace plataforma::texto {

// `texto` with every control or format character (general categories Cc and Cf) and every run
// of white space turned into one space, and none left at either end. Ill-formed bytes become
// U+FFFD, so the result is always well-formed UTF-8.
std::string enUnRenglon(std::string_view texto);

}  // namespace plataforma::texto
