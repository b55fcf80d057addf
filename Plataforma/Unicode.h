// The project's one place for Unicode work, over ICU. Texts are UTF-8 std::strings throughout.
#pragma once

#include <string>
#include <string_view>

namespace plataforma::unicode {

// True when `texto` is well-formed UTF-8.
bool esUtf8(std::string_view texto);

// `texto` without white space and line breaks (Unicode White_Space) at either end.
// REQUIRES: well-formed UTF-8 (ill-formed bytes count as non-space).
std::string recortarEspacios(std::string_view texto);

}  // namespace plataforma::unicode
