#include "SirelNucleo/Perfil/MiPerfil.h"

#include "Plataforma/base/Hash.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

// A required member that must be a JSON array; its elements are decoded strictly by the caller.
plataforma::json::Json lista(const plataforma::json::Json& j, const char* clave) {
  plataforma::json::Json valor = plataforma::json::requerido<plataforma::json::Json>(j, clave);
  if (!valor.is_array()) plataforma::json::fallarTipo(clave, "una lista");
  return valor;
}

}  // namespace

std::string MiPerfil::nombreCompleto() const {
  std::string completo;
  for (const std::string* parte : {&nombre, &apellidos}) {
    const std::string recortada = plataforma::texto::recortarBlancos(*parte);
    if (recortada.empty()) continue;
    if (!completo.empty()) completo += ' ';
    completo += recortada;
  }
  return completo;
}

void to_json(plataforma::json::Json& j, const ContactoDeAviso& c) {
  j = plataforma::json::Json::object();
  j["id"] = c.id;
  j["nombre"] = c.nombre;
  j["relacion"] = c.relacion;
  j["telefono"] = c.telefono;
}

void from_json(const plataforma::json::Json& j, ContactoDeAviso& c) {
  if (!j.is_object()) plataforma::json::fallarTipo("avisar", "un objeto");
  c.id = plataforma::json::requerido<plataforma::base::Uuid>(j, "id");
  c.nombre = plataforma::json::requerido<std::string>(j, "nombre");
  c.relacion = plataforma::json::requerido<std::string>(j, "relacion");
  c.telefono = plataforma::json::requerido<std::string>(j, "telefono");
}

void to_json(plataforma::json::Json& j, const DatosMedicos& d) {
  j = plataforma::json::Json::object();
  j["grupoSanguineo"] = d.grupoSanguineo;
  j["alergias"] = d.alergias;
  j["medicacion"] = d.medicacion;
  j["enfermedades"] = d.enfermedades;
  j["otros"] = d.otros;
}

void from_json(const plataforma::json::Json& j, DatosMedicos& d) {
  if (!j.is_object()) plataforma::json::fallarTipo("medico", "un objeto");
  d.grupoSanguineo = plataforma::json::requerido<std::string>(j, "grupoSanguineo");
  d.alergias = plataforma::json::requerido<std::string>(j, "alergias");
  d.medicacion = plataforma::json::requerido<std::string>(j, "medicacion");
  d.enfermedades = plataforma::json::requerido<std::string>(j, "enfermedades");
  d.otros = plataforma::json::requerido<std::string>(j, "otros");
}

void to_json(plataforma::json::Json& j, const MiPerfil& p) {
  j = plataforma::json::Json::object();
  j["nombre"] = p.nombre;
  j["apellidos"] = p.apellidos;
  j["direccion"] = p.direccion;
  j["correo"] = p.correo;
  j["telefonos"] = p.telefonos;
  j["avisar"] = p.avisar;
  j["medico"] = p.medico;
}

void from_json(const plataforma::json::Json& j, MiPerfil& p) {
  if (!j.is_object()) plataforma::json::fallarTipo("perfil", "un objeto");
  p.nombre = plataforma::json::requerido<std::string>(j, "nombre");
  p.apellidos = plataforma::json::requerido<std::string>(j, "apellidos");
  p.direccion = plataforma::json::requerido<std::string>(j, "direccion");
  p.correo = plataforma::json::requerido<std::string>(j, "correo");
  p.telefonos.clear();
  for (const auto& telefono : lista(j, "telefonos")) p.telefonos.push_back(plataforma::json::comoValor<std::string>(telefono, "telefonos"));
  p.avisar.clear();
  for (const auto& contacto : lista(j, "avisar")) p.avisar.push_back(contacto.get<ContactoDeAviso>());
  p.medico = plataforma::json::requerido<DatosMedicos>(j, "medico");
}

}  // namespace sirel

std::size_t std::hash<sirel::ContactoDeAviso>::operator()(const sirel::ContactoDeAviso& c) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, c.id);
  plataforma::base::mezclarHash(h, c.nombre);
  plataforma::base::mezclarHash(h, c.relacion);
  plataforma::base::mezclarHash(h, c.telefono);
  return h;
}
