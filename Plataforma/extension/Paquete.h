// A bundle, as far as a program asks its own: the information dictionary, whose values may be
// texts or other kinds. The program that plays the host sets it up.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace plataforma::extension {

class Paquete {
 public:
  using Valor = std::variant<std::string, long long, bool>;

  Paquete() = default;
  explicit Paquete(std::map<std::string, Valor> informacion) : informacion_(std::move(informacion)) {}

  // The entry under `clave`, or nothing.
  std::optional<Valor> objetoDeInformacion(const std::string& clave) const {
    const auto it = informacion_.find(clave);
    if (it == informacion_.end()) return std::nullopt;
    return it->second;
  }

  friend bool operator==(const Paquete&, const Paquete&) = default;

 private:
  std::map<std::string, Valor> informacion_;
};

}  // namespace plataforma::extension