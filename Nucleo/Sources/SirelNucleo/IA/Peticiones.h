// The HTTP requests of an AI provider: one answer to an instruction and a content text, or the
// list of the provider's models. Nothing is sent here: the caller sends the request and hands
// the reply to Respuestas.
#pragma once

#include <optional>
#include <string>

#include "Plataforma/red/Peticion.h"
#include "SirelNucleo/IA/ErrorIA.h"
#include "SirelNucleo/IA/ProveedorIA.h"
#include "SirelNucleo/IA/ProveedoresDeSerie.h"

namespace sirel {

struct Peticiones {
  // The request for one answer: `instrucciones` is the system text (the task), `contenido` the
  // user's data, `maxTokens` the answer's token limit (only the anthropic format sends it).
  // `llave` is the user's API key as kept; absent means none. Checks, in this order, each
  // throwing FalloIA: the address is not safe (direccionInsegura); the provider needs a key and
  // `llave` trimmed of spaces and tabs is empty (faltaLlave); the trimmed key holds a control
  // character other than tab (a line break, NUL, a vertical tab, DEL), which cannot travel in a
  // header (llaveNoValida); `modelo` is empty
  // (faltaModelo). Ill-formed UTF-8 in the texts is sent as U+FFFD.
  static plataforma::red::Peticion texto(const ProveedorIA& proveedor, const std::optional<std::string>& llave,
                                         const std::string& instrucciones, const std::string& contenido,
                                         long long maxTokens);

  // The request that lists the provider's models: a GET with no body, to the GitHub Models
  // catalogue (on `anfitriones.githubModels`) for the provider "copilot", whatever its address,
  // else to `urlBase` + "models". The same checks as `texto` but the model.
  static plataforma::red::Peticion modelos(const ProveedorIA& proveedor, const std::optional<std::string>& llave,
                                           const AnfitrionesDeIA& anfitriones = AnfitrionesDeIA{});
};

}  // namespace sirel
