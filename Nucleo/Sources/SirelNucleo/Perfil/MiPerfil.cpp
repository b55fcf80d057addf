#include "SirelNucleo/Perfil/MiPerfil.h"

#include "Plataforma/Hash.h"
#include "Plataforma/Unicode.h"

namespace sirel {
namespace {

// A required member that must be a JSON array; its elements are decoded strictly by the caller.
json::Json lista(const json::Json& j, const char* clave) {
  json::Json valor = json::requerido<json::Json>(j, clave);
  if (!valor.is_array()) json::fallarTipo(clave, "una lista");
  return valor;
}

}  // namespace

std::string MiPerfil::nombreCompleto() const {
  std::string completo;
  for (const std::string* parte : {&nombre, &apellidos}) {
    const std::string recortada = plataforma::unicode::recortarBlancos(*parte);
    if (recortada.empty()) continue;
    if (!completo.empty()) completo += ' ';
    completo += recortada;
  }
  return completo;
}

void to_json(json::Json& j, const ContactoDeAviso& c) {
  j = json::Json::object();
  j["id"] = c.id;
  j["nombre"] = c.nombre;
  j["relacion"] = c.relacion;
  j["telefono"] = c.telefono;
}

void from_json(const json::Json& j, ContactoDeAviso& c) {
  if (!j.is_object()) json::fallarTipo("avisar", "un objeto");
  c.id = json::requerido<plataforma::Uuid>(j, "id");
  c.nombre = json::requerido<std::string>(j, "nombre");
  c.relacion = json::requerido<std::string>(j, "relacion");
  c.telefono = json::requerido<std::string>(j, "telefono");
}

void to_json(json::Json& j, const DatosMedicos& d) {
  j = json::Json::object();
  j["grupoSanguineo"] = d.grupoSanguineo;
  j["alergias"] = d.alergias;
  j["medicacion"] = d.medicacion;
  j["enfermedades"] = d.enfermedades;
  j["otros"] = d.otros;
}

void from_json(const json::Json& j, DatosMedicos& d) {
  if (!j.is_object()) json::fallarTipo("medico", "un objeto");
  d.grupoSanguineo = json::requerido<std::string>(j, "grupoSanguineo");
  d.alergias = json::requerido<std::string>(j, "alergias");
  d.medicacion = json::requerido<std::string>(j, "medicacion");
  d.enfermedades = json::requerido<std::string>(j, "enfermedades");
  d.otros = json::requerido<std::string>(j, "otros");
}

void to_json(json::Json& j, const MiPerfil& p) {
  j = json::Json::object();
  j["nombre"] = p.nombre;
  j["apellidos"] = p.apellidos;
  j["direccion"] = p.direccion;
  j["correo"] = p.correo;
  j["telefonos"] = p.telefonos;
  j["avisar"] = p.avisar;
  j["medico"] = p.medico;
}

void from_json(const json::Json& j, MiPerfil& p) {
  if (!j.is_object()) json::fallarTipo("perfil", "un objeto");
  p.nombre = json::requerido<std::string>(j, "nombre");
  p.apellidos = json::requerido<std::string>(j, "apellidos");
  p.direccion = json::requerido<std::string>(j, "direccion");
  p.correo = json::requerido<std::string>(j, "correo");
  p.telefonos.clear();
  for (const auto& telefono : lista(j, "telefonos")) p.telefonos.push_back(json::comoValor<std::string>(telefono, "telefonos"));
  p.avisar.clear();
  for (const auto& contacto : lista(j, "avisar")) p.avisar.push_back(contacto.get<ContactoDeAviso>());
  p.medico = json::requerido<DatosMedicos>(j, "medico");
}

}  // namespace sirel

std::size_t std::hash<sirel::ContactoDeAviso>::operator()(const sirel::ContactoDeAviso& c) const noexcept {
  std::size_t h = 0;
  plataforma::mezclarHash(h, c.id);
  plataforma::mezclarHash(h, c.nombre);
  plataforma::mezclarHash(h, c.relacion);
  plataforma::mezclarHash(h, c.telefono);
  return h;
}
