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

namespace plataforma::unicode {

// The number of user-perceived characters (extended grapheme clusters) in `texto`: a letter
// with combining accents is one, and so is a carriage return followed by a line feed.
// Ill-formed bytes count as one character each.
std::size_t contarCaracteres(std::string_view texto);

// True when `a` and `b` are canonically equivalent (a precomposed "é" equals "e" followed by a
// combining acute). Texts that are not well-formed UTF-8 are equal only byte for byte.
bool igualesCanonicamente(std::string_view a, std::string_view b);

}  // namespace plataforma::unicode
