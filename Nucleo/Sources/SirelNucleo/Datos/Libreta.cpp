#include "SirelNucleo/Datos/Libreta.h"

#include "Plataforma/Hash.h"

namespace sirel {

void to_json(json::Json& j, const Seccion& s) {
  j = json::Json::object();
  j["id"] = s.id;
  j["nombre"] = s.nombre;
}

void from_json(const json::Json& j, Seccion& s) {
  if (!j.is_object()) json::fallarTipo("seccion", "un objeto");
  s.id = json::requerido<plataforma::Uuid>(j, "id");
  s.nombre = json::requerido<std::string>(j, "nombre");
}

void to_json(json::Json& j, const Libreta& l) {
  j = json::Json::object();
  j["id"] = l.id;
  j["nombre"] = l.nombre;
  j["color"] = l.color;
  j["secciones"] = l.secciones;
}

void from_json(const json::Json& j, Libreta& l) {
  if (!j.is_object()) json::fallarTipo("libreta", "un objeto");
  l.id = json::requerido<plataforma::Uuid>(j, "id");
  l.nombre = json::requerido<std::string>(j, "nombre");
  l.color = json::requerido<std::string>(j, "color");
  const auto secciones = json::requerido<json::Json>(j, "secciones");
  if (!secciones.is_array()) json::fallarTipo("secciones", "una lista");
  l.secciones = secciones.get<std::vector<Seccion>>();
}

}  // namespace sirel

std::size_t std::hash<sirel::Seccion>::operator()(const sirel::Seccion& s) const noexcept {
  std::size_t h = 0;
  plataforma::mezclarHash(h, s.id);
  plataforma::mezclarHash(h, s.nombre);
  return h;
}

std::size_t std::hash<sirel::Libreta>::operator()(const sirel::Libreta& l) const noexcept {
  std::size_t h = 0;
  plataforma::mezclarHash(h, l.id);
  plataforma::mezclarHash(h, l.nombre);
  plataforma::mezclarHash(h, l.color);
  plataforma::mezclarHashDeLista(h, l.secciones);
  return h;
}
