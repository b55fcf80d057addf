/*
 * Finds a header field by comparing names one by one, because the map's own case-sensitive lookup
 * would miss "Content-Type" when asked for "content-type".
 */
#include "Plataforma/red/RedHTTP.h"

#include <algorithm>
#include <cctype>

namespace plataforma::red {

namespace {
bool igualesSinCaja(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // A negative char passed to tolower is undefined behaviour, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::optional<std::string> valor(const CamposHTTP& campos, std::string_view nombre) {
  for (const auto& [clave, texto] : campos)
    if (igualesSinCaja(clave, nombre)) return texto;
  return std::nullopt;
}

}  // namespace plataforma::red
