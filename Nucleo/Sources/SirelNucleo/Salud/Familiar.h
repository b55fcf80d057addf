// One of the user's family contacts: name, surnames, e-mail, address, two phone numbers and the
// mark of the ones to call in an emergency. A plain value: no text is validated, every field
// holds what the caller put in it. Identified in its list by `id`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/red/Url.h"

namespace sirel {

struct Familiar {
  plataforma::base::Uuid id;
  std::string nombre;
  std::string apellidos;
  std::string correo;     // free text
  std::string direccion;  // postal address, free text
  std::string telefono1;  // free text
  std::string telefono2;  // free text
  bool emergencia = false;

  // `nombre` and `apellidos` trimmed of spaces and tabs, the empty ones left out, joined with
  // one space (as every card of a person shows its full name).
  std::string nombreCompleto() const;
  // `telefono1` and then `telefono2`, each exactly as stored, taken only when it is not blank
  // (spaces and tabs alone).
  std::vector<std::string> telefonos() const;

  // "tel:" and the number without its spaces, hyphens, full stops and brackets, when what is
  // left is an optional leading "+" and then 3 to 15 ASCII digits; nothing otherwise. The text
  // is not trimmed: a tab or a line break anywhere makes it fail.
  static std::optional<plataforma::red::Url> llamar(std::string_view telefono);
  // "mailto:" and the address trimmed of spaces and tabs, when it holds exactly one "@" with
  // something before it and a "." somewhere after it, and nothing but ASCII letters, digits and
  // "@._+-"; nothing otherwise.
  static std::optional<plataforma::red::Url> escribir(std::string_view correo);

  friend bool operator==(const Familiar&, const Familiar&) = default;

  // Every key required with a value of its kind ("id" as UUID text, upper-case when written,
  // "emergencia" a JSON boolean); a contact that lacks one fails to decode, and with it its list.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("familiar", campo("id", &Familiar::id), campo("nombre", &Familiar::nombre),
                                      campo("apellidos", &Familiar::apellidos), campo("correo", &Familiar::correo),
                                      campo("direccion", &Familiar::direccion),
                                      campo("telefono1", &Familiar::telefono1),
                                      campo("telefono2", &Familiar::telefono2),
                                      campo("emergencia", &Familiar::emergencia));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::Familiar> : plataforma::json::HashPorCampos<sirel::Familiar> {};
