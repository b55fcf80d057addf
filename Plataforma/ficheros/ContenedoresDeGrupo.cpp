/*
 * Picks the root of containers from the environment and joins group identifiers to it. The first
 * source that is set decides, and an empty root path stands for having none. Folders are only
 * looked for here, not created.
 */
#include "Plataforma/ficheros/ContenedoresDeGrupo.h"

#include <cstdlib>

namespace plataforma::ficheros {

ContenedoresDeGrupo ContenedoresDeGrupo::delEntorno() {
  // A variable set to an empty text counts as unset, so the search goes on to the data folder.
  if (const char* propia = std::getenv("SIREL_CONTENEDORES"); propia && *propia) {
    // Relative to whatever folder the process started in: each program would find another root.
    const ficheros::Ruta ruta(propia);
    return ContenedoresDeGrupo(ruta.is_absolute() ? ruta : ficheros::Ruta());
  }
  if (auto datos = rutaDelEntorno("XDG_DATA_HOME")) return ContenedoresDeGrupo(*datos / "Group Containers");
  if (auto casa = carpetaPersonal()) return ContenedoresDeGrupo(*casa / ".local" / "share" / "Group Containers");
  return ContenedoresDeGrupo(ficheros::Ruta());  // no root: no group has a container
}

bool ContenedoresDeGrupo::esIdentificadorValido(std::string_view grupo) {
  return !grupo.empty() && grupo != "." && grupo != ".." && grupo.find('/') == std::string_view::npos &&
         grupo.find('\0') == std::string_view::npos;
}

std::optional<ficheros::Ruta> ContenedoresDeGrupo::ruta(const std::string& grupo) const {
  // Joining "g" to an empty root would give the relative path "g", looked up in the working
  // folder.
  if (raiz_.empty() || !esIdentificadorValido(grupo)) return std::nullopt;
  return raiz_ / grupo;
}

std::optional<ficheros::Ruta> ContenedoresDeGrupo::contenedor(const std::string& grupo) const {
  auto donde = ruta(grupo);
  if (!donde || !ficheros::esCarpeta(*donde)) return std::nullopt;
  return donde;
}

}  // namespace plataforma::ficheros
