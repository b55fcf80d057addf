/*
 * Converts one stored reply to and from JSON. Reading is strict about the body and the expiry,
 * while "modificado" may be missing.
 */
#include "SirelNucleo/Viaje/Tiempo/GuardadoDeRed.h"

namespace sirel {

void to_json(plataforma::json::Json& j, const GuardadoDeRed& g) {
  j = plataforma::json::Json::object();
  j["cuerpo"] = plataforma::json::bytesComoJson(g.cuerpo);
  j["expira"] = g.expira;
  plataforma::json::poner(j, "modificado", g.modificado);
}

void from_json(const plataforma::json::Json& j, GuardadoDeRed& g) {
  if (!j.is_object()) plataforma::json::fallarTipo("guardado", "un objeto");
  const auto cuerpo = j.find("cuerpo");
  // The fields are filled in order, so a failure part-way leaves `g` half written; discard it when
  // this throws.
  if (cuerpo == j.end()) throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::faltaClave, "falta \"cuerpo\"");
  g.cuerpo = plataforma::json::bytesDesdeJson(*cuerpo, "cuerpo");
  g.expira = plataforma::json::requerido<plataforma::tiempo::Fecha>(j, "expira");
  g.modificado = plataforma::json::opcional<std::string>(j, "modificado");
}

}  // namespace sirel
