/*
 * Makes the built-in provider records from a set of hosts. The list for the default hosts is built
 * once, on first use, and shared; the named getters copy their record out of it by position, while
 * the overload that takes hosts builds a new list on each call.
 */
#include "SirelNucleo/IA/ProveedoresDeSerie.h"

#include <cstddef>
#include <optional>

namespace sirel {
namespace {

enum Indice : std::size_t { kClaude, kChatGPT, kGemini, kGroq, kGrok, kCopilot, kOllama, kLmStudio };

plataforma::red::Url direccion(const std::string& texto) {
  const std::optional<plataforma::red::Url> url = plataforma::red::Url::analizar(texto);
  if (!url || !url->anfitrion() || url->anfitrion()->empty()) {
    throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido, "no es una dirección: " + texto);
  }
  return *url;
}

ProveedorIA proveedor(std::string id, std::string nombre, FormatoIA formato, const std::string& url, std::string modelo,
                      bool necesitaLlave) {
  return ProveedorIA{std::move(id), std::move(nombre), formato, direccion(url), std::move(modelo), necesitaLlave};
}

const std::vector<ProveedorIA>& deSerie() {
  // The first caller builds it while other threads wait; if that throws, it stays unset and the
  // next call tries again.
  static const std::vector<ProveedorIA> todos = ProveedoresDeSerie::todos(AnfitrionesDeIA{});
  return todos;
}

}  // namespace

std::vector<ProveedorIA> ProveedoresDeSerie::todos(const AnfitrionesDeIA& a) {
  // Ollama and LM Studio ignore `a`: they run on this machine, over http and without a key.
  return {
      proveedor("claude", "Claude", FormatoIA::anthropic, "https://" + a.anthropic + "/v1", "", true),
      proveedor("chatgpt", "ChatGPT", FormatoIA::openAI, "https://" + a.openAI + "/v1", "", true),
      proveedor("gemini", "Gemini", FormatoIA::gemini, "https://" + a.gemini + "/v1beta", "", true),
      proveedor("groq", "Groq", FormatoIA::openAI, "https://" + a.groq + "/openai/v1", "llama-3.3-70b-versatile", true),
      proveedor("grok", "Grok", FormatoIA::openAI, "https://" + a.xAI + "/v1", "", true),
      proveedor("copilot", "Copilot (GitHub Models)", FormatoIA::openAI, "https://" + a.githubModels + "/inference",
                "openai/gpt-4.1", true),
      proveedor("ollama", "Ollama (en tu ordenador)", FormatoIA::openAI, "http://localhost:11434/v1", "", false),
      proveedor("lmstudio", "LM Studio (en tu ordenador)", FormatoIA::openAI, "http://localhost:1234/v1", "", false),
  };
}

const std::vector<ProveedorIA>& ProveedoresDeSerie::todos() { return deSerie(); }

ProveedorIA ProveedoresDeSerie::claude() { return deSerie()[kClaude]; }
ProveedorIA ProveedoresDeSerie::chatGPT() { return deSerie()[kChatGPT]; }
ProveedorIA ProveedoresDeSerie::gemini() { return deSerie()[kGemini]; }
ProveedorIA ProveedoresDeSerie::groq() { return deSerie()[kGroq]; }
ProveedorIA ProveedoresDeSerie::grok() { return deSerie()[kGrok]; }
ProveedorIA ProveedoresDeSerie::copilot() { return deSerie()[kCopilot]; }
ProveedorIA ProveedoresDeSerie::ollama() { return deSerie()[kOllama]; }
ProveedorIA ProveedoresDeSerie::lmStudio() { return deSerie()[kLmStudio]; }

}  // namespace sirel
