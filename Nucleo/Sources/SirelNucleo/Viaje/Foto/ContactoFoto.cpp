#include "SirelNucleo/Viaje/Foto/ContactoFoto.h"

#include <algorithm>

namespace sirel::ContactoFoto {
namespace {

// A byte outside ASCII belongs to a character that is not an e-mail character, so testing
// bytes tests characters.
bool esDeCorreo(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '%' || c == '+' || c == '-' || c == '@';
}

}  // namespace

bool esCorreo(std::string_view texto) {
  const auto arroba = texto.find('@');
  if (arroba == std::string_view::npos || arroba == 0) return false;
  if (!std::all_of(texto.begin(), texto.end(), esDeCorreo)) return false;
  const auto dominio = texto.substr(arroba + 1);
  return dominio.find('@') == std::string_view::npos && dominio.find('.') != std::string_view::npos &&
         dominio.front() != '.' && dominio.back() != '.';
}

}  // namespace sirel::ContactoFoto
