#include "Plataforma/ficheros/ContenedoresDeGrupo.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace plataforma::ficheros {
namespace {

// An absolute path from the environment, or nothing (relative values are ignored, as the XDG
// rules ask).
std::optional<ficheros::Ruta> rutaDelEntorno(const char* nombre) {
  const char* valor = std::getenv(nombre);
  if (!valor || !*valor) return std::nullopt;
  ficheros::Ruta ruta(valor);
  if (!ruta.is_absolute()) return std::nullopt;
  return ruta;
}

std::optional<ficheros::Ruta> carpetaPersonal() {
  if (auto casa = rutaDelEntorno("HOME")) return casa;
  std::vector<char> memoria(16384);
  passwd registro{};
  passwd* hallado = nullptr;
  if (::getpwuid_r(::getuid(), &registro, memoria.data(), memoria.size(), &hallado) == 0 && hallado &&
      hallado->pw_dir && *hallado->pw_dir)
    return ficheros::Ruta(hallado->pw_dir);
  return std::nullopt;
}

}  // namespace

ContenedoresDeGrupo ContenedoresDeGrupo::delEntorno() {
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
  if (raiz_.empty() || !esIdentificadorValido(grupo)) return std::nullopt;
  return raiz_ / grupo;
}

std::optional<ficheros::Ruta> ContenedoresDeGrupo::contenedor(const std::string& grupo) const {
  auto donde = ruta(grupo);
  if (!donde || !ficheros::esCarpeta(*donde)) return std::nullopt;
  return donde;
}

}  // namespace plataforma::ficheros