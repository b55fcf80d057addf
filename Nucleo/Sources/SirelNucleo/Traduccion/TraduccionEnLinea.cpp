/*
 * Translates text through an online HTTP service, one piece after another. traducir cuts the text
 * with trozos, builds each address with peticion, fetches it through the given session and has
 * leer check and decode the reply. Replies that cannot be used become a FalloTraduccion, which
 * mensaje words for the user, while other network failures pass through unchanged. A failure in
 * one piece ends the whole call, so no partial translation is returned.
 */
#include "SirelNucleo/Traduccion/TraduccionEnLinea.h"

#include <cmath>
#include <limits>
#include <optional>

#include "Plataforma/json/Json.h"
#include "Plataforma/red/ConstructorDeUrl.h"
#include "Plataforma/texto/Textos.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

using plataforma::texto::Rango;

const char* nombre(ErrorTraduccionEnLinea caso) {
  switch (caso) {
    case ErrorTraduccionEnLinea::servicioCaido: return "servicioCaido";
    case ErrorTraduccionEnLinea::limiteDelDia: return "limiteDelDia";
    case ErrorTraduccionEnLinea::noTraduce: return "noTraduce";
  }
  return "?";
}

// Bytes a lead byte of UTF-8 starts; 1 for anything that is no lead byte.
std::size_t largoDePunto(unsigned char b) {
  if (b >= 0xF0 && b < 0xF8) return 4;
  // Values from 0xF8 up also reach this test, hence the second check: 0xE3 gives 3 and 0xFF gives
  // 1.
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

// Every code point of the character is white space or a line break ("\r\n" is).
bool esBlanco(std::string_view caracter) {
  for (std::size_t i = 0; i < caracter.size();) {
    // The minimum keeps a sequence cut off at the end inside the view, and a length of at least 1
    // makes the loop advance.
    const std::size_t largo = std::min(largoDePunto(static_cast<unsigned char>(caracter[i])), caracter.size() - i);
    if (!plataforma::texto::esEspacio(plataforma::texto::primerPunto(caracter.substr(i, largo)))) return false;
    i += largo;
  }
  return !caracter.empty();
}

bool esMarca(std::string_view c) {
  return c == "." || c == "!" || c == "?" || c == ";" || c == "\n" || c == "\u3002";
}

// One pass from left to right, in which inserted text is not searched again. de must not be empty,
// or the search would find the same place forever.
void reemplazarTodo(std::string& texto, std::string_view de, std::string_view por) {
  std::string resultado;
  std::size_t desde = 0;
  for (std::size_t en = texto.find(de); en != std::string::npos; en = texto.find(de, desde)) {
    resultado.append(texto, desde, en - desde);
    resultado += por;
    desde = en + de.size();
  }
  // Each match moves desde past a non-empty de, so 0 here means nothing was found and texto can
  // stay as it is.
  if (desde == 0) return;
  resultado.append(texto, desde, std::string::npos);
  texto = std::move(resultado);
}

// An optional sign and decimal digits, as a number that fits; nothing otherwise.
std::optional<std::int64_t> enteroDeTexto(std::string_view texto) {
  bool negativo = false;
  if (!texto.empty() && (texto[0] == '+' || texto[0] == '-')) {
    negativo = texto[0] == '-';
    texto.remove_prefix(1);
  }
  if (texto.empty()) return std::nullopt;
  std::uint64_t valor = 0;
  // The negative range reaches one further: 2^63 against 2^63 - 1.
  const std::uint64_t tope = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negativo ? 1 : 0);
  for (char c : texto) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto cifra = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so valor cannot overflow. With the positive limit, which ends in
    // 5807, and valor 922337203685477580, a next digit of 7 still passes, but 8 lowers the
    // quotient to 922337203685477579 and is refused.
    if (valor > (tope - cifra) / 10) return std::nullopt;
    valor = valor * 10 + cifra;
  }
  // Negating valor - 1 and then subtracting 1 reaches the lowest int64 without converting 2^63
  // itself: 5 becomes -4 - 1 = -5. Zero is set apart because valor - 1 would wrap around.
  if (negativo) return valor == 0 ? 0 : -static_cast<std::int64_t>(valor - 1) - 1;
  return static_cast<std::int64_t>(valor);
}

// The service's own status: an integer member (200.0 is one), or a text of one; 0 when it is
// neither.
std::int64_t estadoDelServicio(const plataforma::json::Json& respuesta) {
  const auto miembro = respuesta.find("responseStatus");
  if (miembro == respuesta.end()) return 0;
  if (miembro->is_number_unsigned()) {
    // Read as unsigned first, so a number too large for int64 gives 0 instead of turning negative.
    const auto valor = miembro->get<std::uint64_t>();
    return valor > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? 0
                                                                                         : static_cast<std::int64_t>(valor);
  }
  if (miembro->is_number_integer()) return miembro->get<std::int64_t>();
  if (miembro->is_number_float()) {
    const double valor = miembro->get<double>();
    // 2^63 is the first double past the range; NaN fails every comparison.
    if (!(valor >= -9223372036854775808.0 && valor < 9223372036854775808.0) || std::trunc(valor) != valor) return 0;
    return static_cast<std::int64_t>(valor);
  }
  // "429" gives 429, while "200 OK" holds more than digits and gives 0.
  if (miembro->is_string()) return enteroDeTexto(miembro->get_ref<const std::string&>()).value_or(0);
  return 0;
}

}  // namespace

// The status is kept for servicioCaido alone, whose detail then ends like "servicioCaido(503)".
// For the other cases it is set to 0, so two such failures compare equal whatever status was
// passed.
FalloTraduccion falloTraduccion(ErrorTraduccionEnLinea caso, std::int64_t estado) {
  std::string detalle = "ErrorTraduccionEnLinea.";
  detalle += nombre(caso);
  const bool conEstado = caso == ErrorTraduccionEnLinea::servicioCaido;
  if (conEstado) detalle += "(" + std::to_string(estado) + ")";
  return FalloTraduccion(caso, std::move(detalle), conEstado ? estado : 0);
}

bool operator==(const FalloTraduccion& a, const FalloTraduccion& b) {
  return a.caso() == b.caso() && a.estado() == b.estado();
}

std::string mensaje(const FalloTraduccion& fallo) {
  using plataforma::texto::kDominioNucleo;
  switch (fallo.caso()) {
    case ErrorTraduccionEnLinea::servicioCaido:
      // %lld expects a long long, hence the cast: int64_t is a plain long on some platforms.
      return plataforma::texto::traducirCon(
          kDominioNucleo, "El traductor por internet no responde (%lld). Prueba en un rato o descarga el idioma.",
          {static_cast<long long>(fallo.estado())});
    case ErrorTraduccionEnLinea::limiteDelDia:
      return plataforma::texto::traducir(kDominioNucleo,
                                         "Se acabaron las traducciones por internet de hoy. Descarga el idioma en "
                                         "«Idiomas sin internet» para seguir.");
    case ErrorTraduccionEnLinea::noTraduce:
      return plataforma::texto::traducir(kDominioNucleo, "Ese idioma no se puede traducir por internet.");
  }
  return {};
}

// Parsed once, on the first call. The dereference relies on the literal being accepted by the
// parser, so any edit to it has to remain a valid address.
const plataforma::red::Url& TraduccionEnLinea::direccion() {
  static const plataforma::red::Url url = *plataforma::red::Url::analizar("https://api.mymemory.translated.net/get");
  return url;
}

// Chinese and Portuguese are sent with their full code; for other languages the base alone goes
// out, so their variants share one code.
std::string TraduccionEnLinea::codigo(const Idioma& idioma) {
  const std::string base = idioma.base();
  return base == "zh" || base == "pt" ? idioma.codigo : base;
}

plataforma::red::Peticion TraduccionEnLinea::peticion(std::string_view texto, const Idioma& de, const Idioma& a,
                                                      const plataforma::red::Url& base) {
  plataforma::red::Peticion p;
  p.direccion =
      plataforma::red::ConstructorDeUrl(base).consulta("q", texto).consulta("langpair", codigo(de) + "|" + codigo(a)).url();
  p.metodo = "GET";
  // The limit applies to each piece, so a long text may take a multiple of it.
  p.plazo = std::chrono::seconds(20);
  return p;
}

// Cuts greedily, in characters rather than bytes. If maximo were 10, "Hola. Que tal estas" would
// first be cut after the full stop, giving "Hola."; the next window has no mark, so it is cut at
// its last space, giving "Que tal", and "estas" is the rest. A window with neither mark nor space
// is cut at full length.
std::vector<std::string> TraduccionEnLinea::trozos(std::string_view entrada) {
  const std::string texto = plataforma::texto::recortarEspacios(entrada);
  const std::vector<Rango> cs = plataforma::texto::caracteres(texto);
  const std::size_t n = cs.size();

  // For each character, the position of the last cut mark and of the last space at or before
  // it (n when there is none), so that finding a window's cut costs nothing.
  std::vector<std::size_t> ultimaMarca(n), ultimoEspacio(n);
  for (std::size_t i = 0, marca = n, espacio = n; i < n; ++i) {
    const std::string_view c = cs[i].en(texto);
    if (esMarca(c)) marca = i;
    if (c == " ") espacio = i;
    ultimaMarca[i] = marca;
    ultimoEspacio[i] = espacio;
  }
  const auto byteDe = [&](std::size_t i) { return i < n ? cs[i].inicio : texto.size(); };

  std::vector<std::string> piezas;
  std::size_t i = 0;  // where the rest starts
  // i does not pass n, because a cut lies at most maximo characters on, which is still inside the
  // text; the unsigned difference cannot wrap.
  while (n - i > maximo) {
    const std::size_t ultimo = i + maximo - 1;
    std::size_t corte = i + maximo;
    // Both tests are needed: n means no mark at all and would pass the second one, and a mark
    // before i belongs to an earlier piece.
    if (ultimaMarca[ultimo] != n && ultimaMarca[ultimo] >= i) {
      corte = ultimaMarca[ultimo] + 1;
    } else if (ultimoEspacio[ultimo] != n && ultimoEspacio[ultimo] >= i) {
      // The rest starts with a non-blank character, so this space lies after i and the loop moves
      // forward.
      corte = ultimoEspacio[ultimo];
    }
    std::string pieza =
        plataforma::texto::recortarEspacios(std::string_view(texto).substr(byteDe(i), byteDe(corte) - byteDe(i)));
    if (!pieza.empty()) piezas.push_back(std::move(pieza));
    i = corte;
    while (i < n && esBlanco(cs[i].en(texto))) ++i;
  }
  // A blank input reaches this with n equal to 0 and gives no pieces, so traducir sends no request
  // and returns an empty text.
  if (i < n) piezas.emplace_back(texto.substr(byteDe(i)));
  return piezas;
}

std::string TraduccionEnLinea::leer(std::int64_t estado, plataforma::base::VistaDeBytes datos) {
  using Caso = ErrorTraduccionEnLinea;
  // An HTTP 429 ends here as servicioCaido; only a 429 inside the body counts as the daily limit.
  if (estado != 200) throw falloTraduccion(Caso::servicioCaido, estado);

  plataforma::json::Json respuesta;
  try {
    respuesta = plataforma::json::analizar(plataforma::base::textoDe(datos));
  } catch (const plataforma::json::FalloJSON&) {
    // Status 200 in this and the next failures tells that the HTTP exchange worked but the body
    // could not be used.
    throw falloTraduccion(Caso::servicioCaido, 200);
  }
  if (!respuesta.is_object()) throw falloTraduccion(Caso::servicioCaido, 200);
  const auto datosDeRespuesta = respuesta.find("responseData");
  if (datosDeRespuesta == respuesta.end() || !datosDeRespuesta->is_object())
    throw falloTraduccion(Caso::servicioCaido, 200);
  const auto traducido = datosDeRespuesta->find("translatedText");
  if (traducido == datosDeRespuesta->end() || !traducido->is_string()) throw falloTraduccion(Caso::servicioCaido, 200);

  const std::int64_t delServicio = estadoDelServicio(respuesta);
  const auto agotado = respuesta.find("quotaFinished");
  // Checked before the service's status, so a spent quota is reported as such even when that
  // status says 200.
  if (agotado != respuesta.end() && agotado->is_boolean() && agotado->get<bool>())
    throw falloTraduccion(Caso::limiteDelDia);
  if (delServicio == 429) throw falloTraduccion(Caso::limiteDelDia);
  // A missing or unreadable status arrives as 0 and is reported as noTraduce too.
  if (delServicio != 200) throw falloTraduccion(Caso::noTraduce);

  // "&amp;" last, so that an escaped entity ("&amp;lt;") keeps one level.
  std::string resultado = traducido->get<std::string>();
  reemplazarTodo(resultado, "&#39;", "'");
  reemplazarTodo(resultado, "&quot;", "\"");
  reemplazarTodo(resultado, "&lt;", "<");
  reemplazarTodo(resultado, "&gt;", ">");
  reemplazarTodo(resultado, "&amp;", "&");
  return resultado;
}

std::string TraduccionEnLinea::traducir(std::string_view texto, const Idioma& de, const Idioma& a,
                                        plataforma::red::RedHTTP& sesion, const plataforma::red::Url& base) {
  std::string resultado;
  bool primero = true;
  for (const std::string& pieza : trozos(texto)) {
    const plataforma::red::Peticion p = peticion(pieza, de, a, base);
    std::string traducida;
    try {
      // Only the address and the time limit are handed on, so other fields set in peticion have no
      // effect on this call.
      const plataforma::red::RespuestaHTTP respuesta = sesion.pedir(p.direccion, {}, p.plazo);
      traducida = leer(respuesta.estado, respuesta.cuerpo);
    } catch (const plataforma::red::FalloDeRed& fallo) {
      // What came back is no HTTP reply: it counts as status 0.
      if (fallo.caso() != plataforma::red::ErrorDeRed::respuesta) throw;
      // leer throws for any status but 200, so this line raises servicioCaido with 0 and does not
      // go on to the joining below.
      traducida = leer(0, {});
    }
    // A flag rather than a test for an empty resultado, so the separator is still added when the
    // first translation came back empty.
    if (!primero) resultado += ' ';
    resultado += traducida;
    primero = false;
  }
  return resultado;
}

}  // namespace sirel
