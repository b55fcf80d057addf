// The term forms of a question about the notes and of the notes it is asked about: folded
// words of 3 characters or more that are not stop words, with a final "s" and then a final
// "a", "e" or "o" taken off words longer than 3 characters ("casas" and "casa" both give "cas").
// Stateless; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sirel {

// Hashing that looks a std::string_view up in a set of std::string without a copy.
struct HashDeTexto {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using ConjuntoDeTerminos = std::unordered_set<std::string, HashDeTexto, std::equal_to<>>;

namespace Terminos {

// The 45 stop words, folded (small letters, no diacritics), in their declared order.
inline constexpr std::array<std::string_view, 45> kVacias{
    "que", "cual",  "cuales", "cuanto", "cuanta", "cuantos", "cuantas", "cuando", "como", "donde", "quien", "quienes",
    "hay", "habia", "los",    "las",    "una",    "unos",    "unas",    "del",    "para", "por",   "con",   "sin",
    "son", "era",   "fue",    "esta",   "este",   "esto",    "eso",     "esa",    "ese",  "mis",   "tus",   "sus",
    "mas", "pero",  "algo",   "nota",   "notas",  "dime",    "sobre",   "tengo",  "tenia"};

// The same words as a set, made once on first use (any thread).
const ConjuntoDeTerminos& vacias();

// The term form of one folded word (PalabraEnTexto::normal): a view into `normal`, which it
// shortens by at most two letters; nothing for a word of fewer than 3 characters (grapheme
// clusters) or a stop word.
std::optional<std::string_view> forma(std::string_view normal);
// forma() without the stop-word test, for a caller that makes it on `normal` only when the
// form would count (vacias().contains(normal): such a word never counts).
std::optional<std::string_view> formaSinVacias(std::string_view normal);

// The term forms of the words of `texto` (Palabras::trocear), each at its first appearance.
std::vector<std::string> de(std::string_view texto);

}  // namespace Terminos
}  // namespace sirel
