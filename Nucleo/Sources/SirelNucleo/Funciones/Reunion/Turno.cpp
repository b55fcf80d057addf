/*
 * Writes a turn as a JSON object and reads it back under the same four keys, so a key must change
 * on both sides together.
 */
#include "SirelNucleo/Funciones/Reunion/Turno.h"

#include "Plataforma/base/Hash.h"

namespace sirel {

void to_json(plataforma::json::Json& j, const Turno& t) {
  // Starting from an empty object discards whatever j held before.
  j = plataforma::json::Json::object();
  j["persona"] = t.persona;
  j["inicio"] = t.inicio;
  j["fin"] = t.fin;
  j["texto"] = t.texto;
}

void from_json(const plataforma::json::Json& j, Turno& t) {
  if (!j.is_object()) plataforma::json::fallarTipo("turno", "un objeto");
  // The fields go straight into t, so if a later read throws, the earlier ones stay overwritten.
  t.persona = plataforma::json::requerido<std::int64_t>(j, "persona");
  t.inicio = plataforma::json::requerido<double>(j, "inicio");
  t.fin = plataforma::json::requerido<double>(j, "fin");
  t.texto = plataforma::json::requerido<std::string>(j, "texto");
}

}  // namespace sirel

std::size_t std::hash<sirel::Turno>::operator()(const sirel::Turno& t) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, t.persona);
  plataforma::base::mezclarHash(h, t.inicio);
  plataforma::base::mezclarHash(h, t.fin);
  plataforma::base::mezclarHash(h, t.texto);
  return h;
}
