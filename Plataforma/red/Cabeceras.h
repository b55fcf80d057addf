// The header fields of an HTTP request, in the order they were added. Every field is checked
// when it is added, so a list always writes out as well-formed header lines: an API key pasted
// with a line break cannot split a header or add another.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/red/ErrorDePeticion.h"

namespace plataforma::red {

struct Cabecera {
  std::string nombre;
  std::string valor;
  friend bool operator==(const Cabecera&, const Cabecera&) = default;
};

class Cabeceras {
 public:
  Cabeceras() = default;
  // Adds each field in order, as `anadir` does.
  Cabeceras(std::initializer_list<Cabecera> campos);

  // Adds the field after the others, beside any field of the same name. Throws
  // Fallo<ErrorDePeticion>: `nombreDeCabecera` when the name is empty or holds anything but
  // an HTTP token's characters (letters, digits, "!#$%&'*+-.^_`|~"); `valorDeCabecera` when
  // the value holds a control character other than horizontal tab (CR, LF, NUL, vertical tab,
  // DEL, ...). On a throw the list is as it was.
  void anadir(std::string nombre, std::string valor);

  // The value of the first field with that name, letter case ignored (ASCII); nothing when
  // there is none.
  std::optional<std::string_view> valor(std::string_view nombre) const;

  const std::vector<Cabecera>& campos() const { return campos_; }
  std::vector<Cabecera>::const_iterator begin() const { return campos_.begin(); }
  std::vector<Cabecera>::const_iterator end() const { return campos_.end(); }
  std::size_t size() const { return campos_.size(); }
  bool empty() const { return campos_.empty(); }

  // Whether `nombre` may name a header field, and whether `valor` may be its value.
  static bool nombreValido(std::string_view nombre);
  static bool valorValido(std::string_view valor);

  friend bool operator==(const Cabeceras&, const Cabeceras&) = default;

 private:
  std::vector<Cabecera> campos_;
};

}  // namespace plataforma::red
