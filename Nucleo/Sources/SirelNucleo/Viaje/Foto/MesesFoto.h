// Month names and abbreviations, folded (TextoFoto::doblar), in Spanish, English, French,
// Italian, Portuguese and German, and the month a word names. Any thread.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace sirel::MesesFoto {

// Twelve lists, January first; no word is in two of them.
const std::array<std::vector<std::string_view>, 12>& meses();

// The month (1 to 12) whose list holds `palabra` without its trailing dots ("sept." and
// "sept.." are "sept"), compared exactly: callers pass folded words. Nothing for any other word.
std::optional<int> mes(std::string_view palabra);

}  // namespace sirel::MesesFoto
