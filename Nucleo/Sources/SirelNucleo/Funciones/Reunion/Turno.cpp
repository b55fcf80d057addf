#include "SirelNucleo/Funciones/Reunion/Turno.h"

#include "Plataforma/Hash.h"

namespace sirel {

void to_json(json::Json& j, const Turno& t) {
  j = json::Json::object();
  j["persona"] = t.persona;
  j["inicio"] = t.inicio;
  j["fin"] = t.fin;
  j["texto"] = t.texto;
}

void from_json(const json::Json& j, Turno& t) {
  if (!j.is_object()) json::fallarTipo("turno", "un objeto");
  t.persona = json::requerido<std::int64_t>(j, "persona");
  t.inicio = json::requerido<double>(j, "inicio");
  t.fin = json::requerido<double>(j, "fin");
  t.texto = json::requerido<std::string>(j, "texto");
}

}  // namespace sirel

std::size_t std::hash<sirel::Turno>::operator()(const sirel::Turno& t) const noexcept {
  std::size_t h = 0;
  plataforma::mezclarHash(h, t.persona);
  plataforma::mezclarHash(h, t.inicio);
  plataforma::mezclarHash(h, t.fin);
  plataforma::mezclarHash(h, t.texto);
  return h;
}
