// The three wire formats an AI chat provider speaks; every request and reply switches on it.
// Coded as its raw text, the case's own name; any other text (another letter case too) fails
// to read with FalloJSON(valorNoValido).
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

inline constexpr auto kCasosDeFormatoIA = plataforma::json::casos<FormatoIA>(
    {{FormatoIA::anthropic, "anthropic"}, {FormatoIA::gemini, "gemini"}, {FormatoIA::openAI, "openAI"}});
constexpr const auto& casosDe(FormatoIA) { return kCasosDeFormatoIA; }

// Every case, in declaration order.
inline constexpr std::array<FormatoIA, 3> kFormatosIA = kCasosDeFormatoIA.todos();

// The raw text ("openAI").
inline std::string_view valorCrudo(FormatoIA formato) { return kCasosDeFormatoIA.crudo(formato); }
// The case whose raw text is exactly `crudo`, or nothing.
inline std::optional<FormatoIA> formatoIA(std::string_view crudo) { return kCasosDeFormatoIA.caso(crudo); }

}  // namespace sirel
