#include "SirelNucleo/IA/ProveedorIA.h"

#include <optional>

#include "Plataforma/Hash.h"

namespace sirel {

bool ProveedorIA::esLocal() const {
  const std::optional<std::string_view> anfitrion = urlBase.nombreDeAnfitrion();
  return anfitrion && (*anfitrion == "localhost" || *anfitrion == "127.0.0.1" || *anfitrion == "::1");
}

bool ProveedorIA::direccionSegura() const {
  const std::optional<std::string_view> esquema = urlBase.esquema();
  if (!esquema) return false;
  return *esquema == "https" || (*esquema == "http" && esLocal());
}

void to_json(json::Json& j, const ProveedorIA& p) {
  j = json::Json::object();
  j["id"] = p.id;
  j["nombre"] = p.nombre;
  j["formato"] = p.formato;
  j["urlBase"] = p.urlBase.texto();
  j["modelo"] = p.modelo;
  j["necesitaLlave"] = p.necesitaLlave;
}

void from_json(const json::Json& j, ProveedorIA& p) {
  if (!j.is_object()) json::fallarTipo("", "un objeto");
  p.id = json::requerido<std::string>(j, "id");
  p.nombre = json::requerido<std::string>(j, "nombre");
  p.formato = json::requerido<FormatoIA>(j, "formato");
  const std::optional<plataforma::Url> url = plataforma::Url::analizar(json::requerido<std::string>(j, "urlBase"));
  if (!url) throw json::FalloJSON(json::ErrorJSON::valorNoValido, "\"urlBase\" no es una dirección");
  p.urlBase = *url;
  p.modelo = json::requerido<std::string>(j, "modelo");
  p.necesitaLlave = json::requerido<bool>(j, "necesitaLlave");
}

}  // namespace sirel

std::size_t std::hash<sirel::ProveedorIA>::operator()(const sirel::ProveedorIA& p) const noexcept {
  std::size_t h = 0;
  plataforma::mezclarHash(h, p.id);
  plataforma::mezclarHash(h, p.nombre);
  plataforma::mezclarHash(h, p.formato);
  plataforma::mezclarHash(h, p.urlBase.texto());
  plataforma::mezclarHash(h, p.modelo);
  plataforma::mezclarHash(h, p.necesitaLlave);
  return h;
}
