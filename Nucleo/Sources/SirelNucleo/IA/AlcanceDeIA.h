// How much of a conversation or a note a prompt may carry: the on-device model gets a much
// smaller share than any other provider. Characters are user-perceived characters; cutting
// keeps the beginning of a text.
#pragma once

#include <string>
#include <string_view>

namespace sirel {

struct AlcanceDeIA {
  int turnos = 0;    // how many of the most recent turns go into a prompt
  int porTurno = 0;  // the most characters kept of each turn
  int tema = 0;      // the most characters kept of the note a conversation continues from
  int resumir = 0;   // the most characters of conversation, newest first, for a summary
  std::string fondo;  // one extra instruction sentence; added to the instructions when not empty

  // The on-device model's budget, and every other provider's.
  static const AlcanceDeIA& aparato();
  static const AlcanceDeIA& grande();
  // `aparato` for exactly "apple" (letter case counts), `grande` for any other identifier.
  static const AlcanceDeIA& para(std::string_view proveedor);

  friend bool operator==(const AlcanceDeIA&, const AlcanceDeIA&) = default;
};

}  // namespace sirel
