// Where an application group's shared container lives: the folder named by the group's
// identifier inside one root of containers. A group has a container only when that folder
// exists, and only an identifier that is a single path component can name one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/ficheros/Ficheros.h"

namespace plataforma::ficheros {

class ContenedoresDeGrupo {
 public:
  explicit ContenedoresDeGrupo(ficheros::Ruta raiz) : raiz_(std::move(raiz)) {}

  // The root named by $SIREL_CONTENEDORES, else "Group Containers" in the user's data folder
  // ($XDG_DATA_HOME, or ~/.local/share). A relative $SIREL_CONTENEDORES gives no root (no group
  // has a container), as no folder is left to chance; relative XDG values are ignored.
  static ContenedoresDeGrupo delEntorno();

  const ficheros::Ruta& raiz() const { return raiz_; }

  // Not empty, not "." or "..", and without "/" or NUL.
  static bool esIdentificadorValido(std::string_view grupo);

  // Where the container of `grupo` is or would be; nothing for an invalid identifier.
  std::optional<ficheros::Ruta> ruta(const std::string& grupo) const;

  // The container of `grupo` when its folder exists; nothing otherwise.
  std::optional<ficheros::Ruta> contenedor(const std::string& grupo) const;

 private:
  ficheros::Ruta raiz_;
};

}  // namespace plataforma::ficheros