// Appending a dictated phrase to an existing text.
#pragma once

#include <string>
#include <string_view>

namespace sirel::TextoDictado {

// `texto` with `frase` appended: the phrase trimmed of white space and line breaks (a blank
// phrase leaves the text as it is), with a capital when the trimmed text is empty or ends in
// ".", "!", "?", "¡" or "¿"; never lower-cased. A blank text gives the phrase alone; otherwise
// one space goes between them unless the text already ends in white space or a line break.
std::string anadir(std::string_view frase, std::string_view texto);

}  // namespace sirel::TextoDictado
