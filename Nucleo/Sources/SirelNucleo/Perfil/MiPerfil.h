// The user's own card: name, address, phone numbers, the people to notify in an emergency and a
// block of medical data. Plain values with no validation: every text holds what the caller put
// in it. The AI talk partner reads `nombre` to greet the user.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"

namespace sirel {

// `nombre` and `apellidos`, each without spaces and tabs at its ends (line breaks stay), the
// empty ones left out, joined with one space: how every card of a person shows its full name.
std::string nombreCompleto(std::string_view nombre, std::string_view apellidos);

// One person to notify in an emergency; identified in its list by `id`.
struct ContactoDeAviso {
  plataforma::base::Uuid id;
  std::string nombre;
  std::string relacion;  // free text: "madre", "vecina"…
  std::string telefono;  // free text

  friend bool operator==(const ContactoDeAviso&, const ContactoDeAviso&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("avisar", campo("id", &ContactoDeAviso::id),
                                      campo("nombre", &ContactoDeAviso::nombre),
                                      campo("relacion", &ContactoDeAviso::relacion),
                                      campo("telefono", &ContactoDeAviso::telefono));
  }
};

struct DatosMedicos {
  std::string grupoSanguineo;
  std::string alergias;
  std::string medicacion;
  std::string enfermedades;
  std::string otros;

  friend bool operator==(const DatosMedicos&, const DatosMedicos&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("medico", campo("grupoSanguineo", &DatosMedicos::grupoSanguineo),
                                      campo("alergias", &DatosMedicos::alergias),
                                      campo("medicacion", &DatosMedicos::medicacion),
                                      campo("enfermedades", &DatosMedicos::enfermedades),
                                      campo("otros", &DatosMedicos::otros));
  }
};

// JSON objects keyed by the field names: the encoder writes every key, the decoder requires
// every key at every level with the right kind of value under it (Fallo<ErrorJSON> otherwise)
// and ignores keys it does not know.

// The empty profile is MiPerfil{}: every text empty, both lists empty, the medical texts empty.
struct MiPerfil {
  std::string nombre;
  std::string apellidos;
  std::string direccion;
  std::string correo;
  std::vector<std::string> telefonos;    // in the user's order
  std::vector<ContactoDeAviso> avisar;  // in the user's order
  DatosMedicos medico;

  // The full name, as sirel::nombreCompleto gives it.
  std::string nombreCompleto() const { return sirel::nombreCompleto(nombre, apellidos); }
  // Equal to the empty profile: a text of spaces, or a contact with empty texts, is something.
  bool vacio() const { return *this == MiPerfil{}; }

  friend bool operator==(const MiPerfil&, const MiPerfil&) = default;

  // Every field required at every level, lists read strictly, "id" as upper-case UUID text.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("perfil", campo("nombre", &MiPerfil::nombre),
                                      campo("apellidos", &MiPerfil::apellidos),
                                      campo("direccion", &MiPerfil::direccion), campo("correo", &MiPerfil::correo),
                                      campo("telefonos", &MiPerfil::telefonos), campo("avisar", &MiPerfil::avisar),
                                      campo("medico", &MiPerfil::medico));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::ContactoDeAviso> : plataforma::json::HashPorCampos<sirel::ContactoDeAviso> {};
