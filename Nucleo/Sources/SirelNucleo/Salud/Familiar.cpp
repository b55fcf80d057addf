/*
 * Builds a contact's full name, list of usable phones and call or mail links from free text. Both
 * link builders clean a copy, check what remains against ASCII rules, and only then add the
 * scheme, so rejected text never reaches Url::analizar.
 */
#include "SirelNucleo/Salud/Familiar.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Perfil/MiPerfil.h"

namespace sirel {

namespace {

// Comparing directly accepts negative char values, which std::isdigit does not.
bool esDigitoAscii(char c) { return c >= '0' && c <= '9'; }

bool permitidoEnCorreo(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || esDigitoAscii(c) ||
         std::string_view("@._+-").find(c) != std::string_view::npos;
}

}  // namespace

std::string Familiar::nombreCompleto() const { return sirel::nombreCompleto(nombre, apellidos); }

std::vector<std::string> Familiar::telefonos() const {
  std::vector<std::string> lista;
  for (const std::string* telefono : {&telefono1, &telefono2})
    if (!plataforma::texto::recortarBlancos(*telefono).empty()) lista.push_back(*telefono);
  return lista;
}

std::optional<plataforma::red::Url> Familiar::llamar(std::string_view telefono) {
  // The characters taken out are ASCII, so removing their bytes never splits another character;
  // whatever else is left (a combining mark included) is not an ASCII digit and fails below.
  std::string limpio;
  limpio.reserve(telefono.size());
  for (const char c : telefono)
    if (std::string_view(" -.()").find(c) == std::string_view::npos) limpio += c;
  // Only the view drops the "+"; limpio keeps it for the link. "+34 600" is checked as "34600" and
  // gives "tel:+34600", while a second "+" fails as a non-digit.
  const std::string_view cifras = std::string_view(limpio).substr(limpio.starts_with('+') ? 1 : 0);
  if (cifras.size() < 3 || cifras.size() > 15 || !std::all_of(cifras.begin(), cifras.end(), esDigitoAscii))
    return std::nullopt;
  return plataforma::red::Url::analizar("tel:" + limpio);
}

std::optional<plataforma::red::Url> Familiar::escribir(std::string_view correo) {
  const std::string direccion = plataforma::texto::recortarBlancos(correo);
  const std::size_t arroba = direccion.find('@');
  if (arroba == std::string::npos || arroba == 0 || direccion.find('@', arroba + 1) != std::string::npos)
    return std::nullopt;
  // Searching after the "@" ignores earlier dots: "ana.ruiz@casa" fails, and so does "ana@".
  if (direccion.find('.', arroba + 1) == std::string::npos) return std::nullopt;
  // Inner spaces and "?" fail here, so the address cannot begin a mailto query.
  if (!std::all_of(direccion.begin(), direccion.end(), permitidoEnCorreo)) return std::nullopt;
  return plataforma::red::Url::analizar("mailto:" + direccion);
}

}  // namespace sirel
