// The eight providers offered out of the box, in the order they are offered, and the
// identifier of the on-device model, which is never called over HTTP.
#pragma once

#include <string>
#include <vector>

#include "SirelNucleo/IA/ProveedorIA.h"

namespace sirel {

// The public API hosts behind the built-in addresses. The defaults are each service's own; a
// build or a test may start from others (the user may change any provider's `urlBase` anyway).
struct AnfitrionesDeIA {
  std::string anthropic = "api.anthropic.com";
  std::string openAI = "api.openai.com";
  std::string gemini = "generativelanguage.googleapis.com";
  std::string groq = "api.groq.com";
  std::string xAI = "api.x.ai";
  std::string githubModels = "models.github.ai";  // inference and the model catalogue

  friend bool operator==(const AnfitrionesDeIA&, const AnfitrionesDeIA&) = default;
};

struct ProveedoresDeSerie {
  // The identifier under which the caller offers the system's on-device model. It has no
  // ProveedorIA and no request is ever built for it.
  static constexpr const char* idApple = "apple";

  // Copies of the built-in records, built once from the default hosts.
  static ProveedorIA claude();
  static ProveedorIA chatGPT();
  static ProveedorIA gemini();
  static ProveedorIA groq();
  static ProveedorIA grok();
  static ProveedorIA copilot();
  static ProveedorIA ollama();
  static ProveedorIA lmStudio();

  // The eight in the order they are offered: Claude, ChatGPT, Gemini, Groq, Grok, Copilot,
  // Ollama, LM Studio.
  static const std::vector<ProveedorIA>& todos();
  // The same eight with the public addresses on `anfitriones`. Throws FalloJSON(valorNoValido)
  // when a host does not make a valid address.
  static std::vector<ProveedorIA> todos(const AnfitrionesDeIA& anfitriones);
};

}  // namespace sirel
