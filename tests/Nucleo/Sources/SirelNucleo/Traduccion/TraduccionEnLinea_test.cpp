/*
 * Checks the online translator, first its pure steps and then whole translations over HTTPS. The
 * early tests need no network: they look at the language codes, the address built for a request,
 * and the way a text is cut into pieces. The Servicio fixture then runs a local server whose
 * answers a test sets with responderCon, and its traducir sends a text there through a real
 * client, so cutting, sending, judging and joining are tested together. The server's handler and
 * the test share the responder under a mutex, so the answers must be set before traducir is
 * called. One later test replaces the client with a recorder to see the time limit each request
 * carries.
 */
#include "SirelNucleo/Traduccion/TraduccionEnLinea.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>

#include "Plataforma/json/Json.h"
#include "Plataforma/red/ClienteHTTP.h"
#include "Plataforma/texto/Unicode.h"
#include "soporte/ServidorHTTPS.h"
#include "soporte/Soporte.h"

namespace sirel {
namespace {

using plataforma::red::AjustesDelCliente;
using plataforma::red::ClienteHTTP;
using plataforma::red::ErrorDeRed;
using plataforma::red::Url;
using Caso = ErrorTraduccionEnLinea;

// The result is dereferenced untested, so the code must be one that Idiomas knows.
Idioma idioma(const char* codigo) { return *Idiomas::con(codigo); }

// The count is of copies, not bytes: 200 copies of "中" are 200 characters but 600 bytes in UTF-8.
// Zero copies give an empty string.
std::string veces(std::string_view trozo, std::size_t n) {
  std::string r;
  for (std::size_t i = 0; i < n; ++i) r += trozo;
  return r;
}

plataforma::base::Bytes bytes(std::string_view texto) { return {texto.begin(), texto.end()}; }

TEST(TraduccionEnLinea, NamesLanguagesAsTheServiceDoes) {
  // Portuguese and Chinese keep their region, as pt-BR and pt-PT must stay apart; the other rows
  // lose it, so en-US becomes en.
  const struct {
    const char* idioma;
    const char* codigo;
  } casos[] = {{"pt-BR", "pt-BR"}, {"pt-PT", "pt-PT"}, {"zh-CN", "zh-CN"}, {"en-US", "en"}, {"es-ES", "es"},
               {"de-DE", "de"}};
  for (const auto& c : casos) EXPECT_EQ(TraduccionEnLinea::codigo(idioma(c.idioma)), c.codigo) << c.idioma;
}

TEST(TraduccionEnLinea, RequestIsAPlainGetWithTheTextAndThePairEncoded) {
  const auto p = TraduccionEnLinea::peticion("a b|c&d=e", idioma("es-ES"), idioma("pt-BR"));
  // A raw & or = in the text would end the field q early, and the bar between the two languages is
  // encoded as well. A space is %20, not a plus sign.
  EXPECT_EQ(p.direccion.texto(),
            "https://api.mymemory.translated.net/get?q=a%20b%7Cc%26d%3De&langpair=es%7Cpt-BR");
  EXPECT_EQ(p.metodo, "GET");
  EXPECT_EQ(p.plazo, std::chrono::seconds(20));
  EXPECT_TRUE(p.cabeceras.begin() == p.cabeceras.end());
  EXPECT_EQ(p.cuerpo, std::nullopt);
}

// A standard query parser, run on many addresses at once, must give back exactly the two
// fields, whatever the text holds.
TEST(TraduccionEnLinea, AStandardParserRecoversBothFieldsFromAnyText) {
  // The pieces are those that break a careless encoder: query separators, a plus sign that a
  // parser would turn into a space, a ready-made "%20" that must come back as three characters,
  // line feeds, and an accent as a separate code point.
  const std::vector<std::string> alfabeto = {"a", "Z", "7", "&", "=", "+", "#", "%", "|", " ", "?", "/", ";",
                                             "%20", "ñ", "é", "e\u0301", "中", "😀", "\n", "\t", "'", "\"", "~"};
  // A fixed seed, so a failing text turns up again on the next run.
  std::mt19937 azar(17);
  std::vector<std::string> textos;
  for (int i = 0; i < 300; ++i) {
    std::string t;
    // Length 0 is allowed, which puts an empty q among the addresses.
    const int largo = std::uniform_int_distribution<int>(0, 40)(azar);
    for (int k = 0; k < largo; ++k) t += alfabeto[std::uniform_int_distribution<std::size_t>(0, alfabeto.size() - 1)(azar)];
    textos.push_back(std::move(t));
  }
  pruebas::CarpetaTemporal carpeta;
  {
    // The inner block closes the stream, so the addresses are all on disk before Python opens the
    // file.
    std::ofstream direcciones(carpeta / "direcciones");
    for (const auto& t : textos)
      direcciones << TraduccionEnLinea::peticion(t, idioma("es-ES"), idioma("zh-CN")).direccion.texto() << '\n';
  }
  // parse_qsl drops empty fields unless keep_blank_values is set, and an empty text would then
  // lose its q. Each address gives one line of JSON, in which a line feed is escaped, so the
  // answers can be read back line by line.
  const std::string orden = "python3 -c 'import sys, json, urllib.parse as u\n"
                            "for l in open(sys.argv[1]):\n"
                            "  print(json.dumps(u.parse_qsl(u.urlsplit(l.rstrip(\"\\n\")).query, keep_blank_values=True,"
                            " strict_parsing=False)))' " +
                            (carpeta / "direcciones").string() + " > " + (carpeta / "campos").string();
  ASSERT_EQ(std::system(orden.c_str()), 0);
  std::ifstream campos(carpeta / "campos");
  std::string linea;
  std::size_t i = 0;
  for (; std::getline(campos, linea); ++i) {
    // Stops before textos[i] could be read past its end, should there be more answers than texts.
    ASSERT_LT(i, textos.size());
    const auto j = plataforma::json::analizar(linea);
    using plataforma::json::Json;
    const auto esperado = Json::array({Json::array({"q", textos[i]}), Json::array({"langpair", "es|zh-CN"})});
    EXPECT_EQ(j, esperado) << "text: " << textos[i];
  }
  // The loop alone would pass on too few lines; this catches a missing answer.
  EXPECT_EQ(i, textos.size());
}

// A piece holds up to 480 characters. If the rest is longer, the cut goes after the last mark
// within those 480, else at the last space, else right at 480. Pieces are trimmed, and a text of
// white space alone gives none.
TEST(TraduccionEnLinea, CutsAtTheLastMarkElseTheLastSpaceElseHard) {
  // 299 letters and a full stop, so the mark is character 300.
  const std::string a300 = veces("a", 299) + ".";
  // In the row where a mark wins, the text has 600 characters, with the mark at 300 and a space at
  // 404, both within reach. The cut falls at 300, the three spaces are dropped, and 297 characters
  // remain for the second piece. In the CRLF row the pair counts as one and gives no place to cut:
  // 300 + 1 + 179 makes 480, and 121 letters are left.
  const struct {
    const char* que;
    std::string texto;
    std::vector<std::string> piezas;
  } casos[] = {
      {"480 is one piece", veces("x", 480), {veces("x", 480)}},
      {"481 is cut", veces("x", 481), {veces("x", 480), "x"}},
      {"hard cuts", veces("x", 1000), {veces("x", 480), veces("x", 480), veces("x", 40)}},
      {"a mark wins over a later space", a300 + "   " + veces("b", 100) + " " + veces("c", 196),
       {a300, veces("b", 100) + " " + veces("c", 196)}},
      {"the last space", veces("a", 400) + " " + veces("b", 100), {veces("a", 400), veces("b", 100)}},
      {"the last of several marks", veces("a", 100) + "!" + veces("b", 100) + "?" + veces("c", 300),
       {veces("a", 100) + "!" + veces("b", 100) + "?", veces("c", 300)}},
      {"a line feed is a mark", veces("a", 300) + "\n" + veces("b", 300), {veces("a", 300), veces("b", 300)}},
      {"CRLF is one character and no mark", veces("a", 300) + "\r\n" + veces("b", 300),
       {veces("a", 300) + "\r\n" + veces("b", 179), veces("b", 121)}},
      {"ideographic full stop", veces("中", 200) + "\u3002" + veces("文", 300),
       {veces("中", 200) + "\u3002", veces("文", 300)}},
      {"characters, not bytes", veces("e\u0301", 481), {veces("e\u0301", 480), "e\u0301"}},
      {"trimmed", " \n hola \t\r\n", {"hola"}},
      {"blank", " \n\r\n\t  ", {}},
      {"empty", "", {}},
      {"white space after a cut is skipped", veces("a", 479) + ".\n \n\t" + "b", {veces("a", 479) + ".", "b"}},
      {"a piece of marks only", veces(".", 481), {veces(".", 480), "."}},
  };
  for (const auto& c : casos) EXPECT_EQ(TraduccionEnLinea::trozos(c.texto), c.piezas) << c.que;
}

// No piece is empty or too long, and nothing but white space is lost, for any mix of marks,
// spaces and letters.
TEST(TraduccionEnLinea, PiecesKeepEveryCharacterButWhiteSpace) {
  const std::vector<std::string> alfabeto = {"a", "b", "é", "😀", " ", "  ", "\n", "\r\n", ".", "?", "\u3002", "\t"};
  // Keeps the characters that trimming does not reduce to nothing. It goes character by character,
  // so a CRLF is judged as a whole.
  const auto sinBlancos = [](std::string_view t) {
    std::string r;
    for (const auto& c : plataforma::texto::caracteres(t))
      if (!plataforma::texto::recortarEspacios(c.en(t)).empty()) r += c.en(t);
    return r;
  };
  std::mt19937 azar(4);
  for (int ronda = 0; ronda < 200; ++ronda) {
    // New weights each round vary the mix: some rounds are rich in marks or spaces, others have
    // few places to cut and force hard cuts.
    std::vector<std::size_t> pesos(alfabeto.size());
    for (auto& p : pesos) p = std::uniform_int_distribution<std::size_t>(0, 30)(azar);
    // Keeps the sum of the weights above zero, which discrete_distribution requires even if every
    // draw was 0.
    pesos[0] += 1;
    std::discrete_distribution<std::size_t> cual(pesos.begin(), pesos.end());
    std::string texto;
    const int largo = std::uniform_int_distribution<int>(0, 2000)(azar);
    for (int k = 0; k < largo; ++k) texto += alfabeto[cual(azar)];
    std::string juntas;
    for (const auto& pieza : TraduccionEnLinea::trozos(texto)) {
      EXPECT_FALSE(pieza.empty());
      EXPECT_LE(plataforma::texto::contarCaracteres(pieza), TraduccionEnLinea::maximo);
      // Trimming a piece again must change nothing, so no piece starts or ends with white space.
      EXPECT_EQ(plataforma::texto::recortarEspacios(pieza), pieza);
      juntas += pieza;
    }
    // White space inside a piece survives while that around a cut is lost, so both sides are
    // compared without any.
    ASSERT_EQ(sinBlancos(juntas), sinBlancos(texto)) << "round " << ronda;
  }
}

// --- against the local server ---

pruebas::RespuestaDePrueba respuesta(int estado, std::string cuerpo,
                                     std::chrono::milliseconds pausa = std::chrono::milliseconds(0)) {
  pruebas::RespuestaDePrueba r;
  r.estado = estado;
  r.cuerpo = std::move(cuerpo);
  r.pausa = pausa;
  return r;
}

// The text goes through the JSON writer, which adds the quotes and escapes, so a test may pass
// quotes or markup as they are.
std::string correcta(std::string_view traducido) {
  return R"({"responseData":{"translatedText":)" + plataforma::json::texto(plataforma::json::Json(traducido)) +
         R"(},"responseStatus":200,"quotaFinished":false})";
}

// Each test gets a fresh fixture, so its server, its count and its default answer start anew.
class Servicio : public ::testing::Test {
 protected:
  Servicio()
      : servidor([this](const pruebas::PeticionRecibida&) {
          // The lock is held while the responder runs, so responderCon cannot replace it in the
          // middle of an answer.
          std::lock_guard<std::mutex> cerrojo(mutex);
          // Counts before calling, so the first request is number 1.
          return responder(++pedidas);
        }) {}

  // What the server answers to its n-th request, from 1.
  void responderCon(std::function<pruebas::RespuestaDePrueba(int)> f) {
    std::lock_guard<std::mutex> cerrojo(mutex);
    // The count is not reset: a responder set later goes on from the requests already received.
    responder = std::move(f);
  }

  // Overwrites the agent and the certificates in the settings it is given and leaves the rest, so
  // a test can tighten one limit and still reach the local server over HTTPS.
  std::string traducir(std::string_view texto, AjustesDelCliente ajustes = {}) {
    ajustes.agente = "Prueba/1.0";
    ajustes.certificados = servidor.certificado();
    ClienteHTTP cliente(ajustes);
    return TraduccionEnLinea::traducir(texto, idioma("es-ES"), idioma("pt-BR"), cliente,
                                       *Url::analizar(servidor.direccion("/get")));
  }

  std::function<pruebas::RespuestaDePrueba(int)> responder = [](int) {
    return respuesta(200, correcta("ok"));
  };
  std::mutex mutex;
  // Atomic because tests read it without taking the mutex.
  std::atomic<int> pedidas{0};
  // Declared last, so it is built after the responder, mutex and count that its handler uses, and
  // destroyed before them.
  pruebas::ServidorHTTPS servidor;
};

// The rows fix the order of judgement. An HTTP status such as 503 fails even with a good body;
// next the body must be an object with a string translatedText; then quotaFinished, if the boolean
// true, means the day's limit; last comes responseStatus. That may be a number or a string, so
// "+200", 200.0 and 2e2 all pass as 200, while 429 is the limit and 200.5, a missing value or one
// too large is a refusal. Entities are decoded once: &amp;amp; becomes &amp;, and &apos; stays.
TEST_F(Servicio, EachReplyIsJudgedInTurn) {
  const struct {
    int estado;
    std::string cuerpo;
    std::optional<std::string> traduccion;  // else the failure
    Caso caso = Caso::servicioCaido;
    // Only servicioCaido carries the HTTP status, which is 200 when the reply arrived but its body
    // was unusable. The other failures keep 0.
    std::int64_t estadoDelFallo = 0;
  } casos[] = {
      {503, correcta("x"), {}, Caso::servicioCaido, 503},
      {404, "", {}, Caso::servicioCaido, 404},
      {200, "no es JSON", {}, Caso::servicioCaido, 200},
      {200, "[1]", {}, Caso::servicioCaido, 200},
      {200, R"({"responseStatus":200})", {}, Caso::servicioCaido, 200},
      {200, R"({"responseData":"x","responseStatus":200})", {}, Caso::servicioCaido, 200},
      {200, R"({"responseData":{"translatedText":7},"responseStatus":200})", {}, Caso::servicioCaido, 200},
      {200, R"({"responseData":{},"quotaFinished":true})", {}, Caso::servicioCaido, 200},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":200,"quotaFinished":true})", {},
       Caso::limiteDelDia},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":"429"})", {}, Caso::limiteDelDia},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":429})", {}, Caso::limiteDelDia},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":"403"})", {}, Caso::noTraduce},
      {200, R"({"responseData":{"translatedText":"x"}})", {}, Caso::noTraduce},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":"2OO"})", {}, Caso::noTraduce},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":"99999999999999999999200"})", {},
       Caso::noTraduce},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":true})", {}, Caso::noTraduce},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":"200","quotaFinished":"true"})", "x"},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":"+200"})", "x"},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":200.0})", "x"},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":2e2})", "x"},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":429.0})", {}, Caso::limiteDelDia},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":200.5})", {}, Caso::noTraduce},
      {200, R"({"responseData":{"translatedText":"x"},"responseStatus":1e300})", {}, Caso::noTraduce},
      {200, correcta("Tom &amp;amp; Jerry"), "Tom &amp; Jerry"},
      {200, correcta("l&#39;eau &quot;&lt;b&gt;&quot; &amp;#39; &apos;"), "l'eau \"<b>\" &#39; &apos;"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cuerpo);
    responderCon([&](int) { return respuesta(c.estado, c.cuerpo); });
    if (c.traduccion) {
      EXPECT_EQ(traducir("hola"), *c.traduccion);
      // The same body straight through leer, to show that the verdict does not depend on the
      // transport.
      EXPECT_EQ(TraduccionEnLinea::leer(c.estado, bytes(c.cuerpo)), *c.traduccion);
      continue;
    }
    try {
      traducir("hola");
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test.
      ADD_FAILURE() << "no failure";
    } catch (const FalloTraduccion& f) {
      EXPECT_EQ(f, falloTraduccion(c.caso, c.estadoDelFallo)) << f.what();
      EXPECT_FALSE(mensaje(f).empty());
    }
  }
  // The server has recorded the requests of every row; they are alike, so looking at the first is
  // enough.
  const auto peticiones = servidor.peticiones();
  ASSERT_FALSE(peticiones.empty());
  EXPECT_EQ(peticiones[0].metodo, "GET");
  EXPECT_EQ(peticiones[0].ruta, "/get?q=hola&langpair=es%7Cpt-BR");
}

TEST_F(Servicio, SendsOnePieceAtATimeAndJoinsThemWithASpace) {
  // Numbered answers make the order of the joined pieces visible.
  responderCon([](int n) { return respuesta(200, correcta("T" + std::to_string(n))); });
  // 40 times 8 characters plus 4 is 324, so two sentences never fit in 480 and each cut falls
  // after a "fin.".
  const std::string frase = veces("palabra ", 40) + "fin.";
  EXPECT_EQ(traducir(frase + " " + frase + " " + frase), "T1 T2 T3");
  const auto peticiones = servidor.peticiones();
  ASSERT_EQ(peticiones.size(), 3u);
  // The second request must equal one made for the sentence alone, which shows that the space
  // between sentences was not sent.
  const auto esperada = TraduccionEnLinea::peticion(frase, idioma("es-ES"), idioma("pt-BR"),
                                                    *Url::analizar(servidor.direccion("/get")));
  EXPECT_EQ(servidor.direccion(peticiones[1].ruta), esperada.direccion.texto());
}

TEST_F(Servicio, NothingToTranslateSendsNothing) {
  EXPECT_EQ(traducir(" \n\t "), "");
  // An empty result alone could also come from the server; the count proves it was not asked.
  EXPECT_EQ(pedidas, 0);
}

TEST_F(Servicio, TheFirstFailureEndsItAndNoFurtherPieceIsSent) {
  responderCon([](int n) {
    return n == 2 ? respuesta(503, "") : respuesta(200, correcta("t"));
  });
  // Here the sentences touch, and the mark still cuts them into three pieces of 324 characters.
  const std::string frase = veces("palabra ", 40) + "fin.";
  EXPECT_FALLO(traducir(frase + frase + frase), Caso::servicioCaido);
  // The second piece fails and is not tried again, the third is never sent, and the first
  // translation is not returned.
  EXPECT_EQ(pedidas, 2);
}

TEST_F(Servicio, TransportFailuresReachTheCallerUnchanged) {
  AjustesDelCliente impaciente;
  // The server waits 1500 ms, well past the 200 ms of silence allowed here.
  impaciente.inactividad = std::chrono::milliseconds(200);
  responderCon([](int) {
    return respuesta(200, correcta("tarde"), std::chrono::milliseconds(1500));
  });
  EXPECT_FALLO(traducir("hola", impaciente), ErrorDeRed::plazo);

  AjustesDelCliente pequeno;
  // The body carries 4096 letters against a limit of 1024 bytes.
  pequeno.maximoDelCuerpo = 1024;
  responderCon([](int) { return respuesta(200, correcta(veces("x", 4096))); });
  EXPECT_FALLO(traducir("hola", pequeno), ErrorDeRed::tamano);

  // The fixture's traducir goes to its own server, so a closed port needs a client and an address
  // made here.
  ClienteHTTP cliente(AjustesDelCliente{.agente = "Prueba/1.0", .certificados = servidor.certificado()});
  const auto cerrado = *Url::analizar("https://127.0.0.1:" + std::to_string(pruebas::puertoCerrado()) + "/get");
  EXPECT_FALLO(TraduccionEnLinea::traducir("hola", idioma("es-ES"), idioma("en-US"), cliente, cerrado),
               ErrorDeRed::conexion);
}

TEST_F(Servicio, WhatIsNoHTTPReplyCountsAsStatusZero) {
  for (const char* crudo : {"hola\n", "\x16\x03\x01 basura\r\n\r\n"}) {
    SCOPED_TRACE(crudo);
    // Sends the bytes as they are in place of a formed reply. Unlike the transport failures above,
    // this one arrives as a FalloTraduccion, with 0 as there was no status to report.
    responderCon([&](int) {
      pruebas::RespuestaDePrueba r;
      r.crudo = crudo;
      return r;
    });
    try {
      traducir("hola");
      ADD_FAILURE() << "no failure";
    } catch (const FalloTraduccion& f) {
      EXPECT_EQ(f, falloTraduccion(Caso::servicioCaido, 0)) << f.what();
      EXPECT_EQ(mensaje(f), "El traductor por internet no responde (0). Prueba en un rato o descarga el idioma.");
    }
  }
}

// Every request goes out with the request's own 20 s as the limit of the whole exchange.
TEST(TraduccionEnLinea, EachRequestCarriesItsTimeLimitToTheClient) {
  // Stands in for the client: it notes the limit it is handed and answers every piece with "t",
  // with no network at all.
  struct Red final : plataforma::red::RedHTTP {
    std::vector<std::chrono::milliseconds> plazos;
    plataforma::red::RespuestaHTTP pedir(const Url&, const plataforma::red::CamposHTTP&,
                                         std::chrono::milliseconds plazo) override {
      plazos.push_back(plazo);
      return {200, bytes(correcta("t")), {}};
    }
  } red;
  // Two sentences make 648 characters, hence two pieces and two recorded limits.
  const std::string frase = veces("palabra ", 40) + "fin.";
  EXPECT_EQ(TraduccionEnLinea::traducir(frase + frase, idioma("es-ES"), idioma("en-US"), red), "t t");
  EXPECT_EQ(red.plazos, std::vector<std::chrono::milliseconds>(2, std::chrono::seconds(20)));
}

TEST(TraduccionEnLinea, SentencesForTheUser) {
  EXPECT_EQ(mensaje(falloTraduccion(Caso::servicioCaido, 502)),
            "El traductor por internet no responde (502). Prueba en un rato o descarga el idioma.");
  // A status given with any case but servicioCaido is not kept: 502 goes in and 0 comes out.
  EXPECT_EQ(falloTraduccion(Caso::noTraduce, 502).estado(), 0);
  EXPECT_EQ(mensaje(falloTraduccion(Caso::limiteDelDia)),
            "Se acabaron las traducciones por internet de hoy. Descarga el idioma en «Idiomas sin internet» para "
            "seguir.");
}

}  // namespace
}  // namespace sirel
