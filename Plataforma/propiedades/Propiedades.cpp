/*
 * Reads a property-list value as one kind and looks up dictionary keys. A reader yields nothing
 * when another kind is held, except that the float reader also accepts an integer.
 */
#include "Plataforma/propiedades/Propiedades.h"

namespace plataforma::propiedades {

std::optional<bool> Valor::bandera() const {
  if (const bool* b = std::get_if<bool>(&contenido_)) return *b;
  return std::nullopt;
}

std::optional<std::int64_t> Valor::entero() const {
  if (const std::int64_t* n = std::get_if<std::int64_t>(&contenido_)) return *n;
  return std::nullopt;
}

std::optional<double> Valor::real() const {
  if (const double* d = std::get_if<double>(&contenido_)) return *d;
  // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
  if (const std::int64_t* n = std::get_if<std::int64_t>(&contenido_)) return static_cast<double>(*n);
  return std::nullopt;
}

const Valor* buscar(const Diccionario& d, std::string_view clave) {
  const auto it = d.find(clave);
  return it == d.end() ? nullptr : &it->second;
}

}  // namespace plataforma::propiedades
