/*
 * Builds a request address by splitting an absolute base into path, query and fragment, appending
 * encoded text to the first two, and joining them again at the end. The pieces stay apart so that
 * path components and query fields can be added in any order.
 */
#include "Plataforma/red/ConstructorDeUrl.h"

#include <optional>

#include "Plataforma/base/Fallo.h"

namespace plataforma::red {
namespace {

bool noReservado(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool deRuta(char c) { return noReservado(c) || std::string_view("!$&'()*+,;=:@").find(c) != std::string_view::npos; }

template <typename Permitido>
void codificar(std::string& salida, std::string_view texto, Permitido permitido) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : texto) {
    if (permitido(c)) {
      salida += c;
    } else {
      // Unsigned, so a byte above 0x7F cannot give a negative index: 0xE9 becomes "%E9".
      const auto b = static_cast<unsigned char>(c);
      salida += '%';
      salida += kHex[b >> 4];
      salida += kHex[b & 15];
    }
  }
}

}  // namespace

std::string codificarNoReservados(std::string_view texto) {
  std::string salida;
  salida.reserve(texto.size());
  codificar(salida, texto, noReservado);
  return salida;
}

ConstructorDeUrl::ConstructorDeUrl(const Url& base) {
  const std::optional<std::string_view> anfitrion = base.anfitrion();
  if (!base.esquema() || !anfitrion || anfitrion->empty()) {
    throw base::Fallo(ErrorDePeticion::direccion, "not an absolute address: " + base.texto());
  }
  const std::string_view texto = base.texto();
  const std::size_t almohadilla = texto.find('#');
  const std::string_view sinFragmento = texto.substr(0, almohadilla);
  if (almohadilla != std::string_view::npos) fragmento_ = std::string(texto.substr(almohadilla));
  const std::size_t interrogacion = sinFragmento.find('?');
  ruta_ = std::string(sinFragmento.substr(0, interrogacion));
  if (interrogacion != std::string_view::npos) {
    consulta_ = std::string(sinFragmento.substr(interrogacion + 1));
    // Kept apart from the text so that a base ending in a bare "?" keeps it.
    hayConsulta_ = true;
  }
}

ConstructorDeUrl& ConstructorDeUrl::ruta(std::string_view componente) {
  // Dots pass through the encoding unchanged, so these two need refusing; "../x" is accepted and
  // becomes "..%2Fx".
  if (componente == "." || componente == "..") {
    throw base::Fallo(ErrorDePeticion::direccion, "a path component may not be \".\" or \"..\"");
  }
  // After "scheme://authority" the path is empty or starts with "/".
  const std::size_t inicioDeRuta = ruta_.find('/', ruta_.find("//") + 2);
  if (inicioDeRuta == std::string::npos || ruta_.back() != '/') ruta_ += '/';
  codificar(ruta_, componente, deRuta);
  return *this;
}

ConstructorDeUrl& ConstructorDeUrl::consulta(std::string_view nombre, std::string_view valor) {
  // Only a non-empty query needs a separator: "x=1" grows to "x=1&q=2", while an empty one becomes
  // "q=2".
  if (hayConsulta_ && !consulta_.empty()) consulta_ += '&';
  hayConsulta_ = true;
  codificar(consulta_, nombre, noReservado);
  consulta_ += '=';
  codificar(consulta_, valor, noReservado);
  return *this;
}

Url ConstructorDeUrl::url() const {
  std::string texto = ruta_;
  if (hayConsulta_) {
    texto += '?';
    texto += consulta_;
  }
  texto += fragmento_;
  // Built only from a valid absolute address and encoded parts: it always parses.
  return *Url::analizar(texto);
}

}  // namespace plataforma::red
