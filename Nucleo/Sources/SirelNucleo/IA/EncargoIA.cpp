#include "SirelNucleo/IA/EncargoIA.h"

#include "Plataforma/base/Hash.h"

std::size_t std::hash<sirel::EncargoIA>::operator()(const sirel::EncargoIA& e) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, e.caso());
  plataforma::base::mezclarHash(h, e.texto());
  return h;
}
