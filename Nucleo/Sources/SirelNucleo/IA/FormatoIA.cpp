/*
 * Translates a wire format to its raw text and back, and builds the JSON coding on that pair, so
 * both directions read one table.
 */
#include "SirelNucleo/IA/FormatoIA.h"

#include <string>

namespace sirel {
namespace {
// The enum's value is the index, so this order must follow the declaration in FormatoIA: openAI is
// 2 and takes the third text.
constexpr std::array<std::string_view, 3> kCrudos{"anthropic", "gemini", "openAI"};
}  // namespace

std::string_view valorCrudo(FormatoIA formato) { return kCrudos[static_cast<std::size_t>(formato)]; }

std::optional<FormatoIA> formatoIA(std::string_view crudo) {
  for (std::size_t i = 0; i < kCrudos.size(); ++i) {
    if (kCrudos[i] == crudo) return static_cast<FormatoIA>(i);
  }
  return std::nullopt;
}

void to_json(plataforma::json::Json& j, FormatoIA formato) { j = std::string(valorCrudo(formato)); }

void from_json(const plataforma::json::Json& j, FormatoIA& formato) {
  const std::optional<FormatoIA> leido = formatoIA(plataforma::json::comoValor<std::string>(j, "formato"));
  if (!leido) throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido, "formato de IA desconocido");
  formato = *leido;
}

}  // namespace sirel
