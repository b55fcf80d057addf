/*
 * Checks how the reply of an AI service turns into an answer text, a list of model ids or an
 * error. Both readers, texto and modelos, take the format, the HTTP status and the body, and judge
 * the status first, so a body is searched for an answer only after a 2xx. From there they differ:
 * texto throws respuestaRara when it finds no answer, while modelos gives an empty list for an
 * object that holds no usable one. Bodies come from sample files through muestra or are written
 * inline through b, and the tests share no other state.
 */
#include "SirelNucleo/IA/Respuestas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "soporte/Soporte.h"

namespace {

using plataforma::base::Bytes;
using sirel::ErrorIA;
using sirel::FormatoIA;
using sirel::Respuestas;

// A reply body shaped as the services send them, from tests/datos/ia (found beside this file
// when the test runs outside ctest).
Bytes muestra(const std::string& nombre) {
  const char* datos = std::getenv("SIREL_PRUEBAS_DATOS");
  // The fallback climbs four folders from IA, through SirelNucleo, Sources and Nucleo to tests,
  // and then enters datos. Moving this file to another depth breaks that path, but not a run with
  // the variable set.
  const std::filesystem::path carpeta =
      datos != nullptr ? std::filesystem::path(datos)
                       : std::filesystem::path(__FILE__).parent_path() / "../../../../datos";
  return pruebas::leer(carpeta / "ia" / nombre);
}

Bytes b(std::string_view texto) { return plataforma::base::bytesDe(texto); }

constexpr FormatoIA kAnthropic = FormatoIA::anthropic;
constexpr FormatoIA kGemini = FormatoIA::gemini;
constexpr FormatoIA kOpenAI = FormatoIA::openAI;

TEST(Respuestas, ReadsTheAnswerOfEachFormat) {
  EXPECT_EQ(Respuestas::texto(kOpenAI, 200, muestra("openai_respuesta.json")),
            "Reunión el martes a las diez: presupuesto y fechas.");
  // Only text blocks, joined with nothing between them.
  EXPECT_EQ(Respuestas::texto(kAnthropic, 200, muestra("anthropic_respuesta.json")), "Reunión el martes a las diez.");
  // The first candidate only; parts without text skipped.
  EXPECT_EQ(Respuestas::texto(kGemini, 200, muestra("gemini_respuesta.json")), "Reunión el martes a las diez.");
  // A 201 is read like a 200. The raw string leaves the escapes to the JSON reader, so the answer
  // is a no-break space, a space, "sí", a space and a line feed. Trimming must therefore know the
  // no-break space as well as ASCII white space.
  EXPECT_EQ(Respuestas::texto(kOpenAI, 201, b(R"({"choices":[{"message":{"content":"\u00A0 s\u00ED \n"}}]})")), "sí");
}

TEST(Respuestas, StatusDecidesBeforeTheBody) {
  // One status and body with the error expected. carga is the number the error carries: the status
  // itself for servicioCaido, 0 for the other errors here.
  struct Caso {
    const char* porque;
    std::int64_t estado;
    Bytes cuerpo;
    ErrorIA error;
    std::int64_t carga;
  };
  // A body that texto can read under kOpenAI. Rows that pair it with a bad status show that a good
  // answer does not rescue the reply.
  const Bytes bueno = muestra("openai_respuesta.json");
  // Only a 400 has its body searched, for "api key" with a space and in any case: "INVALID API
  // KEY" matches, "api_key" does not. The search works on bytes that are not valid UTF-8 too, so a
  // strict decoding before it would turn that row into another error.
  const std::vector<Caso> casos = {
      {"400 naming the API key", 400, muestra("gemini_error_400_llave.json"), ErrorIA::llaveNoValida, 0},
      {"400 naming it in capitals", 400, b("INVALID API KEY"), ErrorIA::llaveNoValida, 0},
      {"400 about something else", 400, muestra("anthropic_error_400.json"), ErrorIA::servicioCaido, 400},
      {"400 with \"api_key\" is something else", 400, b("missing api_key"), ErrorIA::servicioCaido, 400},
      {"400 whose body is not UTF-8 is still searched", 400, b("\xFF\xFE" "Api Key \xC3"), ErrorIA::llaveNoValida, 0},
      {"400 with no body", 400, {}, ErrorIA::servicioCaido, 400},
      {"401", 401, muestra("openai_error_401.json"), ErrorIA::llaveNoValida, 0},
      {"403", 403, {}, ErrorIA::llaveNoValida, 0},
      {"429 with an answer in the body", 429, bueno, ErrorIA::limiteAlcanzado, 0},
      {"429", 429, muestra("anthropic_error_429.json"), ErrorIA::limiteAlcanzado, 0},
      {"500", 500, b("Internal Server Error"), ErrorIA::servicioCaido, 500},
      {"529 overloaded", 529, muestra("anthropic_error_529.json"), ErrorIA::servicioCaido, 529},
      {"302 is not followed here", 302, bueno, ErrorIA::servicioCaido, 302},
      {"304", 304, {}, ErrorIA::servicioCaido, 304},
      {"1xx", 100, bueno, ErrorIA::servicioCaido, 100},
      {"404", 404, b("Not Found"), ErrorIA::servicioCaido, 404},
      {"300 just past success", 300, bueno, ErrorIA::servicioCaido, 300},
      {"199 just before it", 199, bueno, ErrorIA::servicioCaido, 199},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    // Each row runs through every format and both readers, since the meaning of a status depends
    // on neither.
    for (FormatoIA f : sirel::kFormatosIA) {
      for (int lector = 0; lector < 2; ++lector) {
        try {
          if (lector == 0) {
            (void)Respuestas::texto(f, c.estado, c.cuerpo);
          } else {
            (void)Respuestas::modelos(f, c.estado, c.cuerpo);
          }
          // Reached only when the reader returned normally. ADD_FAILURE does not stop the test, so
          // the remaining combinations still run.
          ADD_FAILURE() << "did not throw";
        } catch (const sirel::FalloIA& fallo) {
          // Compares the whole error, number included: a 529 reported as servicioCaido with 500
          // would fail here.
          EXPECT_EQ(fallo, sirel::falloIA(c.error, c.carga)) << fallo.what();
        }
      }
    }
  }
  // With the 199 and 300 rows above, these two calls fix the accepted range at 200 to 299, both
  // ends included. The empty body passes because this check judges the status alone; texto would
  // go on to refuse it.
  EXPECT_NO_THROW(Respuestas::comprobarEstado(200, {}));
  EXPECT_NO_THROW(Respuestas::comprobarEstado(299, {}));
}

TEST(Respuestas, AnswersThatCannotBeReadAreStrange) {
  struct Caso {
    const char* porque;
    FormatoIA formato;
    std::string cuerpo;
  };
  const std::vector<Caso> casos = {
      {"empty body", kOpenAI, ""},
      {"not JSON", kAnthropic, "<html>Bad gateway</html>"},
      {"cut JSON", kGemini, R"({"candidates":[{"content":{"parts":[{"text":"a")"},
      {"a list", kOpenAI, R"([{"choices":[{"message":{"content":"a"}}]}])"},
      {"a bare text", kAnthropic, R"("hola")"},
      {"a bare number", kGemini, "42"},
      {"null", kOpenAI, "null"},
      {"not UTF-8", kOpenAI, "{\"choices\":[{\"message\":{\"content\":\"\xFF\"}}]}"},
      {"openAI: no choices", kOpenAI, R"({"id":"x"})"},
      {"openAI: empty choices", kOpenAI, R"({"choices":[]})"},
      {"openAI: choices not a list", kOpenAI, R"({"choices":{"message":{"content":"a"}}})"},
      {"openAI: a choice that is not an object", kOpenAI, R"({"choices":[{"message":{"content":"a"}},1]})"},
      {"openAI: content absent", kOpenAI, R"({"choices":[{"message":{"role":"assistant"}}]})"},
      {"openAI: content null", kOpenAI, R"({"choices":[{"message":{"content":null,"refusal":"No."}}]})"},
      {"openAI: content a list", kOpenAI, R"({"choices":[{"message":{"content":[{"type":"text","text":"a"}]}}]})"},
      {"openAI: message a text", kOpenAI, R"({"choices":[{"message":"a"}]})"},
      {"openAI: only white space", kOpenAI, R"({"choices":[{"message":{"content":" \n\t\u3000"}}]})"},
      {"gemini: no candidates", kGemini, R"({"promptFeedback":{"blockReason":"SAFETY"}})"},
      {"gemini: empty candidates", kGemini, R"({"candidates":[]})"},
      {"gemini: no parts", kGemini, R"({"candidates":[{"content":{"role":"model"},"finishReason":"MAX_TOKENS"}]})"},
      {"gemini: parts without text", kGemini, R"({"candidates":[{"content":{"parts":[{"functionCall":{}}]}}]})"},
      {"gemini: a text that is not text", kGemini, R"({"candidates":[{"content":{"parts":[{"text":5}]}}]})"},
      {"gemini: parts with a non-object", kGemini, R"({"candidates":[{"content":{"parts":[{"text":"a"},"b"]}}]})"},
      {"gemini: answer only in the second candidate", kGemini,
       R"({"candidates":[{"content":{"parts":[]}},{"content":{"parts":[{"text":"a"}]}}]})"},
      {"anthropic: no content", kAnthropic, R"({"type":"message"})"},
      {"anthropic: no text blocks", kAnthropic, R"({"content":[{"type":"tool_use","text":"a"}]})"},
      {"anthropic: type in other case", kAnthropic, R"({"content":[{"type":"Text","text":"a"}]})"},
      {"anthropic: only white space", kAnthropic, R"({"content":[{"type":"text","text":" "},{"type":"text","text":"\n"}]})"},
      {"anthropic: content with a non-object", kAnthropic, R"({"content":[{"type":"text","text":"a"},null]})"},
      {"answer of another format", kAnthropic, R"({"choices":[{"message":{"content":"a"}}]})"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    // The status is 200 so that the error can come only from reading the body.
    EXPECT_FALLO(Respuestas::texto(c.formato, 200, b(c.cuerpo)), ErrorIA::respuestaRara);
  }
}

TEST(Respuestas, ModelListsKeepTextModelsInOrder) {
  // The second "gpt-4o" is expected: repeated ids are kept, and the order is that of the reply.
  EXPECT_EQ(Respuestas::modelos(kOpenAI, 200, muestra("openai_modelos.json")),
            (std::vector<std::string>{"gpt-4o", "o3-mini", "gpt-4o"}));
  EXPECT_EQ(Respuestas::modelos(kAnthropic, 200, muestra("anthropic_modelos.json")),
            (std::vector<std::string>{"claude-opus-4-1-20250805", "claude-sonnet-4-5-20250929"}));
  // Gemini: only what supports generateContent, "models/" taken out everywhere, and no other filter.
  EXPECT_EQ(Respuestas::modelos(kGemini, 200, muestra("gemini_modelos.json")),
            (std::vector<std::string>{"gemini-2.5-flash", "gemini-embedding-exp", "tunedModels/mi-modelo-v2"}));
  // A top-level list of objects reads the same in every format (the GitHub Models catalogue).
  for (FormatoIA f : sirel::kFormatosIA) {
    // The "openai/" and "meta/" prefixes stay in the ids; only "models/" is removed, and that for
    // Gemini.
    EXPECT_EQ(Respuestas::modelos(f, 200, muestra("github_catalogo.json")),
              (std::vector<std::string>{"openai/gpt-4.1", "meta/Llama-4-Scout-17B-16E-Instruct"}));
    // An empty top-level list is a valid reply with no models, not a strange one.
    EXPECT_EQ(Respuestas::modelos(f, 200, b("[]")), std::vector<std::string>{});
  }
}

TEST(Respuestas, ModelListsThatAreEmptyOrStrange) {
  const std::vector<std::string> vacia;
  // An object whose list is absent or of the wrong type gives no models instead of an error,
  // unlike texto, which throws when "choices" is missing. A mixed list is dropped whole:
  // {"id":"a"} beside "b" does not yield "a".
  EXPECT_EQ(Respuestas::modelos(kOpenAI, 200, b(R"({"object":"list"})")), vacia);
  EXPECT_EQ(Respuestas::modelos(kAnthropic, 200, b(R"({"data":"no"})")), vacia);
  EXPECT_EQ(Respuestas::modelos(kOpenAI, 200, b(R"({"data":[{"id":"a"},"b"]})")), vacia);  // not all objects
  EXPECT_EQ(Respuestas::modelos(kGemini, 200, b(R"({"data":[{"id":"gpt"}]})")), vacia);  // gemini reads "models"
  EXPECT_EQ(Respuestas::modelos(kGemini, 200, b(R"({"models":[]})")), vacia);
  // The entry would suit Gemini, but under kOpenAI the "models" key is not read.
  EXPECT_EQ(Respuestas::modelos(kOpenAI, 200, b(R"({"models":[{"name":"models/x","supportedGenerationMethods":["generateContent"]}]})")),
            vacia);
  // At the top level the rule is stricter than under a key: a list with anything but objects
  // throws, as do bare values and broken JSON. So [{"id":"a"},1] is an error here, though the same
  // kind of mix under "data" gives an empty list.
  for (const char* cuerpo : {"", "[\"gpt-4o\",\"o3\"]", "[{\"id\":\"a\"},1]", "\"gpt\"", "3", "{", "null"}) {
    SCOPED_TRACE(cuerpo);
    for (FormatoIA f : sirel::kFormatosIA) EXPECT_FALLO(Respuestas::modelos(f, 200, b(cuerpo)), ErrorIA::respuestaRara);
  }
}

TEST(Respuestas, TextModelFilter) {
  struct Caso {
    const char* id;
    bool sirve;
  };
  // The filter rejects an id that contains an unwanted word anywhere, whatever its case, so
  // "GPT-4O-MINI-TTS" fails on "tts". The word must appear unbroken: "tt-s" and "dalle-3" pass,
  // while "dall-e-2" does not. An id that matches nothing passes, the empty one included.
  const std::vector<Caso> casos = {
      {"gpt-4o", true},         {"claude-sonnet-4-5", true}, {"llama-3.3-70b-versatile", true},
      {"", true},               {"text-embedding-3", false}, {"whisper-large-v3", false},
      {"GPT-4O-MINI-TTS", false}, {"dall-e-2", false},       {"gpt-image-1", false},
      {"text-moderation", false}, {"gpt-audio", false},      {"gpt-realtime", false},
      {"gpt-4o-transcribe", false}, {"gpt-4o-search", false}, {"Embedding\u00C9", false},
      {"dalle-3", true},          {"tt-s", true},
  };
  for (const Caso& c : casos) EXPECT_EQ(Respuestas::sirveParaTexto(c.id), c.sirve) << c.id;
}

TEST(Respuestas, DeepNestingIsStrangeNotACrash) {
  // The brackets balance, so the text is well-formed JSON and only its depth is unusual. A
  // recursive reader without a limit could exhaust the stack here and end the whole test program,
  // which no catch would stop.
  const std::string hondo = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALLO(Respuestas::texto(kOpenAI, 200, b(hondo)), ErrorIA::respuestaRara);
  EXPECT_FALLO(Respuestas::modelos(kOpenAI, 200, b(hondo)), ErrorIA::respuestaRara);
  // Puts the depth under a key that texto reads, so the outer value is an object as expected and
  // the nesting starts inside it.
  const std::string objetos = "{\"choices\":" + std::string(50000, '[') + std::string(50000, ']') + "}";
  EXPECT_FALLO(Respuestas::texto(kOpenAI, 200, b(objetos)), ErrorIA::respuestaRara);
}

}  // namespace
