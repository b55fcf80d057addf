/*
 * Lists, in Spanish, the offline pieces whose flag is false, and hashes the three flags.
 */
#include "SirelNucleo/Idiomas/DisponibleSinInternet.h"

#include "Plataforma/base/Hash.h"

namespace sirel {

std::vector<std::string> DisponibleSinInternet::falta() const {
  std::vector<std::string> piezas;
  if (!vozATexto) piezas.emplace_back("entender la voz");
  if (!traduccion) piezas.emplace_back("traducir");
  if (!vozDeLectura) piezas.emplace_back("leer en voz alta");
  return piezas;
}

}  // namespace sirel

// Mixes every field that the defaulted equality compares, so equal values hash alike; a new field
// belongs here too.
std::size_t std::hash<sirel::DisponibleSinInternet>::operator()(const sirel::DisponibleSinInternet& d) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, d.vozATexto);
  plataforma::base::mezclarHash(h, d.traduccion);
  plataforma::base::mezclarHash(h, d.vozDeLectura);
  return h;
}
