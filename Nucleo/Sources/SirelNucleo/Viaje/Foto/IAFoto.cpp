/*
 * Merges an AI's JSON reply into the data already read from a photo, keeping a value only when the
 * photo text supports it. The reply is cut down to its JSON object, and each text member for a
 * field still empty goes through aceptableEn, which sends it to a check for its kind: a closed
 * list, a date, a run of digits or a folded search. One Texto serves a whole merge, so the folded
 * text, digits, numbers and times are shared between checks. The public checks at the end run the
 * same code with a Texto of their own.
 */
#include "SirelNucleo/Viaje/Foto/IAFoto.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Foto/FechasFoto.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel::IAFoto {

// The eleven keys must stay the names that aceptableEn knows, and the kinds listed must match
// tipos() and tiposSitio(), or good replies are dropped. Asking for values copied as they appear
// matters because most text fields are later searched for in the photo text.
const std::string_view instrucciones =
    "Te paso el texto le\u00EDdo de la foto de una reserva o de un sitio de viaje. Responde SOLO con un objeto "
    "JSON con estas claves, y omite las que no est\u00E9n en el texto: tipo (vuelo, hotel, actividad o "
    "alquiler), tipoSitio (hotel, playa, zonaTuristica, restaurante, museo, transporte u otros), nombre (del "
    "hotel, sitio o actividad), desde y hasta (AAAA-MM-DD o AAAA-MM-DDTHH:MM, hora local), vuelo (n\u00FAmero "
    "de vuelo), localizador (c\u00F3digo de la reserva), direccion, telefono, correo, web. Copia los valores tal "
    "y como aparecen en el texto. No inventes nada.";

namespace {

namespace unicode = plataforma::texto;
namespace json = plataforma::json;

// Counted in characters, not bytes, so accented letters do not use up the limit faster.
constexpr std::size_t kLargoMaximo = 120;

// The fold of `texto` with its white space runs made single spaces, no space at either end.
std::string normalizar(std::string_view texto) {
  // Kept in a local because the pieces are read as views while the loop runs. "Hotel  Sol" and
  // "HOTEL", a line break, "sol" both end as "hotel sol".
  const std::string doblado = TextoFoto::doblar(texto);
  std::string salida;
  for (const std::string_view pieza : TextoFoto::piezas(doblado)) {
    if (!salida.empty()) salida += ' ';
    salida += pieza;
  }
  return salida;
}

// The photo text as every check looks at it, each form worked out once and only when a check
// first needs it.
class Texto {
 public:
  // Holds a view, so the photo text must outlive this object. The accessors fill caches without a
  // lock: keep one object per call and do not share it between threads.
  explicit Texto(std::string_view texto) : texto_(texto) {}

  const std::string& normalizado() {
    if (!normalizado_) normalizado_ = normalizar(texto_);
    return *normalizado_;
  }
  const std::string& cifras() {
    if (!cifras_) cifras_ = TextoFoto::cifras(texto_);
    return *cifras_;
  }
  const std::vector<std::int64_t>& numeros() {
    if (!numeros_) numeros_ = TextoFoto::numeros(texto_);
    return *numeros_;
  }
  const std::vector<FechasFoto::Hora>& horas() {
    if (!horas_) {
      // Set to an empty list first, so that a text without times is also remembered and not read
      // again.
      horas_.emplace();
      // Line by line, because horasDe may take "am" or "pm" from the next token: a "2:30" ending
      // one line must not be moved by a "pm" that opens the next.
      for (const std::string& linea : TextoFoto::lineas(texto_)) {
        const auto deLinea = FechasFoto::horasDe(TextoFoto::fichas(TextoFoto::doblar(linea)));
        horas_->insert(horas_->end(), deLinea.begin(), deLinea.end());
      }
    }
    return *horas_;
  }

 private:
  std::string_view texto_;
  std::optional<std::string> normalizado_;
  std::optional<std::string> cifras_;
  std::optional<std::vector<std::int64_t>> numeros_;
  std::optional<std::vector<FechasFoto::Hora>> horas_;
};

bool estaEn(std::string_view valor, Texto& texto) {
  const std::string buscado = normalizar(valor);
  // The empty text is in every text: it would bear out anything.
  return !buscado.empty() && texto.normalizado().find(buscado) != std::string::npos;
}

// False for an empty piece, which makes fechaEn refuse "2024--0403": it has ten bytes and three
// parts, but the middle one is empty.
bool soloCifras(std::string_view pieza) {
  return !pieza.empty() && std::all_of(pieza.begin(), pieza.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool fechaEn(std::string_view valor, Texto& texto) {
  const std::size_t t = valor.find('T');
  const std::string_view fecha = valor.substr(0, t);
  // Ten bytes of digits and "-" are ten characters; anything else is more bytes or no digit.
  if (fecha.size() != 10) return false;
  std::vector<std::string_view> partes;
  // Splits at every "-" and keeps empty parts: "2024-04-03" gives "2024", "04" and "03", while
  // "2024/04/03" stays one part and is refused below.
  for (std::size_t inicio = 0;;) {
    const std::size_t guion = fecha.find('-', inicio);
    partes.push_back(fecha.substr(inicio, guion == std::string_view::npos ? guion : guion - inicio));
    if (guion == std::string_view::npos) break;
    inicio = guion + 1;
  }
  if (partes.size() != 3 || !std::all_of(partes.begin(), partes.end(), soloCifras)) return false;
  // The results are dereferenced unchecked: ten bytes less two hyphens leave eight digits for
  // three non-empty parts, far too few to overflow. Loosening the checks above would break this.
  const auto dia = DiaDeFoto::real(*TextoFoto::entero(partes[0]), *TextoFoto::entero(partes[1]),
                                   *TextoFoto::entero(partes[2]));
  if (!dia) return false;
  const auto& numeros = texto.numeros();
  // The day number alone is looked up; the month, which a photo may write as a word, and the year
  // are not compared with the text.
  if (std::find(numeros.begin(), numeros.end(), dia->dia) == numeros.end()) return false;
  if (t == std::string_view::npos) return true;

  const std::string_view tiempo = valor.substr(t + 1);
  const std::size_t dosPuntos = tiempo.find(':');
  // Exactly one ":" is allowed, so "14:30:00" is refused, and so is a "T" with nothing after it.
  if (dosPuntos == std::string_view::npos || tiempo.find(':', dosPuntos + 1) != std::string_view::npos) return false;
  const std::string_view horas = tiempo.substr(0, dosPuntos);
  const std::string_view minutos = tiempo.substr(dosPuntos + 1);
  if (horas.empty() || unicode::contarCaracteres(horas) > 2 || unicode::contarCaracteres(minutos) != 2) return false;
  const auto h = TextoFoto::entero(horas);
  const auto m = TextoFoto::entero(minutos);
  if (!h || !m || *h > 23 || *m > 59) return false;
  const auto& escritas = texto.horas();
  // Hour and minute must come from the same written time. "2:30 pm" in the photo is held as 14 and
  // 30, so "T14:30" is accepted and "T02:30" needs another time to support it.
  return std::find(escritas.begin(), escritas.end(), FechasFoto::Hora{*h, *m}) != escritas.end();
}

bool aceptableEn(std::string_view campo, std::string_view valor, Texto& texto) {
  if (campo == "tipo") return tipos().count(valor) > 0;
  if (campo == "tipoSitio") return tiposSitio().count(valor) > 0;
  if (campo == "desde" || campo == "hasta") return fechaEn(valor, texto);
  if (campo == "telefono") {
    // Separators do not count: "600 00 00 00" becomes "600000000", nine digits, and matches
    // however the photo spaces them. A country prefix that the photo lacks makes the search fail.
    const std::string suyas = TextoFoto::cifras(valor);
    return suyas.size() >= 9 && texto.cifras().find(suyas) != std::string::npos;
  }
  if (campo == "web") return estaEn(sinEsquema(valor), texto);
  if (campo == "nombre" || campo == "vuelo" || campo == "localizador" || campo == "direccion" || campo == "correo")
    return unicode::contarCaracteres(valor) <= kLargoMaximo && estaEn(valor, texto);
  return false;
}

}  // namespace

const std::unordered_set<std::string_view>& tipos() {
  static const std::unordered_set<std::string_view> conjunto = {"vuelo", "hotel", "actividad", "alquiler"};
  return conjunto;
}

const std::unordered_set<std::string_view>& tiposSitio() {
  static const std::unordered_set<std::string_view> conjunto = {"hotel",  "playa",      "zonaTuristica", "restaurante",
                                                                "museo",  "transporte", "otros"};
  return conjunto;
}

std::string contenido(std::string_view texto, DiaDeFoto hoy) {
  // Three 64-bit numbers of at most 20 characters, two hyphens and the final null need 63 bytes,
  // so the text is never cut.
  char fecha[80];
  std::snprintf(fecha, sizeof fecha, "%04lld-%02lld-%02lld", static_cast<long long>(hoy.anio),
                static_cast<long long>(hoy.mes), static_cast<long long>(hoy.dia));
  std::string salida = "Hoy es ";
  salida += fecha;
  salida += ".\n\n";
  salida += texto;
  return salida;
}

namespace {

// The object objeto() reads, as the parsed tree.
std::optional<json::Json> arbolDelObjeto(std::string_view respuesta) {
  // Words around the object are tolerated by taking the widest span. Two separate objects in one
  // reply therefore form a single span that does not parse, and give nothing.
  const std::size_t abre = respuesta.find('{');
  const std::size_t cierra = respuesta.rfind('}');
  if (abre == std::string_view::npos || cierra == std::string_view::npos || cierra < abre) return std::nullopt;
  json::Json arbol;
  // The parser reports bad input by throwing; turning that into nullopt here is what lets
  // completar fall back to the data it was given.
  try {
    arbol = json::analizar(respuesta.substr(abre, cierra - abre + 1));
  } catch (const json::FalloJSON&) {
    return std::nullopt;
  }
  if (!arbol.is_object()) return std::nullopt;
  return arbol;
}

}  // namespace

std::optional<std::map<std::string, json::Json>> objeto(std::string_view respuesta) {
  std::optional<json::Json> arbol = arbolDelObjeto(respuesta);
  if (!arbol) return std::nullopt;
  std::map<std::string, json::Json> miembros;
  for (auto& [clave, valor] : arbol->items()) miembros.emplace(clave, std::move(valor));
  return miembros;
}

DatosDeFoto completar(const DatosDeFoto& datos, std::string_view respuesta, std::string_view texto) {
  // The members in the reply's order: their keys are distinct, so the order changes nothing, and
  // no tree of all of them is built.
  const std::optional<json::Json> arbol = arbolDelObjeto(respuesta);
  if (!arbol) return datos;
  Texto foto(texto);
  std::map<std::string, std::string> campos = datos.campos();
  for (const auto& [clave, valor] : arbol->items()) {
    // Fields already read from the photo are in campos from the start, so this test is what keeps
    // them from being replaced. Numbers, nulls and nested values are skipped, not converted.
    if (!valor.is_string() || campos.count(clave)) continue;
    std::string recortado = unicode::recortarEspacios(valor.get_ref<const std::string&>());
    if (recortado.empty() || !aceptableEn(clave, recortado, foto)) continue;
    campos.emplace(clave, std::move(recortado));
  }
  DatosDeFoto salida = DatosDeFoto::desdeCampos(campos);
  // Text order is time order for these forms, and a bare day sorts before the same day with a
  // time: "2024-04-03" as hasta is removed when desde is "2024-04-03T10:00".
  if (salida.desde && salida.hasta && !(*salida.hasta > *salida.desde)) salida.hasta.reset();
  return salida;
}

// Prepares the photo text anew on each call; to check many fields against one photo, share a Texto
// as completar does.
bool aceptable(std::string_view campo, std::string_view valor, std::string_view texto) {
  Texto foto(texto);
  return aceptableEn(campo, valor, foto);
}

bool fechaEnTexto(std::string_view valor, std::string_view texto) {
  Texto foto(texto);
  return fechaEn(valor, foto);
}

bool esta(std::string_view valor, std::string_view texto) {
  Texto foto(texto);
  return estaEn(valor, foto);
}

// The result is a view into `valor` and lives no longer than its text. At most one prefix is
// removed.
std::string_view sinEsquema(std::string_view valor) {
  for (const std::string_view esquema : {std::string_view("https://"), std::string_view("http://")})
    if (valor.starts_with(esquema)) return valor.substr(esquema.size());
  return valor;
}

}  // namespace sirel::IAFoto
