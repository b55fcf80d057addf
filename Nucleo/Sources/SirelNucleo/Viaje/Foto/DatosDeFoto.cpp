#include "SirelNucleo/Viaje/Foto/DatosDeFoto.h"

#include <tuple>

namespace sirel {

// Both go over the one field list, so the keys are the JSON keys; no coding step can fail.
std::map<std::string, std::string> DatosDeFoto::campos() const {
  std::map<std::string, std::string> salida;
  std::apply(
      [&](const auto&... c) {
        ((this->*(c.miembro) ? void(salida.emplace(c.clave, *(this->*(c.miembro)))) : void()), ...);
      },
      describir().campos);
  return salida;
}

DatosDeFoto DatosDeFoto::desdeCampos(const std::map<std::string, std::string>& campos) {
  DatosDeFoto datos;
  std::apply(
      [&](const auto&... c) {
        ((void)[&] {
          if (const auto it = campos.find(c.clave); it != campos.end()) datos.*(c.miembro) = it->second;
        }(), ...);
      },
      describir().campos);
  return datos;
}

}  // namespace sirel
