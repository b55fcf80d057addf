// The three wire formats an AI chat provider speaks; every request and reply switches on it.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "Plataforma/json/Json.h"

namespace sirel {

enum class FormatoIA {
  anthropic,  // Anthropic Messages API
  gemini,     // Google Gemini generateContent API
  openAI,     // OpenAI chat completions, and every server compatible with it
};

// Every case, in declaration order.
inline constexpr std::array<FormatoIA, 3> kFormatosIA{FormatoIA::anthropic, FormatoIA::gemini, FormatoIA::openAI};

// The raw text: the case's own name ("openAI").
std::string_view valorCrudo(FormatoIA formato);
// The case whose raw text is exactly `crudo` (letter case counts), or nothing.
std::optional<FormatoIA> formatoIA(std::string_view crudo);

// Coded as its raw text; any other text fails with FalloJSON(valorNoValido).
void to_json(plataforma::json::Json& j, FormatoIA formato);
void from_json(const plataforma::json::Json& j, FormatoIA& formato);

}  // namespace sirel
