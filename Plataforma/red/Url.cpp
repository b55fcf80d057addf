/*
 * Splits a URL's text into its parts in one pass and keeps them as offsets into a single stored
 * copy. The parser cuts from the right first (fragment, then query), then from the left (scheme,
 * authority), and what remains is the path. Each piece is checked against the characters it may
 * hold before the parse succeeds, so the accessors only slice and never check again. Offsets,
 * unlike views, stay right when the object is copied or moved.
 */
#include "Plataforma/red/Url.h"

namespace plataforma::red {
namespace {

bool esAlfa(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool esDigito(char c) { return c >= '0' && c <= '9'; }
bool esHex(char c) { return esDigito(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool noReservado(char c) { return esAlfa(c) || esDigito(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool subDelimitador(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

// Every character is unreserved, a sub-delimiter, one of `otros`, or a "%" with two
// hexadecimal digits.
bool soloPermitidos(std::string_view parte, std::string_view otros) {
  for (std::size_t i = 0; i < parte.size(); ++i) {
    const char c = parte[i];
    if (c == '%') {
      // "%4" fails here (0 + 2 >= 2), while "%41" passes and the index skips its two digits.
      if (i + 2 >= parte.size() || !esHex(parte[i + 1]) || !esHex(parte[i + 2])) return false;
      i += 2;
    } else if (!noReservado(c) && !subDelimitador(c) && otros.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

bool soloDigitos(std::string_view parte) {
  // An empty part passes, which lets "a:" through as a host with an empty port.
  for (char c : parte) {
    if (!esDigito(c)) return false;
  }
  return true;
}

bool esEsquema(std::string_view parte) {
  if (parte.empty() || !esAlfa(parte.front())) return false;
  for (char c : parte) {
    if (!esAlfa(c) && !esDigito(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// Inside "[" and "]": an IPv6 address (its characters only) or "v" hex "." text.
bool esLiteralIP(std::string_view dentro) {
  if (dentro.empty()) return false;
  if (dentro.front() == 'v' || dentro.front() == 'V') {
    const std::size_t punto = dentro.find('.');
    // Refuses "v1" (no dot), "v.a" (no hexadecimal digit) and "v1." (nothing after the dot).
    if (punto == std::string_view::npos || punto == 1 || punto + 1 == dentro.size()) return false;
    for (char c : dentro.substr(1, punto - 1)) {
      if (!esHex(c)) return false;
    }
    for (char c : dentro.substr(punto + 1)) {
      if (!noReservado(c) && !subDelimitador(c) && c != ':') return false;
    }
    return true;
  }
  if (dentro.find(':') == std::string_view::npos) return false;
  for (char c : dentro) {
    if (!esHex(c) && c != ':' && c != '.') return false;
  }
  return true;
}

}  // namespace

std::optional<Url> Url::analizar(std::string_view texto) {
  if (texto.empty()) return std::nullopt;
  constexpr auto npos = std::string_view::npos;
  Url url;
  url.texto_ = std::string(texto);

  // Fragment and query first: anything may follow them.
  std::size_t finDeConsulta = texto.find('#');
  if (finDeConsulta != npos && !soloPermitidos(texto.substr(finDeConsulta + 1), ":@/?")) return std::nullopt;
  if (finDeConsulta == npos) finDeConsulta = texto.size();
  // Searched only before the "#", so the "?" in "a#b?c" belongs to the fragment.
  std::size_t finDeRuta = texto.substr(0, finDeConsulta).find('?');
  if (finDeRuta != npos && !soloPermitidos(texto.substr(finDeRuta + 1, finDeConsulta - finDeRuta - 1), ":@/?")) {
    return std::nullopt;
  }
  if (finDeRuta == npos) finDeRuta = finDeConsulta;

  // A colon before any slash ends the scheme; a relative reference has none there.
  std::size_t i = 0;
  const std::string_view antes = texto.substr(0, finDeRuta);
  const std::size_t dosPuntos = antes.find(':');
  // With no slash, find gives npos, the largest value, so the colon still counts. In "//a:80" and
  // "b/c:d" the slash comes first and there is no scheme.
  if (dosPuntos != npos && dosPuntos < antes.find('/')) {
    if (!esEsquema(antes.substr(0, dosPuntos))) return std::nullopt;
    url.esquema_ = Tramo{0, dosPuntos};
    i = dosPuntos + 1;
  }

  if (antes.substr(i).starts_with("//")) {
    const std::size_t inicio = i + 2;
    std::size_t fin = antes.find('/', inicio);
    if (fin == npos) fin = antes.size();
    const std::string_view autoridad = antes.substr(inicio, fin - inicio);
    std::size_t anfitrion = 0;
    const std::size_t arroba = autoridad.find('@');
    if (arroba != npos) {
      const std::string_view informacion = autoridad.substr(0, arroba);
      if (!soloPermitidos(informacion, ":")) return std::nullopt;
      const std::size_t separador = informacion.find(':');
      url.usuario_ = Tramo{inicio, separador == npos ? arroba : separador};
      if (separador != npos) url.contrasena_ = Tramo{inicio + separador + 1, arroba - separador - 1};
      anfitrion = arroba + 1;
    }
    const std::string_view resto = autoridad.substr(anfitrion);
    std::size_t largo = 0;
    // A bracketed host is measured by its "]", since its own colons would otherwise be taken for
    // the start of the port.
    if (resto.starts_with('[')) {
      const std::size_t cierre = resto.find(']');
      if (cierre == npos || !esLiteralIP(resto.substr(1, cierre - 1))) return std::nullopt;
      largo = cierre + 1;
    } else {
      largo = resto.find(':');
      if (largo == npos) largo = resto.size();
      // No extra characters are allowed, so a second "@" or a stray bracket is refused here. An
      // empty host passes.
      if (!soloPermitidos(resto.substr(0, largo), "")) return std::nullopt;
    }
    const std::string_view puerto = resto.substr(largo);
    // After "]" only a port may follow: "[::1]:80" leaves ":80", but "[::1]x" is refused.
    if (!puerto.empty() && (puerto.front() != ':' || !soloDigitos(puerto.substr(1)))) return std::nullopt;
    url.anfitrion_ = Tramo{inicio + anfitrion, largo};
    i = fin;
  }

  // After an authority, this is empty or starts with "/", because the authority ran up to the
  // first slash.
  if (!soloPermitidos(antes.substr(i), ":@/")) return std::nullopt;
  url.ruta_ = Tramo{i, finDeRuta - i};
  return url;
}

// The view points into `texto_`, so it must not outlive this object or a change to it.
std::optional<std::string_view> Url::parte(const std::optional<Tramo>& tramo) const {
  if (!tramo) return std::nullopt;
  return std::string_view(texto_).substr(tramo->inicio, tramo->largo);
}

std::optional<std::string_view> Url::esquema() const { return parte(esquema_); }

std::optional<std::string_view> Url::anfitrion() const { return parte(anfitrion_); }

std::optional<std::string_view> Url::nombreDeAnfitrion() const {
  std::optional<std::string_view> anfitrion = parte(anfitrion_);
  // The parser ends a bracketed host at its "]", so dropping one character from each end is
  // enough: 5 - 2 leaves the 3 of "::1".
  if (anfitrion && anfitrion->starts_with('[')) *anfitrion = anfitrion->substr(1, anfitrion->size() - 2);
  return anfitrion;
}

std::optional<std::string_view> Url::usuario() const { return parte(usuario_); }

std::optional<std::string_view> Url::contrasena() const { return parte(contrasena_); }

}  // namespace plataforma::red
