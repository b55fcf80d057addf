// The comparison form of a name, a title or a query: how searches and name matching see a text
// once case, accents and punctuation no longer count. One form for all of them, so that a name
// normalised by one caller matches the same name normalised by another.
#pragma once

#include <string>
#include <string_view>

namespace plataforma::texto {

// `texto` folded for case and diacritics as Spanish text is compared (plegar: "Á" gives "a",
// "ß" gives "ss"; letters with no decomposition such as "ø", "ł" and "đ" stay as they are),
// then every code point outside the letter, mark and number categories (esAlfanumerico) taken
// as a break, and the words between breaks joined by single spaces, none at either end.
// "¡Nueva-York!" gives "nueva york", "IB35" gives "ib35", and a text with no letter, mark or
// number gives "". Ill-formed bytes read as U+FFFD, a break. The form of a form is itself.
// Any thread; texts of plain ASCII take a path that calls no ICU.
std::string formaDeComparacion(std::string_view texto);

// The same into `destino`, replacing what it held and reusing its storage.
void formaDeComparacion(std::string_view texto, std::string& destino);

}  // namespace plataforma::texto
