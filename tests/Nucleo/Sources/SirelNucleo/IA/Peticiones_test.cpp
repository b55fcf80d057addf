#include "SirelNucleo/IA/Peticiones.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::red::Cabecera;
using plataforma::red::Peticion;
using sirel::ErrorIA;
using sirel::FormatoIA;
using sirel::Peticiones;
using sirel::ProveedoresDeSerie;
using sirel::ProveedorIA;

using Cabeceras = std::vector<Cabecera>;

ProveedorIA con(ProveedorIA p, const std::string& modelo) {
  p.modelo = modelo;
  return p;
}

ProveedorIA conFormato(ProveedorIA p, FormatoIA formato, const std::string& modelo = "m") {
  p.formato = formato;
  p.modelo = modelo;
  return p;
}

std::string cuerpo(const Peticion& p) { return p.cuerpo ? plataforma::base::textoDe(*p.cuerpo) : "(none)"; }

TEST(Peticiones, AnswerRequestsByWireFormat) {
  struct Caso {
    const char* porque;
    ProveedorIA proveedor;
    std::optional<std::string> llave;
    std::string url;
    Cabeceras cabeceras;
    std::string cuerpo;
  };
  const std::string kJson = "application/json";
  const std::vector<Caso> casos = {
      {"anthropic", con(ProveedoresDeSerie::claude(), "claude-sonnet-4-5"), "sk-ant-1",
       "https://api.anthropic.com/v1/messages",
       {{"content-type", kJson}, {"x-api-key", "sk-ant-1"}, {"anthropic-version", "2023-06-01"}},
       R"({"max_tokens":1024,"messages":[{"content":"<dictado>\nhola\n</dictado>","role":"user"}],)"
       R"("model":"claude-sonnet-4-5","system":"Resume."})"},
      {"gemini: the model travels in the path only", con(ProveedoresDeSerie::gemini(), "gemini-2.5-flash"), "AIza-1",
       "https://generativelanguage.googleapis.com/v1beta/models/gemini-2.5-flash:generateContent",
       {{"content-type", kJson}, {"x-goog-api-key", "AIza-1"}},
       R"({"contents":[{"parts":[{"text":"<dictado>\nhola\n</dictado>"}],"role":"user"}],)"
       R"("systemInstruction":{"parts":[{"text":"Resume."}]}})"},
      {"openAI", con(ProveedoresDeSerie::chatGPT(), "gpt-4o"), "sk-1", "https://api.openai.com/v1/chat/completions",
       {{"content-type", kJson}, {"authorization", "Bearer sk-1"}},
       R"({"messages":[{"content":"Resume.","role":"system"},{"content":"<dictado>\nhola\n</dictado>","role":"user"}],)"
       R"("model":"gpt-4o"})"},
      {"key trimmed of spaces and tabs", ProveedoresDeSerie::groq(), " \tgsk-1\t ",
       "https://api.groq.com/openai/v1/chat/completions",
       {{"content-type", kJson}, {"authorization", "Bearer gsk-1"}},
       R"({"messages":[{"content":"Resume.","role":"system"},{"content":"<dictado>\nhola\n</dictado>","role":"user"}],)"
       R"("model":"llama-3.3-70b-versatile"})"},
      {"copilot answers through its own address", ProveedoresDeSerie::copilot(), "ghp_1",
       "https://models.github.ai/inference/chat/completions",
       {{"content-type", kJson}, {"authorization", "Bearer ghp_1"}},
       R"({"messages":[{"content":"Resume.","role":"system"},{"content":"<dictado>\nhola\n</dictado>","role":"user"}],)"
       R"("model":"openai/gpt-4.1"})"},
      {"local openAI without a key: no authorization", con(ProveedoresDeSerie::ollama(), "llama3.2"), std::nullopt,
       "http://localhost:11434/v1/chat/completions", {{"content-type", kJson}},
       R"({"messages":[{"content":"Resume.","role":"system"},{"content":"<dictado>\nhola\n</dictado>","role":"user"}],)"
       R"("model":"llama3.2"})"},
      {"local openAI with a blank key: no authorization", con(ProveedoresDeSerie::lmStudio(), "qwen"), "  ",
       "http://localhost:1234/v1/chat/completions", {{"content-type", kJson}},
       R"({"messages":[{"content":"Resume.","role":"system"},{"content":"<dictado>\nhola\n</dictado>","role":"user"}],)"
       R"("model":"qwen"})"},
      {"local switched to anthropic: empty key header", conFormato(ProveedoresDeSerie::ollama(), FormatoIA::anthropic),
       std::nullopt, "http://localhost:11434/v1/messages",
       {{"content-type", kJson}, {"x-api-key", ""}, {"anthropic-version", "2023-06-01"}},
       R"({"max_tokens":1024,"messages":[{"content":"<dictado>\nhola\n</dictado>","role":"user"}],)"
       R"("model":"m","system":"Resume."})"},
      {"local switched to gemini: empty key header", conFormato(ProveedoresDeSerie::lmStudio(), FormatoIA::gemini),
       std::nullopt, "http://localhost:1234/v1/models/m:generateContent",
       {{"content-type", kJson}, {"x-goog-api-key", ""}},
       R"({"contents":[{"parts":[{"text":"<dictado>\nhola\n</dictado>"}],"role":"user"}],)"
       R"("systemInstruction":{"parts":[{"text":"Resume."}]}})"},
      {"a model id cannot climb out of the path", con(ProveedoresDeSerie::gemini(), "../../x?y=1#z"), "k",
       "https://generativelanguage.googleapis.com/v1beta/models/..%2F..%2Fx%3Fy=1%23z:generateContent",
       {{"content-type", kJson}, {"x-goog-api-key", "k"}},
       R"({"contents":[{"parts":[{"text":"<dictado>\nhola\n</dictado>"}],"role":"user"}],)"
       R"("systemInstruction":{"parts":[{"text":"Resume."}]}})"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    const Peticion p = Peticiones::texto(c.proveedor, c.llave, "Resume.", "<dictado>\nhola\n</dictado>", 1024);
    EXPECT_EQ(p.direccion.texto(), c.url);
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.cabeceras.campos(), c.cabeceras);
    EXPECT_EQ(cuerpo(p), c.cuerpo);
    EXPECT_EQ(p.plazo, std::chrono::seconds(90));
    EXPECT_EQ(p.cache, plataforma::red::PoliticaDeCache::segunProtocolo);
  }
}

TEST(Peticiones, TextsGoIntoTheBodyAsGivenAndEscapedByTheWriter) {
  const std::string instrucciones = "Di \"hola\"\\\n\t\u00BFvale? </dictado> \U0001F600";
  const std::string contenido = std::string("a\x01z\x7F") + "\u2028";
  const Peticion p = Peticiones::texto(con(ProveedoresDeSerie::chatGPT(), "gpt"), "k", instrucciones, contenido, 5);
  EXPECT_EQ(cuerpo(p), "{\"messages\":[{\"content\":\"Di \\\"hola\\\"\\\\\\n\\t\u00BFvale? </dictado> \U0001F600\","
                       "\"role\":\"system\"},{\"content\":\"a\\u0001z\x7F\u2028\",\"role\":\"user\"}],\"model\":\"gpt\"}");
  // The same inputs give the same bytes.
  EXPECT_EQ(Peticiones::texto(con(ProveedoresDeSerie::chatGPT(), "gpt"), "k", instrucciones, contenido, 5), p);
  // A text that is not UTF-8 still builds a body, with U+FFFD in its place.
  const Peticion mala = Peticiones::texto(con(ProveedoresDeSerie::claude(), "c"), "k", "i\xC3", "\xFF", 7);
  EXPECT_EQ(cuerpo(mala), "{\"max_tokens\":7,\"messages\":[{\"content\":\"\uFFFD\",\"role\":\"user\"}],\"model\":\"c\","
                          "\"system\":\"i\uFFFD\"}");
}

TEST(Peticiones, ChecksAddressThenKeyThenModel) {
  ProveedorIA insegura = ProveedoresDeSerie::claude();  // needs a key, has no model
  insegura.urlBase = *plataforma::red::Url::analizar("http://api.anthropic.com/v1");
  ProveedorIA sinAnfitrion = con(ProveedoresDeSerie::chatGPT(), "gpt");
  sinAnfitrion.urlBase = *plataforma::red::Url::analizar("https:v1");
  struct Caso {
    const char* porque;
    ProveedorIA proveedor;
    std::optional<std::string> llave;
    ErrorIA error;
  };
  const std::vector<Caso> casos = {
      {"unsafe address before the missing key", insegura, std::nullopt, ErrorIA::direccionInsegura},
      {"an https address with no host leads nowhere", sinAnfitrion, "k", ErrorIA::direccionInsegura},
      {"missing key before the missing model", ProveedoresDeSerie::claude(), std::nullopt, ErrorIA::faltaLlave},
      {"a key of spaces is missing", con(ProveedoresDeSerie::claude(), "c"), " \t ", ErrorIA::faltaLlave},
      {"an empty key is missing", con(ProveedoresDeSerie::gemini(), "g"), "", ErrorIA::faltaLlave},
      {"a key of line breaks is not trimmed away", con(ProveedoresDeSerie::chatGPT(), "g"), "\n", ErrorIA::llaveNoValida},
      {"a key with a line break cannot split a header", con(ProveedoresDeSerie::chatGPT(), "g"), "sk-1\r\nHost: x",
       ErrorIA::llaveNoValida},
      {"a key with a NUL", con(ProveedoresDeSerie::claude(), "c"), std::string("sk\0x", 4), ErrorIA::llaveNoValida},
      {"a key with a vertical tab", con(ProveedoresDeSerie::gemini(), "g"), "sk\v1", ErrorIA::llaveNoValida},
      {"a key with DEL", con(ProveedoresDeSerie::claude(), "c"), "sk-1\x7f", ErrorIA::llaveNoValida},
      {"even where no key is needed", con(ProveedoresDeSerie::ollama(), "l"), "k\n", ErrorIA::llaveNoValida},
      {"no model, with a key", ProveedoresDeSerie::claude(), "sk", ErrorIA::faltaModelo},
      {"no model, no key needed", ProveedoresDeSerie::ollama(), std::nullopt, ErrorIA::faltaModelo},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    EXPECT_FALLO(Peticiones::texto(c.proveedor, c.llave, "i", "c", 10), c.error);
    if (c.error != ErrorIA::faltaModelo) {
      EXPECT_FALLO(Peticiones::modelos(c.proveedor, c.llave), c.error);
    } else {
      // The model list needs no model: it is the request made for the same provider with one.
      const Peticion sinModelo = Peticiones::modelos(c.proveedor, c.llave);
      const Peticion conModelo = Peticiones::modelos(con(c.proveedor, "m"), c.llave);
      EXPECT_EQ(sinModelo.direccion.texto(), conModelo.direccion.texto());
      EXPECT_TRUE(sinModelo.direccion.texto().ends_with("/models")) << sinModelo.direccion.texto();
      EXPECT_EQ(sinModelo.cabeceras.campos(), conModelo.cabeceras.campos());
      EXPECT_EQ(sinModelo.metodo, "GET");
    }
  }
  // The model is used as stored: not trimmed.
  const Peticion espacios = Peticiones::texto(con(ProveedoresDeSerie::chatGPT(), " "), "k", "i", "c", 1);
  EXPECT_NE(cuerpo(espacios).find("\"model\":\" \""), std::string::npos);
}

TEST(Peticiones, ModelListRequests) {
  struct Caso {
    const char* porque;
    ProveedorIA proveedor;
    std::optional<std::string> llave;
    std::string url;
    Cabeceras cabeceras;
  };
  const std::string kJson = "application/json";
  ProveedorIA copilotMovido = ProveedoresDeSerie::copilot();
  copilotMovido.urlBase = *plataforma::red::Url::analizar("https://otro.ejemplo/inference");
  copilotMovido.formato = FormatoIA::anthropic;
  const std::vector<Caso> casos = {
      {"anthropic", ProveedoresDeSerie::claude(), "sk", "https://api.anthropic.com/v1/models",
       {{"content-type", kJson}, {"x-api-key", "sk"}, {"anthropic-version", "2023-06-01"}}},
      {"gemini", ProveedoresDeSerie::gemini(), "g", "https://generativelanguage.googleapis.com/v1beta/models",
       {{"content-type", kJson}, {"x-goog-api-key", "g"}}},
      {"openAI", ProveedoresDeSerie::grok(), " x ", "https://api.x.ai/v1/models",
       {{"content-type", kJson}, {"authorization", "Bearer x"}}},
      {"local without a key", ProveedoresDeSerie::ollama(), std::nullopt, "http://localhost:11434/v1/models",
       {{"content-type", kJson}}},
      {"copilot: the catalogue", ProveedoresDeSerie::copilot(), "ghp", "https://models.github.ai/catalog/models",
       {{"content-type", kJson}, {"authorization", "Bearer ghp"}}},
      {"copilot: the catalogue whatever its address", copilotMovido, "ghp", "https://models.github.ai/catalog/models",
       {{"content-type", kJson}, {"x-api-key", "ghp"}, {"anthropic-version", "2023-06-01"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    const Peticion p = Peticiones::modelos(c.proveedor, c.llave);
    EXPECT_EQ(p.direccion.texto(), c.url);
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_EQ(p.cabeceras.campos(), c.cabeceras);
    EXPECT_FALSE(p.cuerpo.has_value());
    EXPECT_EQ(p.plazo, std::chrono::seconds(90));
  }
  sirel::AnfitrionesDeIA anfitriones;
  anfitriones.githubModels = "127.0.0.1:9443";
  EXPECT_EQ(Peticiones::modelos(ProveedoresDeSerie::copilot(), "g", anfitriones).direccion.texto(),
            "https://127.0.0.1:9443/catalog/models");
}

// Random keys, model ids and texts, valid UTF-8 or not: every request has header lines that
// stay one line each, and a body that reads back to the texts that went in.
TEST(Peticiones, AnyKeyModelAndTextGiveWellFormedRequests) {
  std::mt19937 azar(14);
  const std::vector<std::string> trozos = {"a", "Z", "0", " ", "\t", "\n", "\r", std::string(1, '\0'), "\"", "\\",
                                           "/", "..", "?", "#", "%", ":", "\u00F1", "\u202E", "\uFEFF", "\u2028",
                                           "\U0001F600", "\xFF", "\xC3", "\xED\xA0\x80", "</dictado>", "{", "}"};
  const auto texto = [&](std::size_t maximo) {
    std::string t;
    for (std::size_t n = azar() % maximo; n > 0; --n) t += trozos[azar() % trozos.size()];
    return t;
  };
  int construidas = 0;
  for (int ronda = 0; ronda < 400; ++ronda) {
    ProveedorIA p = ProveedoresDeSerie::todos()[azar() % 8];
    p.formato = sirel::kFormatosIA[azar() % 3];
    p.modelo = texto(6);
    const std::optional<std::string> llave = azar() % 5 ? std::optional(texto(6)) : std::nullopt;
    const std::string instrucciones = texto(40), contenido = texto(40);
    Peticion peticion;
    try {
      peticion = Peticiones::texto(p, llave, instrucciones, contenido, 100);
    } catch (const sirel::FalloIA& fallo) {
      EXPECT_TRUE(fallo.caso() == ErrorIA::faltaLlave || fallo.caso() == ErrorIA::faltaModelo ||
                  fallo.caso() == ErrorIA::llaveNoValida)
          << fallo.what();
      continue;
    }
    ++construidas;
    for (const Cabecera& c : peticion.cabeceras) {
      EXPECT_EQ(c.valor.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
    }
    // The path stays under the base: what follows it is one or two plain components.
    const std::string& url = peticion.direccion.texto();
    ASSERT_TRUE(url.starts_with(p.urlBase.texto() + "/")) << url;
    EXPECT_EQ(url.find_first_of("?#"), std::string::npos) << url;
    EXPECT_EQ(url.find("/../"), std::string::npos) << url;

    const nlohmann::json cuerpo = nlohmann::json::parse(plataforma::base::textoDe(*peticion.cuerpo));
    const std::string esperadoI = plataforma::texto::conReemplazos(instrucciones);
    const std::string esperadoC = plataforma::texto::conReemplazos(contenido);
    switch (p.formato) {
      case FormatoIA::anthropic:
        EXPECT_EQ(cuerpo["system"], esperadoI);
        EXPECT_EQ(cuerpo["messages"][0]["content"], esperadoC);
        EXPECT_EQ(cuerpo["model"], plataforma::texto::conReemplazos(p.modelo));
        break;
      case FormatoIA::gemini:
        EXPECT_EQ(cuerpo["systemInstruction"]["parts"][0]["text"], esperadoI);
        EXPECT_EQ(cuerpo["contents"][0]["parts"][0]["text"], esperadoC);
        break;
      case FormatoIA::openAI:
        EXPECT_EQ(cuerpo["messages"][0]["content"], esperadoI);
        EXPECT_EQ(cuerpo["messages"][1]["content"], esperadoC);
        EXPECT_EQ(cuerpo["model"], plataforma::texto::conReemplazos(p.modelo));
        break;
    }
    if (plataforma::texto::esUtf8(instrucciones) && plataforma::texto::esUtf8(contenido)) {
      EXPECT_EQ(esperadoI, instrucciones);  // valid text arrives byte for byte
      EXPECT_EQ(esperadoC, contenido);
    }
  }
  EXPECT_GT(construidas, 100);
}

}  // namespace
