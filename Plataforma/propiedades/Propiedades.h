// Property-list values, as the application carries them to and from the watch: text, 64-bit
// float, integer, flag, list and dictionary with text keys. The core builds and reads them;
// writing them in any file or wire form is the application's.
//
// Plain values: copies are independent; one value may be read from several threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plataforma::propiedades {

class Valor;
using Lista = std::vector<Valor>;
using Diccionario = std::map<std::string, Valor, std::less<>>;

class Valor {
 public:
  using Contenido = std::variant<std::string, double, std::int64_t, bool, Lista, Diccionario>;

  Valor() : contenido_(std::string()) {}
  Valor(std::string texto) : contenido_(std::move(texto)) {}
  Valor(const char* texto) : contenido_(std::string(texto)) {}
  Valor(double real) : contenido_(real) {}
  Valor(std::int64_t entero) : contenido_(entero) {}
  Valor(int entero) : contenido_(static_cast<std::int64_t>(entero)) {}
  Valor(bool bandera) : contenido_(bandera) {}
  Valor(Lista lista) : contenido_(std::move(lista)) {}
  Valor(Diccionario diccionario) : contenido_(std::move(diccionario)) {}

  const Contenido& contenido() const { return contenido_; }

  // The value as that kind, or nothing (a null pointer) when it holds another.
  const std::string* texto() const { return std::get_if<std::string>(&contenido_); }
  const Lista* lista() const { return std::get_if<Lista>(&contenido_); }
  const Diccionario* diccionario() const { return std::get_if<Diccionario>(&contenido_); }
  std::optional<bool> bandera() const;
  std::optional<std::int64_t> entero() const;
  // A 64-bit float: a float as it is, or an integer converted (as a property-list number is
  // read as a float); never a flag or a text.
  std::optional<double> real() const;

  // Same kind and same contents; floats compare as doubles (a NaN equals nothing).
  friend bool operator==(const Valor& a, const Valor& b) { return a.contenido_ == b.contenido_; }

 private:
  Contenido contenido_;
};

// The value under `clave` in `d`, or a null pointer.
const Valor* buscar(const Diccionario& d, std::string_view clave);

}  // namespace plataforma::propiedades
