#include "SirelNucleo/Viaje/Tiempo/GuardadoDeRed.h"

namespace sirel {

void to_json(json::Json& j, const GuardadoDeRed& g) {
  j = json::Json::object();
  j["cuerpo"] = json::bytesComoJson(g.cuerpo);
  j["expira"] = g.expira;
  json::poner(j, "modificado", g.modificado);
}

void from_json(const json::Json& j, GuardadoDeRed& g) {
  if (!j.is_object()) json::fallarTipo("guardado", "un objeto");
  const auto cuerpo = j.find("cuerpo");
  if (cuerpo == j.end()) throw json::FalloJSON(json::ErrorJSON::faltaClave, "falta \"cuerpo\"");
  g.cuerpo = json::bytesDesdeJson(*cuerpo, "cuerpo");
  g.expira = json::requerido<plataforma::Fecha>(j, "expira");
  g.modificado = json::opcional<std::string>(j, "modificado");
}

}  // namespace sirel
