// Reading what an AI provider answered to a request of Peticiones: the status is judged the
// same way for every format, the body by the shape of the provider's wire format. Lenient about
// the fields it does not need, strict about the one answer it needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "SirelNucleo/IA/ErrorIA.h"
#include "SirelNucleo/IA/FormatoIA.h"

namespace sirel {

struct Respuestas {
  // The answer of an answer request, trimmed of white space and line breaks. Throws FalloIA:
  // the status's failure (see comprobarEstado), or respuestaRara for a body that is not a JSON
  // object or yields no text.
  static std::string texto(FormatoIA formato, std::int64_t estado, plataforma::base::VistaDeBytes datos);

  // The model identifiers of a model-list request, in the reply's order, duplicates kept; may
  // be empty. Throws FalloIA: the status's failure, or respuestaRara for a body that is neither
  // a JSON object nor a list of objects.
  static std::vector<std::string> modelos(FormatoIA formato, std::int64_t estado, plataforma::base::VistaDeBytes datos);

  // Passes 200 to 299. Throws FalloIA: llaveNoValida for 401, 403, and 400 whose body says
  // "api key" in any letter case; limiteAlcanzado for 429; servicioCaido with the status for
  // any other.
  static void comprobarEstado(std::int64_t estado, plataforma::base::VistaDeBytes datos);

  // Whether a model serves for text: its identifier, lower-cased, names none of "embed",
  // "whisper", "tts", "dall-e", "image", "moderation", "audio", "realtime", "transcribe",
  // "search".
  static bool sirveParaTexto(std::string_view identificador);
};

}  // namespace sirel
