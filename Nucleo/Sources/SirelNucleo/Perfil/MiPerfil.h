// The user's own card: name, address, phone numbers, the people to notify in an emergency and a
// block of medical data. Plain values with no validation: every text holds what the caller put
// in it. The AI talk partner reads `nombre` to greet the user.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"

namespace sirel {

// One person to notify in an emergency; identified in its list by `id`.
struct ContactoDeAviso {
  plataforma::base::Uuid id;
  std::string nombre;
  std::string relacion;  // free text: "madre", "vecina"…
  std::string telefono;  // free text

  friend bool operator==(const ContactoDeAviso&, const ContactoDeAviso&) = default;
};

struct DatosMedicos {
  std::string grupoSanguineo;
  std::string alergias;
  std::string medicacion;
  std::string enfermedades;
  std::string otros;

  friend bool operator==(const DatosMedicos&, const DatosMedicos&) = default;
};

// The empty profile is MiPerfil{}: every text empty, both lists empty, the medical texts empty.
struct MiPerfil {
  std::string nombre;
  std::string apellidos;
  std::string direccion;
  std::string correo;
  std::vector<std::string> telefonos;    // in the user's order
  std::vector<ContactoDeAviso> avisar;  // in the user's order
  DatosMedicos medico;

  // `nombre` and `apellidos`, each without spaces and tabs at its ends (line breaks stay), the
  // empty ones left out, joined with one space.
  std::string nombreCompleto() const;
  // Equal to the empty profile: a text of spaces, or a contact with empty texts, is something.
  bool vacio() const { return *this == MiPerfil{}; }

  friend bool operator==(const MiPerfil&, const MiPerfil&) = default;
};

// Objects keyed by the field names; the encoder writes every key, the decoder requires every
// key at every level and the right kind of value under it (Fallo<ErrorJSON> otherwise). Unknown
// keys are ignored. "id" is upper-case UUID text.
void to_json(plataforma::json::Json& j, const ContactoDeAviso& c);
void from_json(const plataforma::json::Json& j, ContactoDeAviso& c);
void to_json(plataforma::json::Json& j, const DatosMedicos& d);
void from_json(const plataforma::json::Json& j, DatosMedicos& d);
void to_json(plataforma::json::Json& j, const MiPerfil& p);
void from_json(const plataforma::json::Json& j, MiPerfil& p);

}  // namespace sirel

template <>
struct std::hash<sirel::ContactoDeAviso> {
  std::size_t operator()(const sirel::ContactoDeAviso& c) const noexcept;
};
