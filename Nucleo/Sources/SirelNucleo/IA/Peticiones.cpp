/*
 * Builds the requests for an answer and for a model list, without sending them. Both paths first
 * check the address and the key, then choose the address, fill in the common fields and add the
 * key's headers. The provider's format decides the path, the shape of the body and the header that
 * carries the key. No state is kept between calls.
 */
#include "SirelNucleo/IA/Peticiones.h"

#include <chrono>
#include <utility>

#include "Plataforma/texto/Unicode.h"
#include "Plataforma/red/ConstructorDeUrl.h"
#include "Plataforma/json/JsonOrdenado.h"

namespace sirel {
namespace {

using plataforma::red::ConstructorDeUrl;
using plataforma::red::Peticion;
using plataforma::json::Json;

constexpr std::chrono::seconds kPlazo{90};

// The key as it goes into the headers, after the checks that come before the model's.
std::string comprobar(const ProveedorIA& proveedor, const std::optional<std::string>& llave) {
  // An address with no host ("https:x") passes as safe but leads nowhere.
  const std::optional<std::string_view> anfitrion = proveedor.urlBase.anfitrion();
  // Checked before the key is looked at, so a provider with both problems reports the address.
  if (!proveedor.direccionSegura() || !anfitrion || anfitrion->empty()) throw falloIA(ErrorIA::direccionInsegura);
  // An absent key becomes an empty text, which passes from here on when the provider needs none.
  std::string valor = llave ? plataforma::texto::recortarBlancos(*llave) : std::string();
  if (proveedor.necesitaLlave && valor.empty()) throw falloIA(ErrorIA::faltaLlave);
  // A line break inside the key would split its header line; other controls break it too.
  if (!plataforma::red::Cabeceras::valorValido(valor)) throw falloIA(ErrorIA::llaveNoValida);
  return valor;
}

Peticion peticion(plataforma::red::Url direccion, const char* metodo) {
  Peticion p;
  p.direccion = std::move(direccion);
  p.metodo = metodo;
  p.plazo = kPlazo;
  p.cabeceras.anadir("content-type", "application/json");
  return p;
}

// `llave` must be the text comprobar returned: trimmed and fit for a header.
void ponerLlave(Peticion& p, FormatoIA formato, const std::string& llave) {
  switch (formato) {
    case FormatoIA::anthropic:
      p.cabeceras.anadir("x-api-key", llave);
      p.cabeceras.anadir("anthropic-version", "2023-06-01");
      break;
    case FormatoIA::gemini:
      p.cabeceras.anadir("x-goog-api-key", llave);
      break;
    case FormatoIA::openAI:
      // A local server without a key gets no header at all, instead of "Bearer " with nothing
      // behind it.
      if (!llave.empty()) p.cabeceras.anadir("authorization", "Bearer " + llave);
      break;
  }
}

Json mensaje(const char* rol, const std::string& contenido) { return Json{{"content", contenido}, {"role", rol}}; }

Json partes(const std::string& texto) { return Json::array({Json{{"text", texto}}}); }

}  // namespace

Peticion Peticiones::texto(const ProveedorIA& proveedor, const std::optional<std::string>& llave,
                           const std::string& instrucciones, const std::string& contenido, long long maxTokens) {
  const std::string clave = comprobar(proveedor, llave);
  // Only an answer needs a model; modelos skips this check, so the list can be fetched before one
  // is chosen.
  if (proveedor.modelo.empty()) throw falloIA(ErrorIA::faltaModelo);

  // The path is added to what `urlBase` already has: a base ending in /v1 leads to /v1/messages
  // for anthropic.
  ConstructorDeUrl direccion(proveedor.urlBase);
  Json cuerpo;
  switch (proveedor.formato) {
    case FormatoIA::anthropic:
      direccion.ruta("messages");
      cuerpo = Json{{"max_tokens", maxTokens},
                    {"messages", Json::array({mensaje("user", contenido)})},
                    {"model", proveedor.modelo},
                    {"system", instrucciones}};
      break;
    case FormatoIA::gemini:
      // Here the model travels in the path and not in the body; Respuestas::modelos gives the
      // names without "models/", which this path adds itself.
      direccion.ruta("models").ruta(proveedor.modelo + ":generateContent");
      cuerpo = Json{{"contents", Json::array({Json{{"parts", partes(contenido)}, {"role", "user"}}})},
                    {"systemInstruction", Json{{"parts", partes(instrucciones)}}}};
      break;
    case FormatoIA::openAI:
      direccion.ruta("chat").ruta("completions");
      cuerpo = Json{{"messages", Json::array({mensaje("system", instrucciones), mensaje("user", contenido)})},
                    {"model", proveedor.modelo}};
      break;
  }

  Peticion p = peticion(direccion.url(), "POST");
  ponerLlave(p, proveedor.formato, clave);
  p.cuerpo = plataforma::base::bytesDe(plataforma::json::textoOrdenado(std::move(cuerpo)));
  return p;
}

Peticion Peticiones::modelos(const ProveedorIA& proveedor, const std::optional<std::string>& llave,
                             const AnfitrionesDeIA& anfitriones) {
  const std::string clave = comprobar(proveedor, llave);
  plataforma::red::Url direccion;
  // The catalogue's address replaces `urlBase`, but comprobar has already judged `urlBase`, so a
  // copilot record with an unsafe one still fails.
  if (proveedor.id == "copilot") {
    const std::optional<plataforma::red::Url> catalogo =
        plataforma::red::Url::analizar("https://" + anfitriones.githubModels + "/catalog/models");
    if (!catalogo) throw falloIA(ErrorIA::direccionInsegura);
    direccion = *catalogo;
  } else {
    direccion = ConstructorDeUrl(proveedor.urlBase).ruta("models").url();
  }
  Peticion p = peticion(std::move(direccion), "GET");
  ponerLlave(p, proveedor.formato, clave);
  return p;
}

}  // namespace sirel
