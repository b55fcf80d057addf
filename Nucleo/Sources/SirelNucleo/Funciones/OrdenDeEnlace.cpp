/*
 * Recognises a command URL by its scheme and empty path, then leaves its host to the overload that
 * takes text.
 */
#include "SirelNucleo/Funciones/OrdenDeEnlace.h"

namespace sirel {

std::optional<OrdenDeEnlace> ordenDeEnlace(const plataforma::red::Url& url) {
  if (url.esquema() != std::optional<std::string_view>("velmoria")) return std::nullopt;
  const std::optional<std::string_view> anfitrion = url.anfitrion();
  if (!anfitrion || !url.ruta().empty()) return std::nullopt;
  return ordenDeEnlace(*anfitrion);
}

}  // namespace sirel
