// Request addresses built from an absolute base by appending path components and query fields.
// Each component is percent-encoded whole, "/" included, so a value taken from settings or
// from a server's reply ("../x", "a/b", "?q") stays one component of the path it was put in and
// cannot move the request elsewhere.
#pragma once

#include <string>
#include <string_view>

#include "Plataforma/red/Url.h"
#include "Plataforma/red/ErrorDePeticion.h"

namespace plataforma::red {

// `texto` with every byte outside the RFC 3986 unreserved set (ASCII letters and digits, "-",
// ".", "_", "~") written as "%" and two upper-case hexadecimal digits: how query fields are
// written. Any bytes are taken, ill-formed UTF-8 and NUL included.
std::string codificarNoReservados(std::string_view texto);

class ConstructorDeUrl {
 public:
  // Starts from `base`, which must be absolute: a scheme and an authority ("https://host…").
  // Throws Fallo<ErrorDePeticion>(direccion) otherwise.
  explicit ConstructorDeUrl(const Url& base);

  // Appends "/" and `componente` to the path (one "/" only, when the path already ends in one).
  // Every byte but the unreserved characters, the sub-delimiters, ":" and "@" is
  // percent-encoded. Throws Fallo<ErrorDePeticion>(direccion) for "." and "..", which a server
  // would take as a step within the path; the address is then as it was.
  ConstructorDeUrl& ruta(std::string_view componente);

  // Appends the query field `nombre`=`valor`, both percent-encoded outside the RFC 3986
  // unreserved set (a space is "%20"); fields of the base come first.
  ConstructorDeUrl& consulta(std::string_view nombre, std::string_view valor);

  // The address built so far; the base's fragment, if any, stays at the end.
  Url url() const;

 private:
  std::string ruta_;      // scheme, authority and path
  std::string consulta_;  // without "?"
  std::string fragmento_;  // with "#", or empty
  bool hayConsulta_ = false;
};

}  // namespace plataforma::red
