#include "SirelNucleo/IA/ProveedorIA.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "SirelNucleo/IA/ProveedoresDeSerie.h"
#include "soporte/Soporte.h"

namespace {

using sirel::FormatoIA;
using sirel::ProveedoresDeSerie;
using sirel::ProveedorIA;
using plataforma::json::ErrorJSON;

ProveedorIA conDireccion(const std::string& direccion) {
  ProveedorIA p = ProveedoresDeSerie::ollama();
  p.urlBase = *plataforma::red::Url::analizar(direccion);
  return p;
}

TEST(FormatoIA, RawTextIsTheCaseNameExactly) {
  ASSERT_EQ(sirel::kFormatosIA.size(), 3u);
  EXPECT_EQ(sirel::valorCrudo(FormatoIA::anthropic), "anthropic");
  EXPECT_EQ(sirel::valorCrudo(FormatoIA::gemini), "gemini");
  EXPECT_EQ(sirel::valorCrudo(FormatoIA::openAI), "openAI");
  for (FormatoIA f : sirel::kFormatosIA) EXPECT_EQ(sirel::formatoIA(sirel::valorCrudo(f)), f);
  for (const char* otro : {"openai", "OpenAI", "Gemini", " gemini", "", "apple"}) {
    EXPECT_EQ(sirel::formatoIA(otro), std::nullopt) << otro;
  }
}

TEST(ProveedorIA, SafeOnlyOverHttpsOrToThisMachine) {
  struct Caso {
    std::string direccion;
    bool local;
    bool segura;
  };
  const std::vector<Caso> casos = {
      {"https://api.ejemplo.com/v1", false, true},
      {"https://192.168.1.10/v1", false, true},
      {"https://localhost/v1", true, true},
      {"http://localhost:11434/v1", true, true},
      {"http://127.0.0.1:1234/v1", true, true},
      {"http://[::1]:8080/v1", true, true},
      {"http://ana:clave@localhost/v1", true, true},
      {"http://192.168.1.10:11434/v1", false, false},  // a private network is not this machine
      {"http://10.0.0.2/v1", false, false},
      {"http://mi-ordenador.local/v1", false, false},
      {"http://localhost.ejemplo.com/v1", false, false},
      {"http://localhost@ejemplo.com/v1", false, false},  // "localhost" is the user there
      {"http://ejemplo.com/localhost", false, false},
      {"http://LOCALHOST/v1", false, false},  // compared exactly
      {"http://127.0.0.2/v1", false, false},
      {"http://[0:0:0:0:0:0:0:1]/v1", false, false},
      {"http://local%68ost/v1", false, false},  // the host's encoded form is compared
      {"HTTPS://api.ejemplo.com/v1", false, false},  // the scheme too
      {"Http://localhost/v1", true, false},
      {"ftp://localhost/v1", true, false},
      {"ws://localhost/v1", true, false},
      {"file:///etc/passwd", false, false},
      {"localhost:11434/v1", false, false},  // "localhost" is taken as the scheme
      {"/v1/chat", false, false},
      {"mailto:a@localhost", false, false},
  };
  for (const Caso& c : casos) {
    const ProveedorIA p = conDireccion(c.direccion);
    EXPECT_EQ(p.esLocal(), c.local) << c.direccion;
    EXPECT_EQ(p.direccionSegura(), c.segura) << c.direccion;
  }
}

TEST(ProveedorIA, CodesItsSixFieldsUnderTheirNames) {
  ProveedorIA p = ProveedoresDeSerie::groq();
  p.nombre = "Mi Groq \u00F1";
  const std::string texto = plataforma::json::codificar(p);
  EXPECT_EQ(texto,
            R"({"id":"groq","nombre":"Mi Groq ñ","formato":"openAI","urlBase":"https://api.groq.com/openai/v1",)"
            R"("modelo":"llama-3.3-70b-versatile","necesitaLlave":true})");
  EXPECT_EQ(plataforma::json::decodificar<ProveedorIA>(texto), p);
  for (const ProveedorIA& q : ProveedoresDeSerie::todos()) {
    EXPECT_EQ(plataforma::json::decodificar<ProveedorIA>(plataforma::json::codificar(q)), q) << q.id;
  }
}

TEST(ProveedorIA, DecodingFailsOnAnyMissingOrWrongField) {
  const std::string bien =
      R"({"id":"x","nombre":"X","formato":"openAI","urlBase":"https://h/v1","modelo":"","necesitaLlave":false})";
  ASSERT_NO_THROW(plataforma::json::decodificar<ProveedorIA>(bien));
  struct Caso {
    const char* porque;
    std::string texto;
    ErrorJSON error;
  };
  const std::vector<Caso> casos = {
      {"no model", R"({"id":"x","nombre":"X","formato":"openAI","urlBase":"https://h/v1","necesitaLlave":false})",
       ErrorJSON::faltaClave},
      {"no id", R"({"nombre":"X","formato":"openAI","urlBase":"https://h/v1","modelo":"","necesitaLlave":false})",
       ErrorJSON::faltaClave},
      {"format in other letter case",
       R"({"id":"x","nombre":"X","formato":"openai","urlBase":"https://h/v1","modelo":"","necesitaLlave":false})",
       ErrorJSON::valorNoValido},
      {"address that is not one",
       R"({"id":"x","nombre":"X","formato":"gemini","urlBase":"https://h /v1","modelo":"","necesitaLlave":false})",
       ErrorJSON::valorNoValido},
      {"flag as text",
       R"({"id":"x","nombre":"X","formato":"gemini","urlBase":"https://h/v1","modelo":"","necesitaLlave":"no"})",
       ErrorJSON::tipoEquivocado},
      {"model as null", R"({"id":"x","nombre":"X","formato":"gemini","urlBase":"https://h","modelo":null,"necesitaLlave":true})",
       ErrorJSON::tipoEquivocado},
      {"not an object", R"(["x"])", ErrorJSON::tipoEquivocado},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    EXPECT_FALLO(plataforma::json::decodificar<ProveedorIA>(c.texto), c.error);
  }
}

TEST(ProveedorIA, EqualityAndHashingCoverEveryField) {
  const ProveedorIA base = ProveedoresDeSerie::claude();
  std::vector<ProveedorIA> cambiados(6, base);
  cambiados[0].id = "claude2";
  cambiados[1].nombre = "Claude 2";
  cambiados[2].formato = FormatoIA::openAI;
  cambiados[3].urlBase = *plataforma::red::Url::analizar("https://api.anthropic.com/v2");
  cambiados[4].modelo = "m";
  cambiados[5].necesitaLlave = false;
  std::unordered_set<ProveedorIA> todos{base};
  for (const ProveedorIA& c : cambiados) {
    EXPECT_NE(c, base);
    todos.insert(c);
  }
  EXPECT_EQ(todos.size(), 7u);
  EXPECT_EQ(std::hash<ProveedorIA>{}(ProveedoresDeSerie::claude()), std::hash<ProveedorIA>{}(base));
}

TEST(ProveedoresDeSerie, TheEightInTheOrderOffered) {
  struct Fila {
    std::string id, nombre;
    FormatoIA formato;
    std::string url, modelo;
    bool necesitaLlave;
  };
  const std::vector<Fila> filas = {
      {"claude", "Claude", FormatoIA::anthropic, "https://api.anthropic.com/v1", "", true},
      {"chatgpt", "ChatGPT", FormatoIA::openAI, "https://api.openai.com/v1", "", true},
      {"gemini", "Gemini", FormatoIA::gemini, "https://generativelanguage.googleapis.com/v1beta", "", true},
      {"groq", "Groq", FormatoIA::openAI, "https://api.groq.com/openai/v1", "llama-3.3-70b-versatile", true},
      {"grok", "Grok", FormatoIA::openAI, "https://api.x.ai/v1", "", true},
      {"copilot", "Copilot (GitHub Models)", FormatoIA::openAI, "https://models.github.ai/inference",
       "openai/gpt-4.1", true},
      {"ollama", "Ollama (en tu ordenador)", FormatoIA::openAI, "http://localhost:11434/v1", "", false},
      {"lmstudio", "LM Studio (en tu ordenador)", FormatoIA::openAI, "http://localhost:1234/v1", "", false},
  };
  const std::vector<ProveedorIA>& todos = ProveedoresDeSerie::todos();
  ASSERT_EQ(todos.size(), filas.size());
  for (std::size_t i = 0; i < filas.size(); ++i) {
    const Fila& f = filas[i];
    const ProveedorIA& p = todos[i];
    EXPECT_EQ(p, (ProveedorIA{f.id, f.nombre, f.formato, *plataforma::red::Url::analizar(f.url), f.modelo, f.necesitaLlave}));
    EXPECT_TRUE(p.direccionSegura()) << f.id;
    EXPECT_EQ(p.esLocal(), !f.necesitaLlave) << f.id;
    EXPECT_NE(p.id, ProveedoresDeSerie::idApple);
  }
  EXPECT_EQ(std::string(ProveedoresDeSerie::idApple), "apple");
  const std::vector<ProveedorIA> uno = {ProveedoresDeSerie::claude(),  ProveedoresDeSerie::chatGPT(),
                                        ProveedoresDeSerie::gemini(),  ProveedoresDeSerie::groq(),
                                        ProveedoresDeSerie::grok(),    ProveedoresDeSerie::copilot(),
                                        ProveedoresDeSerie::ollama(),  ProveedoresDeSerie::lmStudio()};
  EXPECT_EQ(uno, todos);

  // Each is a copy: changing one leaves the built-in record alone.
  ProveedorIA mio = ProveedoresDeSerie::claude();
  mio.modelo = "claude-x";
  EXPECT_EQ(ProveedoresDeSerie::claude().modelo, "");
}

TEST(ProveedoresDeSerie, HostsAreSettingsWithThePublicOnesAsDefaults) {
  sirel::AnfitrionesDeIA anfitriones;
  EXPECT_EQ(ProveedoresDeSerie::todos(anfitriones), ProveedoresDeSerie::todos());
  anfitriones.anthropic = "127.0.0.1:8443";
  anfitriones.githubModels = "modelos.ejemplo";
  const std::vector<ProveedorIA> otros = ProveedoresDeSerie::todos(anfitriones);
  EXPECT_EQ(otros[0].urlBase.texto(), "https://127.0.0.1:8443/v1");
  EXPECT_EQ(otros[5].urlBase.texto(), "https://modelos.ejemplo/inference");
  EXPECT_EQ(otros[1], ProveedoresDeSerie::chatGPT());
  anfitriones.gemini = "mal anfitrion";
  EXPECT_FALLO(ProveedoresDeSerie::todos(anfitriones), ErrorJSON::valorNoValido);
}

}  // namespace
