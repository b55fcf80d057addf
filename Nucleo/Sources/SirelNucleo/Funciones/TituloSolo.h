// The automatic title of a note: the first sentence that has words, without the spoken fillers
// at its start, cut to six words, without dangling little words at its end, with a capital
// first letter. On saving, a title the user changed by hand stays and an automatic one follows
// the text. Pure text work: no state, no locale of the user's, no failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sirel {

struct TituloSolo {
  // The note as it was stored.
  struct Antes {
    std::optional<std::string> titulo;
    std::string texto;
  };

  // The title proposed for `texto`, never empty; nothing when no sentence of it has a word.
  static std::optional<std::string> proponer(std::string_view texto);

  // The title a note saved with `texto` gets: `antes` is absent for a new note. A stored title
  // that is the proposal for the stored text is replaced by the proposal for the new one; any
  // other stored title stays.
  static std::optional<std::string> alGuardar(const std::optional<Antes>& antes, std::string_view texto);
};

}  // namespace sirel
