/*
 * Cleans the text, lets CLD2 judge it and turns its answer into language codes with shares.
 */
#include "Plataforma/idioma/ReconocedorDeIdioma.h"

#include <public/compact_lang_det.h>

#include <climits>

#include "Plataforma/texto/Unicode.h"

namespace plataforma::idioma {

Reconocimiento ReconocedorCLD2::reconocer(std::string_view texto) const {
  Reconocimiento resultado;
  const std::string limpio = texto::conReemplazos(texto);
  // CLD2 takes the length as an int. The cleaned copy is measured, as U+FFFD takes three bytes and
  // can lengthen the text.
  if (limpio.empty() || limpio.size() > static_cast<std::size_t>(INT_MAX)) return resultado;
  CLD2::Language idiomas[3];
  int porcentajes[3] = {0, 0, 0};
  int bytes = 0;
  bool fiable = false;
  const CLD2::Language dominante = CLD2::DetectLanguageSummary(
      limpio.data(), static_cast<int>(limpio.size()), true, idiomas, porcentajes, &bytes, &fiable);
  if (dominante != CLD2::UNKNOWN_LANGUAGE) resultado.dominante = CLD2::LanguageCode(dominante);
  for (int i = 0; i < 3; ++i) {
    // Skips slots without a language; a share of 62 becomes 0.62.
    if (idiomas[i] == CLD2::UNKNOWN_LANGUAGE || porcentajes[i] <= 0) continue;
    resultado.hipotesis.push_back({CLD2::LanguageCode(idiomas[i]), porcentajes[i] / 100.0});
  }
  return resultado;
}

}  // namespace plataforma::idioma
