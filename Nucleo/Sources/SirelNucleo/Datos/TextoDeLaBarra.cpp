/*
 * Chooses the status bar's line through early returns, so their order is the priority.
 */
#include "SirelNucleo/Datos/TextoDeLaBarra.h"

#include "Plataforma/texto/Textos.h"

namespace sirel {
namespace {

std::string traducido(const char* espanol) {
  return plataforma::texto::traducir(plataforma::texto::kDominioPrincipal, espanol);
}

}  // namespace

std::string TextoDeLaBarra::texto(bool bloqueada, bool escuchando, const std::string& dictado, const Nota& nota) {
  if (bloqueada) return traducido("Velmoria está bloqueado. Ábrelo para ver tus notas.");
  if (escuchando) return dictado.empty() ? traducido("Te escucho…") : dictado;
  // The test is on `texto` alone: a note with an empty `texto` falls through to the prompt even
  // when `mejorado` is present.
  if (!nota.texto.empty()) return nota.mejorado ? *nota.mejorado : nota.texto;
  return traducido("Pulsa para dictar");
}

}  // namespace sirel
