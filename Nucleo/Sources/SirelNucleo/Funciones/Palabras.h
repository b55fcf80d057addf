// The one word and sentence splitter of the core: every match, replacement or count of words,
// and every cut into sentences, goes through here so that they mean the same everywhere.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/texto/Unicode.h"

namespace sirel {

// Byte offsets into the UTF-8 text that was split.
using RangoDeTexto = plataforma::texto::Rango;

// One word: where it stands in the text that was split, and its form folded for case and
// diacritics, which is what callers compare.
struct PalabraEnTexto {
  RangoDeTexto rango;
  std::string normal;
};

namespace Palabras {

// The characters that close a sentence.
inline constexpr std::array<std::string_view, 5> cierranFrase{".", "?", "!", "\u2026", "\n"};

// The words of `texto` in order: longest runs of characters whose first code point is
// alphabetic or numeric. Apostrophes, hyphens, punctuation, symbols and emoji break words.
std::vector<PalabraEnTexto> trocear(std::string_view texto);

// The sentences of `texto` in order, each ending right after its run of closing characters
// (or at the end of the text) and starting right after the previous one's; a run that ends in
// "." before a number closes nothing. Blank pieces are left out; the rest are not trimmed.
std::vector<RangoDeTexto> frases(std::string_view texto);

}  // namespace Palabras
}  // namespace sirel
