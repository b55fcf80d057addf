/*
 * Turns a segment into a JSON object and back with the same three keys in both directions, so a
 * key renamed in one function must be renamed in the other.
 */
#include "SirelNucleo/Funciones/Segmento.h"

#include "Plataforma/base/Hash.h"

namespace sirel {

void to_json(plataforma::json::Json& j, const Segmento& s) {
  j = plataforma::json::Json::object();
  j["inicio"] = s.inicio;
  j["fin"] = s.fin;
  j["texto"] = s.texto;
}

void from_json(const plataforma::json::Json& j, Segmento& s) {
  // Checked before a key is looked up, so a non-object is reported under the name "segmento".
  if (!j.is_object()) plataforma::json::fallarTipo("segmento", "un objeto");
  s.inicio = plataforma::json::requerido<double>(j, "inicio");
  s.fin = plataforma::json::requerido<double>(j, "fin");
  s.texto = plataforma::json::requerido<std::string>(j, "texto");
}

}  // namespace sirel

std::size_t std::hash<sirel::Segmento>::operator()(const sirel::Segmento& s) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, s.inicio);
  plataforma::base::mezclarHash(h, s.fin);
  plataforma::base::mezclarHash(h, s.texto);
  return h;
}
