// What the text recognised in a photo says of a booking or a place: eleven optional texts. An
// absent field means nothing was found; an empty text counts as present. Its JSON form is an
// object with the field names as keys and a text for each present field; reading it, a missing
// key or a null is an absent field and other keys are ignored.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "Plataforma/json/Json.h"

namespace sirel {

struct DatosDeFoto {
  std::optional<std::string> tipo;       // "vuelo", "hotel", "alquiler" or "actividad"
  std::optional<std::string> tipoSitio;  // "hotel", "transporte", "restaurante", "museo", "playa", "zonaTuristica"
  std::optional<std::string> nombre;
  std::optional<std::string> desde;  // "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM"
  std::optional<std::string> hasta;  // the same form
  std::optional<std::string> vuelo;  // "IB3456"
  std::optional<std::string> localizador;  // in capitals
  std::optional<std::string> direccion;
  std::optional<std::string> telefono;
  std::optional<std::string> correo;
  std::optional<std::string> web;

  friend bool operator==(const DatosDeFoto&, const DatosDeFoto&) = default;

  // All eleven absent.
  bool vacio() const { return *this == DatosDeFoto{}; }

  // The present fields, by field name.
  std::map<std::string, std::string> campos() const;
  // The fields named in `campos`; other keys are ignored.
  static DatosDeFoto desdeCampos(const std::map<std::string, std::string>& campos);

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "datosDeFoto", campo("tipo", &DatosDeFoto::tipo), campo("tipoSitio", &DatosDeFoto::tipoSitio),
        campo("nombre", &DatosDeFoto::nombre), campo("desde", &DatosDeFoto::desde),
        campo("hasta", &DatosDeFoto::hasta), campo("vuelo", &DatosDeFoto::vuelo),
        campo("localizador", &DatosDeFoto::localizador), campo("direccion", &DatosDeFoto::direccion),
        campo("telefono", &DatosDeFoto::telefono), campo("correo", &DatosDeFoto::correo),
        campo("web", &DatosDeFoto::web));
  }
};

}  // namespace sirel
