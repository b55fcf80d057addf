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

}  // namespace plataforma::texto
