/*
 * Judges a provider's address by its scheme and host, and codes and hashes the whole record, with
 * the address as its text in both.
 */
#include "SirelNucleo/IA/ProveedorIA.h"

#include <optional>

#include "Plataforma/base/Hash.h"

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

void to_json(plataforma::json::Json& j, const ProveedorIA& p) {
  j = plataforma::json::Json::object();
  j["id"] = p.id;
  j["nombre"] = p.nombre;
  j["formato"] = p.formato;
  j["urlBase"] = p.urlBase.texto();
  j["modelo"] = p.modelo;
  j["necesitaLlave"] = p.necesitaLlave;
}

// Fields are assigned as they are read, so a failure leaves `p` half filled: a bad "urlBase" is
// found after the id, name and format have been replaced.
void from_json(const plataforma::json::Json& j, ProveedorIA& p) {
  if (!j.is_object()) plataforma::json::fallarTipo("", "un objeto");
  p.id = plataforma::json::requerido<std::string>(j, "id");
  p.nombre = plataforma::json::requerido<std::string>(j, "nombre");
  p.formato = plataforma::json::requerido<FormatoIA>(j, "formato");
  const std::optional<plataforma::red::Url> url = plataforma::red::Url::analizar(plataforma::json::requerido<std::string>(j, "urlBase"));
  if (!url) throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido, "\"urlBase\" no es una dirección");
  p.urlBase = *url;
  p.modelo = plataforma::json::requerido<std::string>(j, "modelo");
  p.necesitaLlave = plataforma::json::requerido<bool>(j, "necesitaLlave");
}

}  // namespace sirel

// Takes in the same six fields that the defaulted equality compares. Equal records must hash
// alike, so nothing that equality ignores may be mixed in here.
std::size_t std::hash<sirel::ProveedorIA>::operator()(const sirel::ProveedorIA& p) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, p.id);
  plataforma::base::mezclarHash(h, p.nombre);
  plataforma::base::mezclarHash(h, p.formato);
  plataforma::base::mezclarHash(h, p.urlBase.texto());
  plataforma::base::mezclarHash(h, p.modelo);
  plataforma::base::mezclarHash(h, p.necesitaLlave);
  return h;
}
