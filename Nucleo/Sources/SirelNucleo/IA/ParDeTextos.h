// The two texts of an AI prompt: the instructions (the request's system text) and the content
// (its one user message), where the user's data stands inside named tags.
#pragma once

#include <string>
#include <string_view>

namespace sirel {

struct ParDeTextos {
  std::string instrucciones;
  std::string contenido;

  friend bool operator==(const ParDeTextos&, const ParDeTextos&) = default;
};

// `texto` with every "<" made "‹" (U+2039) and every ">" made "›" (U+203A), so that user text
// put inside a tag can neither close it nor open another.
std::string sinAngulos(std::string_view texto);

// `texto` between "<etiqueta>" and "</etiqueta>", each on its own line, with every
// "</etiqueta>" in it taken out first, also one that taking out another one makes
// ("</dic</dictado>tado>"), so the text cannot close the tag; nothing else in it changes.
std::string entreEtiquetas(std::string_view etiqueta, std::string_view texto);

}  // namespace sirel
