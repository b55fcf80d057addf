#include "Plataforma/texto/Renglon.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

// ICU's UTF-8 macros use C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace plataforma::texto {
namespace {

bool separa(UChar32 c) {
  const int8_t tipo = u_charType(c);
  return tipo == U_CONTROL_CHAR || tipo == U_FORMAT_CHAR || u_isUWhiteSpace(c);
}

void anadir(std::string& salida, UChar32 c) {
  char trozo[U8_MAX_LENGTH];
  int32_t largo = 0;
  U8_APPEND_UNSAFE(trozo, largo, c);  // c is a valid scalar here
  salida.append(trozo, static_cast<std::size_t>(largo));
}

}  // namespace

std::string enUnRenglon(std::string_view texto) {
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const auto n = static_cast<int32_t>(texto.size());
  std::string salida;
  salida.reserve(texto.size());
  bool hueco = false;
  for (int32_t i = 0; i < n;) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0) c = 0xFFFD;
    if (separa(c)) {
      hueco = true;
      continue;
    }
    if (hueco && !salida.empty()) salida += ' ';
    hueco = false;
    anadir(salida, c);
  }
  return salida;
}

std::vector<std::string_view> renglones(std::string_view texto) {
  // The breaks are ASCII or the UTF-8 sequences C2 85, E2 80 A8 and E2 80 A9, none of which can
  // start inside another character's bytes: a scan of bytes finds them.
  std::vector<std::string_view> lineas;
  std::size_t desde = 0;
  for (std::size_t i = 0; i < texto.size();) {
    const auto b = static_cast<unsigned char>(texto[i]);
    std::size_t largo = 0;
    if (b >= 0x0A && b <= 0x0D) {
      largo = b == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n' ? 2 : 1;
    } else if (b == 0xC2 && texto.substr(i, 2) == "\xC2\x85") {
      largo = 2;
    } else if (b == 0xE2 && (texto.substr(i, 3) == "\xE2\x80\xA8" || texto.substr(i, 3) == "\xE2\x80\xA9")) {
      largo = 3;
    }
    if (largo == 0) {
      ++i;
      continue;
    }
    lineas.push_back(texto.substr(desde, i - desde));
    i += largo;
    desde = i;
  }
  lineas.push_back(texto.substr(desde));
  return lineas;
}

}  // namespace plataforma::texto
