#include "SirelNucleo/Funciones/Segmento.h"

#include "Plataforma/Hash.h"

namespace sirel {

void to_json(json::Json& j, const Segmento& s) {
  j = json::Json::object();
  j["inicio"] = s.inicio;
  j["fin"] = s.fin;
  j["texto"] = s.texto;
}

void from_json(const json::Json& j, Segmento& s) {
  if (!j.is_object()) json::fallarTipo("segmento", "un objeto");
  s.inicio = json::requerido<double>(j, "inicio");
  s.fin = json::requerido<double>(j, "fin");
  s.texto = json::requerido<std::string>(j, "texto");
}

}  // namespace sirel

std::size_t std::hash<sirel::Segmento>::operator()(const sirel::Segmento& s) const noexcept {
  std::size_t h = 0;
  plataforma::mezclarHash(h, s.inicio);
  plataforma::mezclarHash(h, s.fin);
  plataforma::mezclarHash(h, s.texto);
  return h;
}
