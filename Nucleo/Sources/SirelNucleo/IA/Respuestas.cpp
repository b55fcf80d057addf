/*
 * Turns a provider's reply into an answer text or a list of model identifiers. Both ways judge the
 * status first, then parse the body, then hand it to the reader for its shape. The readers go
 * through small lookups that give a null pointer or an empty list for a member that is absent or
 * of the wrong type, so an odd field does not throw by itself. The pointers and references they
 * return lead into the parsed body, which must outlive them.
 */
#include "SirelNucleo/IA/Respuestas.h"

#include <algorithm>
#include <array>
#include <optional>

#include "Plataforma/texto/Unicode.h"
#include "Plataforma/json/Json.h"

namespace sirel {
namespace {

using plataforma::json::Json;
namespace unicode = plataforma::texto;

// The body's JSON when it is an object or a list; nothing for anything else.
std::optional<Json> analizar(plataforma::base::VistaDeBytes datos) {
  Json valor;
  try {
    valor = plataforma::json::analizar(plataforma::base::textoDe(datos));
  } catch (const plataforma::json::FalloJSON&) {
    return std::nullopt;
  }
  // A bare text, number or null is valid JSON but no reply, so it counts as unreadable.
  if (!(valor.is_object() || valor.is_array())) return std::nullopt;
  return valor;
}

// A list all of whose elements are objects.
bool esListaDeObjetos(const Json* valor) {
  if (valor == nullptr || !valor->is_array()) return false;
  // An empty list passes, so callers that need a first element must check for one.
  for (const Json& elemento : *valor) {
    if (!elemento.is_object()) return false;
  }
  return true;
}

const Json* miembro(const Json& objeto, const char* clave) {
  if (!objeto.is_object()) return nullptr;
  const auto it = objeto.find(clave);
  return it == objeto.end() ? nullptr : &*it;
}

// The member when it is a text.
const std::string* texto(const Json& objeto, const char* clave) {
  const Json* valor = miembro(objeto, clave);
  return valor != nullptr && valor->is_string() ? &valor->get_ref<const std::string&>() : nullptr;
}

// The member when it is a list of objects, else an empty list.
const Json& listaDeObjetos(const Json& objeto, const char* clave) {
  // Static because the function returns a reference; one element that is not an object makes the
  // whole list count as empty.
  static const Json vacia = Json::array();
  const Json* valor = miembro(objeto, clave);
  return esListaDeObjetos(valor) ? *valor : vacia;
}

// The one reader that throws by itself: the first choice must hold a message with a text
// `content`. The other two return an empty text, which Respuestas::texto turns into the same
// failure.
std::string respuestaOpenAI(const Json& cuerpo) {
  const Json* opciones = miembro(cuerpo, "choices");
  if (!esListaDeObjetos(opciones) || opciones->empty()) throw falloIA(ErrorIA::respuestaRara);
  const Json* mensaje = miembro(opciones->front(), "message");
  if (mensaje == nullptr || !mensaje->is_object()) throw falloIA(ErrorIA::respuestaRara);
  const std::string* contenido = texto(*mensaje, "content");
  if (contenido == nullptr) throw falloIA(ErrorIA::respuestaRara);
  return *contenido;
}

// Joins the texts of the first candidate's parts with nothing between them: "Ho" and "la" give
// "Hola".
std::string respuestaGemini(const Json& cuerpo) {
  const Json& candidatos = listaDeObjetos(cuerpo, "candidates");
  std::string respuesta;
  if (candidatos.empty()) return respuesta;
  const Json* contenido = miembro(candidatos.front(), "content");
  if (contenido == nullptr || !contenido->is_object()) return respuesta;
  for (const Json& parte : listaDeObjetos(*contenido, "parts")) {
    if (const std::string* t = texto(parte, "text")) respuesta += *t;
  }
  return respuesta;
}

std::string respuestaAnthropic(const Json& cuerpo) {
  std::string respuesta;
  for (const Json& bloque : listaDeObjetos(cuerpo, "content")) {
    const std::string* tipo = texto(bloque, "type");
    // Blocks of other types are passed over, even when they have a "text" member.
    if (tipo == nullptr || *tipo != "text") continue;
    if (const std::string* t = texto(bloque, "text")) respuesta += *t;
  }
  return respuesta;
}

// The text "id" of each element that has one and serves for text, in order.
std::vector<std::string> identificadores(const Json& lista) {
  std::vector<std::string> modelos;
  for (const Json& elemento : lista) {
    const std::string* id = texto(elemento, "id");
    if (id != nullptr && Respuestas::sirveParaTexto(*id)) modelos.push_back(*id);
  }
  return modelos;
}

// Does not stop at the match: a later element that is not a text still makes the answer false.
bool esListaDeTextosCon(const Json* valor, std::string_view buscado) {
  if (valor == nullptr || !valor->is_array()) return false;
  bool esta = false;
  for (const Json& elemento : *valor) {
    if (!elemento.is_string()) return false;
    if (elemento.get_ref<const std::string&>() == buscado) esta = true;
  }
  return esta;
}

// Models are chosen by the methods they declare and not by sirveParaTexto, which only looks at the
// name.
std::vector<std::string> modelosGemini(const Json& cuerpo) {
  std::vector<std::string> modelos;
  for (const Json& modelo : listaDeObjetos(cuerpo, "models")) {
    if (!esListaDeTextosCon(miembro(modelo, "supportedGenerationMethods"), "generateContent")) continue;
    const std::string* nombre = texto(modelo, "name");
    if (nombre == nullptr) continue;
    std::string limpio;
    limpio.reserve(nombre->size());
    for (std::size_t i = 0; i < nombre->size();) {
      // Removes "models/" wherever it stands, so "models/x" becomes "x". Near the end, compare
      // looks at the fewer characters left and finds no match.
      if (nombre->compare(i, 7, "models/") == 0) {
        i += 7;
      } else {
        limpio += (*nombre)[i++];
      }
    }
    modelos.push_back(std::move(limpio));
  }
  return modelos;
}

}  // namespace

void Respuestas::comprobarEstado(std::int64_t estado, plataforma::base::VistaDeBytes datos) {
  if (estado >= 200 && estado <= 299) return;
  if (estado == 400) {
    // Ill-formed UTF-8 is replaced before lower-casing, since an error body may hold any bytes.
    const std::string cuerpo = unicode::minusculas(unicode::conReemplazos(plataforma::base::textoDe(datos)));
    if (cuerpo.find("api key") != std::string::npos) throw falloIA(ErrorIA::llaveNoValida);
    throw falloIA(ErrorIA::servicioCaido, estado);
  }
  if (estado == 401 || estado == 403) throw falloIA(ErrorIA::llaveNoValida);
  if (estado == 429) throw falloIA(ErrorIA::limiteAlcanzado);
  throw falloIA(ErrorIA::servicioCaido, estado);
}

bool Respuestas::sirveParaTexto(std::string_view identificador) {
  static constexpr std::array<std::string_view, 10> kOtrosUsos{
      "embed", "whisper", "tts", "dall-e", "image", "moderation", "audio", "realtime", "transcribe", "search"};
  // Identifiers are almost always ASCII, where lower-casing needs no tables.
  const bool ascii = std::all_of(identificador.begin(), identificador.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  std::string minusculas;
  if (ascii) {
    minusculas.assign(identificador);
    for (char& c : minusculas) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  } else {
    minusculas = unicode::minusculas(identificador);
  }
  for (std::string_view palabra : kOtrosUsos) {
    // Found anywhere in the identifier: "text-embedding-3-small" falls to "embed".
    if (minusculas.find(palabra) != std::string::npos) return false;
  }
  return true;
}

std::string Respuestas::texto(FormatoIA formato, std::int64_t estado, plataforma::base::VistaDeBytes datos) {
  // Comes before parsing, because a failed request may bring a body that is not JSON and its
  // status says more.
  comprobarEstado(estado, datos);
  const std::optional<Json> cuerpo = analizar(datos);
  if (!cuerpo || !cuerpo->is_object()) throw falloIA(ErrorIA::respuestaRara);
  std::string respuesta;
  switch (formato) {
    case FormatoIA::openAI: respuesta = respuestaOpenAI(*cuerpo); break;
    case FormatoIA::gemini: respuesta = respuestaGemini(*cuerpo); break;
    case FormatoIA::anthropic: respuesta = respuestaAnthropic(*cuerpo); break;
  }
  respuesta = unicode::recortarEspacios(respuesta);
  // Covers a reply with no text and one of nothing but white space.
  if (respuesta.empty()) throw falloIA(ErrorIA::respuestaRara);
  return respuesta;
}

std::vector<std::string> Respuestas::modelos(FormatoIA formato, std::int64_t estado, plataforma::base::VistaDeBytes datos) {
  comprobarEstado(estado, datos);
  const std::optional<Json> cuerpo = analizar(datos);
  // A list at the top, as opposed to one inside an object, is read the same way for every format.
  // An empty one gives no models and no failure.
  if (cuerpo && esListaDeObjetos(&*cuerpo)) return identificadores(*cuerpo);
  if (!cuerpo || !cuerpo->is_object()) throw falloIA(ErrorIA::respuestaRara);
  if (formato == FormatoIA::gemini) return modelosGemini(*cuerpo);
  // A missing or ill-shaped "data" gives an empty list, not a failure.
  return identificadores(listaDeObjetos(*cuerpo, "data"));
}

}  // namespace sirel
