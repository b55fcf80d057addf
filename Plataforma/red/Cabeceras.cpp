#include "Plataforma/red/Cabeceras.h"

#include <utility>

#include "Plataforma/base/Fallo.h"

namespace plataforma::red {
namespace {

bool caracterDeToken(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

char minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool igualesSinMayusculas(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (minuscula(a[i]) != minuscula(b[i])) return false;
  }
  return true;
}

}  // namespace

Cabeceras::Cabeceras(std::initializer_list<Cabecera> campos) {
  for (const Cabecera& campo : campos) anadir(campo.nombre, campo.valor);
}

bool Cabeceras::nombreValido(std::string_view nombre) {
  if (nombre.empty()) return false;
  for (char c : nombre) {
    if (!caracterDeToken(c)) return false;
  }
  return true;
}

bool Cabeceras::valorValido(std::string_view valor) {
  // Field content is visible characters, space, tab and bytes beyond ASCII; every other
  // control character (DEL included) is one the other side may split or refuse on.
  for (char c : valor) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\t') || b == 0x7f) return false;
  }
  return true;
}

void Cabeceras::anadir(std::string nombre, std::string valor) {
  if (!nombreValido(nombre)) {
    throw base::Fallo(ErrorDePeticion::nombreDeCabecera, "header name is not an HTTP token: \"" + nombre + "\"");
  }
  // The value is not quoted in the message: it may be a secret.
  if (!valorValido(valor)) {
    throw base::Fallo(ErrorDePeticion::valorDeCabecera, "value of header " + nombre + " holds a control character");
  }
  campos_.push_back({std::move(nombre), std::move(valor)});
}

std::optional<std::string_view> Cabeceras::valor(std::string_view nombre) const {
  for (const Cabecera& campo : campos_) {
    if (igualesSinMayusculas(campo.nombre, nombre)) return std::string_view(campo.valor);
  }
  return std::nullopt;
}

}  // namespace plataforma::red
