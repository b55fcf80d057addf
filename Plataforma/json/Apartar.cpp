#include "Plataforma/json/Apartar.h"

#include <cstring>

#include "Plataforma/base/Base64.h"
#include "Plataforma/json/Json.h"

namespace plataforma::json {
namespace {

// Base64 as a JSON string holds it, quotes left out: standard alphabet, padding required, and
// "\/" read as "/" (encoders that escape slashes write it so). Nothing for anything else, which
// then goes to the JSON library as it stands.
std::optional<base::Bytes> base64DeJson(std::string_view crudo) {
  std::string sinEscapes;
  if (crudo.find('\\') != std::string_view::npos) {
    sinEscapes.reserve(crudo.size());
    for (std::size_t i = 0; i < crudo.size(); ++i) {
      if (crudo[i] == '\\') {
        if (i + 1 == crudo.size() || crudo[i + 1] != '/') return std::nullopt;
        ++i;
      }
      sinEscapes += crudo[i];
    }
    crudo = sinEscapes;
  }
  return base::desdeBase64(crudo);
}

// Just enough of a JSON reader to find token boundaries: where a string, a value, a member ends.
// Validation is the JSON library's, which reads everything this one does not take out.
struct Escaner {
  std::string_view t;
  std::size_t i = 0;

  bool hay(char c) const { return i < t.size() && t[i] == c; }
  void blancos() {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
  }
  // At an opening quote: moves past the closing one and gives what lies between.
  std::optional<std::string_view> cadena() {
    if (!hay('"')) return std::nullopt;
    const std::size_t inicio = ++i;
    for (;;) {  // the next quote not escaped: one after an even run of backslashes
      const void* q = i < t.size() ? std::memchr(t.data() + i, '"', t.size() - i) : nullptr;
      if (!q) return std::nullopt;
      i = static_cast<std::size_t>(static_cast<const char*>(q) - t.data());
      std::size_t barras = 0;
      while (i - barras > inicio && t[i - barras - 1] == '\\') ++barras;
      if (barras % 2 == 0) break;
      ++i;
    }
    return t.substr(inicio, i++ - inicio);
  }
  // A member name's text.
  std::optional<std::string> clave() {
    const std::size_t inicio = i;
    auto crudo = cadena();
    if (!crudo) return std::nullopt;
    if (crudo->find('\\') == std::string_view::npos) return std::string(*crudo);
    try {
      return analizar(t.substr(inicio, i - inicio)).get<std::string>();
    } catch (const FalloJSON&) {
      return std::nullopt;  // not a string: the caller reports the text as not shaped right
    } catch (const nlohmann::json::exception&) {
      return std::nullopt;  // the same
    }
  }
  bool saltarValor() {
    int hondo = 0;
    do {
      blancos();
      if (i >= t.size()) return false;
      const char c = t[i];
      if (c == '"') {
        if (!cadena()) return false;
      } else if (c == '{' || c == '[') {
        ++hondo;
        ++i;
      } else if (c == '}' || c == ']') {
        if (--hondo < 0) return false;
        ++i;
      } else if (c == ',' || c == ':') {
        if (hondo == 0) return false;
        ++i;
      } else {
        while (i < t.size() && std::string_view(",:{}[]\" \t\n\r").find(t[i]) == std::string_view::npos) ++i;
      }
    } while (hondo > 0);
    return true;
  }
};

}  // namespace

std::optional<BinariosApartados> apartarBinarios(std::string_view texto, std::string_view miembro) {
  Escaner e{texto};
  BinariosApartados r;
  std::size_t copiado = 0;
  auto seguir = [&](char cierre) {  // after a member: true for another one
    e.blancos();
    if (e.hay(',')) {
      ++e.i;
      return std::optional<bool>(true);
    }
    if (e.hay(cierre)) {
      ++e.i;
      return std::optional<bool>(false);
    }
    return std::optional<bool>();
  };
  e.blancos();
  if (!e.hay('{')) return std::nullopt;
  ++e.i;
  e.blancos();
  for (bool otro = !e.hay('}'); otro;) {
    e.blancos();
    const auto clave = e.clave();
    e.blancos();
    if (!clave || !e.hay(':')) return std::nullopt;
    ++e.i;
    e.blancos();
    if (*clave == miembro && e.hay('{')) {
      ++e.i;
      e.blancos();
      bool otroMiembro = !e.hay('}');
      if (!otroMiembro) ++e.i;
      while (otroMiembro) {
        e.blancos();
        const auto nombre = e.clave();
        e.blancos();
        if (!nombre || !e.hay(':')) return std::nullopt;
        ++e.i;
        e.blancos();
        const std::size_t inicio = e.i;
        std::optional<base::Bytes> bytes;
        if (e.hay('"')) {
          const auto crudo = e.cadena();
          if (!crudo) return std::nullopt;
          bytes = base64DeJson(*crudo);
        } else if (!e.saltarValor()) {
          return std::nullopt;
        }
        if (bytes) {
          r.texto.append(texto.substr(copiado, inicio - copiado));
          r.texto += "null";
          copiado = e.i;
          r.binarios.insert_or_assign(*nombre, std::move(*bytes));
        } else {
          r.binarios.erase(*nombre);  // left in the text for the library to read or refuse
        }
        const auto mas = seguir('}');
        if (!mas) return std::nullopt;
        otroMiembro = *mas;
      }
    } else {
      if (!e.saltarValor()) return std::nullopt;
    }
    const auto mas = seguir('}');
    if (!mas) return std::nullopt;
    otro = *mas;
  }
  r.texto.append(texto.substr(copiado));
  return r;
}

}  // namespace plataforma::json
