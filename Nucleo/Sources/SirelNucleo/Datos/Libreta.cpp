/*
 * Converts notebooks and their sections to and from JSON objects, and hashes them for unordered
 * containers. A notebook's list is converted through the section functions, so both must agree on
 * the keys.
 */
#include "SirelNucleo/Datos/Libreta.h"

#include "Plataforma/base/Hash.h"

namespace sirel {

void to_json(plataforma::json::Json& j, const Seccion& s) {
  j = plataforma::json::Json::object();
  j["id"] = s.id;
  j["nombre"] = s.nombre;
}

void from_json(const plataforma::json::Json& j, Seccion& s) {
  if (!j.is_object()) plataforma::json::fallarTipo("seccion", "un objeto");
  s.id = plataforma::json::requerido<plataforma::base::Uuid>(j, "id");
  s.nombre = plataforma::json::requerido<std::string>(j, "nombre");
}

void to_json(plataforma::json::Json& j, const Libreta& l) {
  j = plataforma::json::Json::object();
  j["id"] = l.id;
  j["nombre"] = l.nombre;
  j["color"] = l.color;
  j["secciones"] = l.secciones;
}

void from_json(const plataforma::json::Json& j, Libreta& l) {
  if (!j.is_object()) plataforma::json::fallarTipo("libreta", "un objeto");
  l.id = plataforma::json::requerido<plataforma::base::Uuid>(j, "id");
  l.nombre = plataforma::json::requerido<std::string>(j, "nombre");
  l.color = plataforma::json::requerido<std::string>(j, "color");
  const auto secciones = plataforma::json::requerido<plataforma::json::Json>(j, "secciones");
  // Taken as raw JSON first, so that a value of another kind is reported under "secciones" before
  // any element is converted.
  if (!secciones.is_array()) plataforma::json::fallarTipo("secciones", "una lista");
  // The whole list is built before the assignment: a section that throws leaves the earlier
  // l.secciones untouched, though the fields above are already replaced.
  l.secciones = secciones.get<std::vector<Seccion>>();
}

}  // namespace sirel

// Uses only fields that the defaulted equality compares, so equal sections hash alike.
std::size_t std::hash<sirel::Seccion>::operator()(const sirel::Seccion& s) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, s.id);
  plataforma::base::mezclarHash(h, s.nombre);
  return h;
}

std::size_t std::hash<sirel::Libreta>::operator()(const sirel::Libreta& l) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, l.id);
  plataforma::base::mezclarHash(h, l.nombre);
  plataforma::base::mezclarHash(h, l.color);
  plataforma::base::mezclarHashDeLista(h, l.secciones);
  return h;
}
