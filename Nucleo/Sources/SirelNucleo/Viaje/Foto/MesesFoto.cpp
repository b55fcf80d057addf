/*
 * Turns a folded month word into its number by an exact search of twelve lists, where a list's
 * place in the table is the month. The table is built on the first call and shared by later ones.
 */
#include "SirelNucleo/Viaje/Foto/MesesFoto.h"

namespace sirel::MesesFoto {

const std::array<std::vector<std::string_view>, 12>& meses() {
  // Entries are compared as they stand, so they must be spelled as the fold leaves them: "März" is
  // found through "marz" and "Août" through "aout". An accented or capital entry would match no
  // folded word.
  static const std::array<std::vector<std::string_view>, 12> tabla = {{
      {"enero", "ene", "january", "jan", "janvier", "janv", "gennaio", "gen", "janeiro", "januar", "janner"},
      {"febrero", "feb", "february", "fevrier", "fevr", "fev", "febbraio", "fevereiro", "februar"},
      {"marzo", "mar", "march", "mars", "marco", "marz"},
      {"abril", "abr", "april", "apr", "avril", "avr", "aprile"},
      {"mayo", "may", "mai", "maggio", "mag", "maio"},
      {"junio", "jun", "june", "juin", "giugno", "giu", "junho", "juni"},
      {"julio", "jul", "july", "juillet", "juil", "luglio", "lug", "julho", "juli"},
      {"agosto", "ago", "august", "aug", "aout", "aou"},
      {"septiembre", "setiembre", "sep", "sept", "september", "septembre", "settembre", "set", "setembro"},
      {"octubre", "oct", "october", "octobre", "ottobre", "ott", "outubro", "out", "oktober", "okt"},
      {"noviembre", "nov", "november", "novembre", "novembro"},
      {"diciembre", "dic", "december", "dec", "decembre", "dicembre", "dezembro", "dez", "dezember"},
  }};
  return tabla;
}

std::optional<int> mes(std::string_view palabra) {
  while (!palabra.empty() && palabra.back() == '.') palabra.remove_suffix(1);
  const auto& tabla = meses();
  // "sept." has lost its dot by now, matches in the list at i = 8 and gives 9. A word made only of
  // dots is empty here and matches nothing.
  for (std::size_t i = 0; i < tabla.size(); ++i)
    for (std::string_view nombre : tabla[i])
      if (nombre == palabra) return static_cast<int>(i) + 1;
  return std::nullopt;
}

}  // namespace sirel::MesesFoto
