/*
 * Turns the text of a contact field into a link, or into nothing when the text breaks a rule. The
 * three builders share no state and follow the same path: trim the text, check it, and hand a
 * string with its scheme to Url::analizar, which can still refuse it. The checks come first
 * because they are narrower than what a URL may hold.
 */
#include "SirelNucleo/Viaje/Enlaces.h"

#include <algorithm>
#include <string>

#include "Plataforma/texto/Unicode.h"

namespace sirel::Enlaces {
namespace {

namespace unicode = plataforma::texto;

template <std::size_t N>
bool entre(const std::array<std::string_view, N>& lista, std::string_view valor) {
  return std::find(lista.begin(), lista.end(), valor) != lista.end();
}

bool soloDigitosAscii(std::string_view texto) {
  return std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool permitidoEnCorreo(char c) {
  // Bytes of characters outside ASCII fail each of these tests, whether char is signed or not, so
  // accented addresses are refused.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("._%+-@").find(c) != std::string_view::npos;
}

std::string minusculasAscii(std::string_view texto) {
  std::string salida(texto);
  for (char& c : salida) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return salida;
}

}  // namespace

std::optional<plataforma::red::Url> telefono(std::string_view texto) {
  const std::string recortado = unicode::recortarBlancos(texto);
  std::string numero;
  // Goes by whole characters, not bytes, since the entries of `quitadosDelTelefono` are texts. "+1
  // (23) 4-5" leaves "+12345", which has five digits and gives "tel:+12345".
  for (const unicode::Rango& caracter : unicode::caracteres(recortado)) {
    if (!entre(quitadosDelTelefono, caracter.en(recortado))) numero += caracter.en(recortado);
  }
  // Only ASCII digits pass, so each byte of the digits part is one character.
  const std::string_view digitos = std::string_view(numero).substr(numero.starts_with('+') ? 1 : 0);
  // The length test also turns away an empty text, which soloDigitosAscii() would accept. A second
  // "+" is still in `digitos` and fails as a non-digit.
  if (digitos.size() < 3 || digitos.size() > 20 || !soloDigitosAscii(digitos)) return std::nullopt;
  return plataforma::red::Url::analizar("tel:" + numero);
}

std::optional<plataforma::red::Url> web(std::string_view texto) {
  std::string direccion = unicode::recortarEspacios(texto);
  if (direccion.empty() || direccion.find(' ') != std::string::npos) return std::nullopt;
  if (direccion.find("://") == std::string::npos) direccion.insert(0, "https://");
  std::optional<plataforma::red::Url> url = plataforma::red::Url::analizar(direccion);
  if (!url) return std::nullopt;
  const std::optional<std::string_view> esquema = url->esquema();
  const std::optional<std::string_view> anfitrion = url->anfitrion();
  // The scheme is lowered just for this comparison, so "HTTPS" qualifies and `url` itself is not
  // altered.
  if (!esquema || !entre(esquemasWeb, minusculasAscii(*esquema))) return std::nullopt;
  if (!anfitrion || anfitrion->empty()) return std::nullopt;
  return url;
}

std::optional<plataforma::red::Url> correo(std::string_view texto) {
  const std::string direccion = unicode::recortarEspacios(texto);
  const std::size_t arroba = direccion.find('@');
  // Refuses an address with no "@", with nothing before it, or with a second one. The character
  // check below cannot do this, as it lets "@" through anywhere.
  if (arroba == std::string::npos || arroba == 0 || direccion.find('@', arroba + 1) != std::string::npos) {
    return std::nullopt;
  }
  const std::string_view dominio = std::string_view(direccion).substr(arroba + 1);
  if (dominio.find('.') == std::string_view::npos || dominio.starts_with('.')) return std::nullopt;
  // Runs over the whole address, the "@" included, which is why that sign is in the permitted set.
  // An inner space is refused here.
  if (!std::all_of(direccion.begin(), direccion.end(), permitidoEnCorreo)) return std::nullopt;
  return plataforma::red::Url::analizar("mailto:" + direccion);
}

}  // namespace sirel::Enlaces
