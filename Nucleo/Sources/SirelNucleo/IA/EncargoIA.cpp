#include "SirelNucleo/IA/EncargoIA.h"

#include "Plataforma/Hash.h"

std::size_t std::hash<sirel::EncargoIA>::operator()(const sirel::EncargoIA& e) const noexcept {
  std::size_t h = 0;
  plataforma::mezclarHash(h, e.caso());
  plataforma::mezclarHash(h, e.texto());
  return h;
}
