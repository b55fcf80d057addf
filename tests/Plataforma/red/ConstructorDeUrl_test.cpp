#include "Plataforma/red/ConstructorDeUrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soporte/Soporte.h"

namespace {

using plataforma::red::Url;
using plataforma::red::ConstructorDeUrl;
using plataforma::red::ErrorDePeticion;

Url url(const std::string& texto) {
  const std::optional<Url> u = Url::analizar(texto);
  if (!u) throw std::invalid_argument(texto);
  return *u;
}

TEST(ConstructorDeUrl, AppendsEachComponentWhole) {
  struct Caso {
    const char* porque;
    std::string base;
    std::vector<std::string> componentes;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"one slash between", "https://api.ejemplo.com/v1", {"messages"}, "https://api.ejemplo.com/v1/messages"},
      {"base ending in a slash", "https://api.ejemplo.com/v1/", {"models"}, "https://api.ejemplo.com/v1/models"},
      {"base without a path", "https://api.ejemplo.com", {"models"}, "https://api.ejemplo.com/models"},
      {"several components", "http://localhost:11434/v1", {"chat", "completions"},
       "http://localhost:11434/v1/chat/completions"},
      {"a colon stays", "https://g.ejemplo.com/v1beta", {"models", "gemini-pro:generateContent"},
       "https://g.ejemplo.com/v1beta/models/gemini-pro:generateContent"},
      {"a slash cannot climb", "https://h/v1", {"models", "../x"}, "https://h/v1/models/..%2Fx"},
      {"a slash stays inside", "https://h/v1", {"a/b"}, "https://h/v1/a%2Fb"},
      {"a query cannot start", "https://h/v1", {"m?clave=1#f"}, "https://h/v1/m%3Fclave=1%23f"},
      {"percent is not taken as encoded", "https://h", {"50%2F"}, "https://h/50%252F"},
      {"spaces, controls, non-ASCII", "https://h", {"a b\n\u00F1"}, "https://h/a%20b%0A%C3%B1"},
      {"backslash", "https://h", {"..\\x"}, "https://h/..%5Cx"},
      {"dots inside a component", "https://h", {"...", ".a", "gpt-4.1"}, "https://h/.../.a/gpt-4.1"},
      {"the base's query stays after the path", "https://h/v1?version=2#arriba", {"models"},
       "https://h/v1/models?version=2#arriba"},
  };
  for (const Caso& c : casos) {
    ConstructorDeUrl constructor(url(c.base));
    for (const std::string& componente : c.componentes) constructor.ruta(componente);
    EXPECT_EQ(constructor.url().texto(), c.esperado) << c.porque;
  }
}

TEST(ConstructorDeUrl, EncodesQueryFieldsOutsideTheUnreservedSet) {
  ConstructorDeUrl constructor(url("https://h/traducir"));
  constructor.consulta("q", "Hola, \u00BFqu\u00E9 tal? a+b=c&d/e~f_g.h-i").consulta("langpair", "es|en");
  EXPECT_EQ(constructor.url().texto(),
            "https://h/traducir?q=Hola%2C%20%C2%BFqu%C3%A9%20tal%3F%20a%2Bb%3Dc%26d%2Fe~f_g.h-i&langpair=es%7Cen");

  ConstructorDeUrl conBase(url("https://h/x?a=1"));
  conBase.consulta("b c", "");
  EXPECT_EQ(conBase.url().texto(), "https://h/x?a=1&b%20c=");
}

TEST(ConstructorDeUrl, RefusesWhatWouldLeaveOrClimbThePath) {
  for (const std::string base : {"/v1", "//h/v1", "mailto:a@b.es", "https://", "h/v1"}) {
    SCOPED_TRACE(base);
    EXPECT_FALLO(ConstructorDeUrl(url(base)), ErrorDePeticion::direccion);
  }
  ConstructorDeUrl constructor(url("https://h/v1"));
  EXPECT_FALLO(constructor.ruta(".."), ErrorDePeticion::direccion);
  EXPECT_FALLO(constructor.ruta("."), ErrorDePeticion::direccion);
  EXPECT_EQ(constructor.url().texto(), "https://h/v1");
}

}  // namespace
