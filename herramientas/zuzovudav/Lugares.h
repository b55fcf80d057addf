// Where the three commands find things: the application group, the containers root, the inbox
// and the private key, each from the command line or the environment.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "Plataforma/ficheros/ContenedoresDeGrupo.h"
#include "Plataforma/ficheros/Ficheros.h"

namespace zuzovudav {

using plataforma::ficheros::Ruta;

// A failure told to the user in one line, ending the command with `salida`.
struct Error : std::runtime_error {
  explicit Error(const std::string& mensaje, int codigo = 1) : std::runtime_error(mensaje), salida(codigo) {}
  int salida;
};

inline constexpr const char* kGrupoPorDefecto = "group.es.velmoria";

struct Lugares {
  std::string grupo;
  plataforma::ficheros::ContenedoresDeGrupo contenedores;

  // `grupo` when given, else $SIREL_GRUPO, else the default; the containers root from the
  // environment. Throws Error for a group that cannot name a container.
  static Lugares resolver(const std::optional<std::string>& grupo);

  // The group's container, whether or not it exists.
  Ruta contenedor() const;
  // Its folder "Recibidos".
  Ruta buzon() const;
  Ruta llavePublica() const;
  // Throws Error unless the inbox is a folder: pointing at «preparar» when there is nothing,
  // or at what is in the way (which «preparar» would not replace).
  void exigirBuzon() const;
  // The private key, outside the shared container: $XDG_CONFIG_HOME (or ~/.config), then
  // "velmoria/llave.privada".
  static Ruta carpetaPrivada();
  static Ruta llavePrivada();
};

}  // namespace zuzovudav
