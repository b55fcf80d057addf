// Folding for searches that ignore letter case and diacritics and use no locale: canonical
// decomposition, every nonspacing or enclosing mark dropped, then full case folding ("Él" and
// "el" fold alike, so do "Straße" and "STRASSE"). Substring searches then compare folded texts
// byte by byte. Fast on mostly-ASCII text: meant to fold thousands of notes per search.
#pragma once

#include <string>
#include <string_view>

namespace plataforma::texto {

// The folded form of `texto` (well-formed UTF-8; an ill-formed byte becomes U+FFFD).
std::string plegarSinLocale(std::string_view texto);

// The same into `destino`, replacing what it held and reusing its storage.
void plegarSinLocale(std::string_view texto, std::string& destino);

}  // namespace plataforma::texto
