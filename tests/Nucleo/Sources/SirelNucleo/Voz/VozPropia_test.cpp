/*
 * Checks the requests VozPropia builds to speak with, delete and clone a voice, and how its
 * readers turn replies into a result or a FalloVozPropia. Each builder first checks its own input
 * (the voice identifier, or the recordings when cloning), then that there is a key, then the key's
 * characters. The three readers share one status check before they look at the body. Most failures
 * are compared through falloDe, which returns the thrown failure as a value. The clone body is
 * also read back by Python's email package, when it is installed, as an independent parser.
 */
#include "SirelNucleo/Voz/VozPropia.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "SirelNucleo/Voz/ErrorVozNube.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::base::Bytes;
using plataforma::red::Cabecera;
using sirel::ErrorVozPropia;
using sirel::FalloVozPropia;
using sirel::falloVozPropia;
using sirel::VozPropia;

// Twenty ASCII letters and digits, which VozPropia::valida accepts, so tests using it get past the
// identifier check to the one they are about.
const std::string kId = "21m00Tcm4TlvDq8ikWAM";

// The "(none)" text keeps an absent body apart from an empty one.
std::string cuerpo(const plataforma::red::Peticion& p) { return p.cuerpo ? plataforma::base::textoDe(*p.cuerpo) : "(none)"; }

// Runs `llamada` and gives the failure it throws.
template <typename F>
std::optional<FalloVozPropia> falloDe(F llamada) {
  // Only FalloVozPropia is caught; another exception type goes on and fails the test. An empty
  // result means that nothing was thrown, so one comparison covers both whether and how a call
  // failed.
  try {
    llamada();
  } catch (const FalloVozPropia& f) {
    return f;
  }
  return std::nullopt;
}

TEST(VozPropia, VoiceIdentifiers) {
  // An identifier has 1 to 64 ASCII letters and digits: 64 pass, 65 do not. It becomes part of the
  // address path, where "../voices" would point to another resource.
  const std::vector<std::pair<std::string, bool>> casos = {
      {kId, true},
      {std::string(64, 'a'), true},
      {std::string(32, 'Z') + std::string(32, '9'), true},
      {std::string(65, 'a'), false},
      {"", false},
      {"abc-def", false},
      {" abc", false},  // never trimmed
      {"abc ", false},
      {"vóz", false},
      {"../voices", false},
  };
  for (const auto& [id, bien] : casos) {
    if (bien) {
      EXPECT_EQ(VozPropia::valida(id), id);
    } else {
      SCOPED_TRACE("[" + id + "]");
      EXPECT_FALLO(VozPropia::valida(id), ErrorVozPropia::vozNoValida);
    }
  }
}

TEST(VozPropia, SpeechRequests) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Caso {
    double velocidad;
    std::string velocidadEnviada;
  };
  // The speed sent stays between 0.7 and 1.2 and is written with one decimal. Unlike
  // VozNube::ritmo, which answers the infinities with its neutral rate, this sends them to the
  // nearer bound, and NaN goes to the lower one.
  for (const Caso& c : std::vector<Caso>{{0.5, "1.0"}, {0, "0.7"}, {1, "1.2"}, {0.6, "1.1"}, {nan, "0.7"},
                                         {inf, "1.2"}, {-inf, "0.7"}}) {
    const auto p = VozPropia::peticionDeVoz("Hola \"tú\"", kId, "  xi-123 \n", c.velocidad);
    EXPECT_EQ(p.direccion.texto(),
              "https://api.elevenlabs.io/v1/text-to-speech/" + kId + "?output_format=mp3_44100_128");
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.plazo, std::chrono::seconds(30));
    EXPECT_EQ(p.cabeceras.campos(), (std::vector<Cabecera>{{"xi-api-key", "xi-123"},
                                                           {"User-Agent", "Velmoria"},
                                                           {"Content-Type", "application/json"}}));
    // The body is compared as text, so key order, spacing and the form "1.0" all count. The quotes
    // are escaped, while "ú" stays as UTF-8.
    EXPECT_EQ(cuerpo(p), R"({"model_id":"eleven_multilingual_v2","text":"Hola \"tú\"","voice_settings":{"speed":)" +
                             c.velocidadEnviada + "}}")
        << c.velocidad;
  }
}

TEST(VozPropia, DeletionRequest) {
  const auto p = VozPropia::peticionDeBorrar(kId, "k");
  EXPECT_EQ(p.direccion.texto(), "https://api.elevenlabs.io/v1/voices/" + kId);
  EXPECT_EQ(p.metodo, "DELETE");
  EXPECT_EQ(p.plazo, std::chrono::seconds(30));
  EXPECT_EQ(p.cabeceras.campos(), (std::vector<Cabecera>{{"xi-api-key", "k"}, {"User-Agent", "Velmoria"}}));
  // With no body there is no Content-Type header either.
  EXPECT_FALSE(p.cuerpo);
}

TEST(VozPropia, RequestChecksInOrder) {
  // One single-byte recording is enough to pass the recording check and reach the key check.
  const std::vector<Bytes> uno = {Bytes{1}};
  struct Caso {
    const char* porque;
    std::function<void()> llamada;
    ErrorVozPropia caso;
  };
  // Rows with two faults fix the order: a bad voice or a lack of recordings is reported before the
  // missing key. Keys of only blanks count as missing, while a control character inside a key
  // makes it invalid.
  const std::vector<Caso> casos = {
      {"speech: bad voice before missing key", [] { VozPropia::peticionDeVoz("t", "a-b", "", 0.5); },
       ErrorVozPropia::vozNoValida},
      {"speech: blank key", [] { VozPropia::peticionDeVoz("t", kId, " \n ", 0.5); }, ErrorVozPropia::faltaLlave},
      {"speech: key that would split its header", [] { VozPropia::peticionDeVoz("t", kId, "a\nb", 0.5); },
       ErrorVozPropia::llaveNoValida},
      {"speech: key with a vertical tab", [] { VozPropia::peticionDeVoz("t", kId, "a\vb", 0.5); },
       ErrorVozPropia::llaveNoValida},
      {"delete: key with DEL", [] { VozPropia::peticionDeBorrar(kId, "ab\x7f"); }, ErrorVozPropia::llaveNoValida},
      {"delete: bad voice before missing key", [] { VozPropia::peticionDeBorrar("", ""); },
       ErrorVozPropia::vozNoValida},
      {"delete: blank key", [] { VozPropia::peticionDeBorrar(kId, "\t"); }, ErrorVozPropia::faltaLlave},
      {"clone: no recording before missing key", [] { VozPropia::peticionDeClonar("yo", {}, ""); },
       ErrorVozPropia::faltaGrabacion},
      {"clone: blank key", [&] { VozPropia::peticionDeClonar("yo", uno, "  "); }, ErrorVozPropia::faltaLlave},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.porque);
    EXPECT_FALLO(c.llamada(), c.caso);
  }
}

// The parts of a multipart/form-data body as python3's email package reads them:
// [[name, filename or null, content type, hex bytes], ...], or nothing without python3.
std::optional<nlohmann::json> leerMultipart(const std::string& tipo, const Bytes& cuerpo) {
  // Probes for Python first, so that the caller can skip when it is absent and not report a broken
  // body.
  if (std::system("python3 -c 'import email' >/dev/null 2>&1") != 0) return std::nullopt;
  pruebas::CarpetaTemporal carpeta;
  pruebas::escribir(carpeta / "cuerpo", cuerpo);
  // The boundary is named in the Content-Type header and not in the body, so the script puts that
  // header in front before parsing. Any defect the parser notes trips an assert and gives a
  // nonzero exit.
  pruebas::escribir(carpeta / "leer.py", std::string(R"(import email, email.policy, json, sys
datos = open(sys.argv[1], 'rb').read()
mensaje = email.message_from_bytes(b'Content-Type: ' + sys.argv[2].encode() + b'\r\n\r\n' + datos,
                                   policy=email.policy.HTTP)
assert mensaje.is_multipart() and not mensaje.defects, mensaje.defects
partes = []
for p in mensaje.iter_parts():
    assert not p.defects, p.defects
    partes.append([p.get_param('name', header='content-disposition'), p.get_filename(),
                   p.get_content_type(), p.get_payload(decode=True).hex()])
print(json.dumps(partes))
)"));
  // The type holds a semicolon and a space, which the shell would act on without the single
  // quotes.
  const std::string orden = "python3 " + (carpeta / "leer.py").string() + " " + (carpeta / "cuerpo").string() +
                            " '" + tipo + "' > " + (carpeta / "salida").string();
  // This is a JSON string where the caller expects an array, so an unreadable body fails the
  // comparison instead of skipping the test.
  if (std::system(orden.c_str()) != 0) return nlohmann::json("python3 could not read the body");
  return nlohmann::json::parse(plataforma::base::textoDe(pruebas::leer(carpeta / "salida")));
}

TEST(VozPropia, CloneBodyReadsBackWithAStandardMultipartParser) {
  std::mt19937 azar(121);
  // Recordings holding what could confuse a careless parser: CR LF runs, "--", bytes above 127.
  std::vector<Bytes> audios;
  for (int i = 0; i < 3; ++i) {
    Bytes b(200 + 50 * i);
    for (auto& x : b) x = static_cast<std::uint8_t>(azar());
    // Begins like a real delimiter but lacks the UUID that follows "velmoria-" there, so a parser
    // must not cut the recording at it.
    const std::string trampa = "\r\n--velmoria-\r\n\r\n";
    b.insert(b.begin() + 10, trampa.begin(), trampa.end());
    audios.push_back(b);
  }
  audios.push_back(Bytes{});  // an empty recording stays an empty part
  const std::string nombre = "Mi voz \"ñ\"";
  const auto p = VozPropia::peticionDeClonar(nombre, audios, " k1 ");
  EXPECT_EQ(p.direccion.texto(), "https://api.elevenlabs.io/v1/voices/add");
  EXPECT_EQ(p.metodo, "POST");
  EXPECT_EQ(p.plazo, std::chrono::seconds(120));
  // Stops the test here if the count is wrong, because the fields are indexed below.
  ASSERT_EQ(p.cabeceras.size(), 3u);
  EXPECT_EQ(p.cabeceras.campos()[0], (Cabecera{"xi-api-key", "k1"}));
  EXPECT_EQ(p.cabeceras.campos()[1], (Cabecera{"User-Agent", "Velmoria"}));
  const std::string tipo = p.cabeceras.campos()[2].valor;
  const std::string prefijo = "multipart/form-data; boundary=velmoria-";
  ASSERT_EQ(tipo.substr(0, prefijo.size()), prefijo);
  EXPECT_TRUE(plataforma::base::Uuid::desdeTexto(tipo.substr(prefijo.size())));
  const std::string uuid = tipo.substr(prefijo.size());
  // Parsing the UUID and writing it out again must give the same text, which rules out any other
  // spelling.
  EXPECT_EQ(uuid, plataforma::base::Uuid::desdeTexto(uuid)->texto());  // canonical, upper case
  ASSERT_TRUE(p.cuerpo);
  const std::string texto = plataforma::base::textoDe(*p.cuerpo);
  const std::string inicio = "--velmoria-" + uuid + "\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\n";
  // The closing delimiter differs from the ones between parts by its final "--".
  const std::string fin = "\r\n--velmoria-" + uuid + "--\r\n";
  EXPECT_EQ(texto.substr(0, inicio.size()), inicio);
  EXPECT_EQ(texto.substr(texto.size() - fin.size()), fin);

  const auto partes = leerMultipart(tipo, *p.cuerpo);
  // The checks above need no Python, so they have already run when the test is skipped here.
  if (!partes) GTEST_SKIP() << "python3 with its email package is not installed";
  nlohmann::json esperadas = nlohmann::json::array();
  // The name part carries no Content-Type header, and the parser then reports the default,
  // text/plain. The name travels as part content, so its quotes and "ñ" need no escaping.
  esperadas.push_back({"name", nullptr, "text/plain", pruebas::aHex(plataforma::base::bytesDe(nombre))});
  esperadas.push_back({"remove_background_noise", nullptr, "text/plain", "74727565"});
  for (std::size_t i = 0; i < audios.size(); ++i) {
    // File names count from 1, so the empty fourth recording is muestra4.m4a with no bytes.
    esperadas.push_back({"files", "muestra" + std::to_string(i + 1) + ".m4a", "audio/mp4", pruebas::aHex(audios[i])});
  }
  EXPECT_EQ(*partes, esperadas);
}

TEST(VozPropia, EachCloneRequestHasANewBoundary) {
  std::set<std::string> limites;
  for (int i = 0; i < 5; ++i) {
    // The input is the same each time, so five different headers can only come from five different
    // boundaries.
    limites.insert(std::string(*VozPropia::peticionDeClonar("yo", {Bytes{1, 2}}, "k").cabeceras.valor("Content-Type")));
  }
  EXPECT_EQ(limites.size(), 5u);
}

Bytes bytes(const std::string& t) { return plataforma::base::bytesDe(t); }

TEST(VozPropia, RefusedStatusesByStatusAndDetail) {
  struct Caso {
    std::int64_t estado;
    std::string cuerpo;
    FalloVozPropia fallo;
  };
  // A known detail status wins over the HTTP status: quota_exceeded means the limit under both 401
  // and 500. When the detail is text, a number or not JSON, the HTTP status decides. A plain 403
  // is servicioCaido here, while VozNube blames the key for it. Even a 201 with a usable voice_id
  // is refused.
  const std::vector<Caso> casos = {
      {201, R"({"voice_id":"abc"})", falloVozPropia(ErrorVozPropia::servicioCaido, 201)},
      {429, "", falloVozPropia(ErrorVozPropia::limiteAlcanzado)},
      {401, R"({"detail":{"status":"quota_exceeded"}})", falloVozPropia(ErrorVozPropia::limiteAlcanzado)},
      {500, R"({"detail":{"status":"quota_exceeded","message":"x"}})", falloVozPropia(ErrorVozPropia::limiteAlcanzado)},
      {403, R"({"detail":{"status":"can_not_use_instant_voice_cloning"}})",
       falloVozPropia(ErrorVozPropia::planSinClonar)},
      {401, R"({"detail":"invalid api key"})", falloVozPropia(ErrorVozPropia::llaveNoValida)},
      {401, "not json", falloVozPropia(ErrorVozPropia::llaveNoValida)},
      {401, R"({"detail":{"status":7}})", falloVozPropia(ErrorVozPropia::llaveNoValida)},
      {403, R"({"detail":{"status":"other"}})", falloVozPropia(ErrorVozPropia::servicioCaido, 403)},
      {500, "", falloVozPropia(ErrorVozPropia::servicioCaido, 500)},
  };
  for (const auto& c : casos) {
    const Bytes datos = bytes(c.cuerpo);
    // The three readers share the check.
    EXPECT_EQ(falloDe([&] { VozPropia::audio(c.estado, datos); }), c.fallo) << c.estado << " " << c.cuerpo;
    EXPECT_EQ(falloDe([&] { VozPropia::vozCreada(c.estado, datos); }), c.fallo) << c.estado << " " << c.cuerpo;
    EXPECT_EQ(falloDe([&] { VozPropia::borrada(c.estado, datos); }), c.fallo) << c.estado << " " << c.cuerpo;
  }
}

TEST(VozPropia, Replies) {
  struct Caso {
    std::string cuerpo;
    std::optional<FalloVozPropia> fallo;  // nothing: gives kId
  };
  // At 200 the reply must be an object with a text voice_id. Unknown fields are ignored, and
  // requires_verification may be missing but must be a boolean if present. A voice_id that fails
  // the identifier rule gives vozNoValida instead of servicioCaido.
  const std::vector<Caso> casos = {
      {R"({"voice_id":")" + kId + R"("})", std::nullopt},
      {R"({"voice_id":")" + kId + R"(","requires_verification":false,"otra":1})", std::nullopt},
      {R"({"voice_id":")" + kId + R"(","requires_verification":true})",
       falloVozPropia(ErrorVozPropia::requiereVerificacion)},
      {R"({"voice_id":"a-b"})", falloVozPropia(ErrorVozPropia::vozNoValida)},
      {R"({"voice_id":7})", falloVozPropia(ErrorVozPropia::servicioCaido, 200)},
      {R"({"requires_verification":false})", falloVozPropia(ErrorVozPropia::servicioCaido, 200)},
      {R"({"voice_id":"abc","requires_verification":"no"})", falloVozPropia(ErrorVozPropia::servicioCaido, 200)},
      {"", falloVozPropia(ErrorVozPropia::servicioCaido, 200)},
      {"[1]", falloVozPropia(ErrorVozPropia::servicioCaido, 200)},
  };
  for (const auto& c : casos) {
    const Bytes datos = bytes(c.cuerpo);
    if (c.fallo) {
      EXPECT_EQ(falloDe([&] { VozPropia::vozCreada(200, datos); }), c.fallo) << c.cuerpo;
    } else {
      EXPECT_EQ(VozPropia::vozCreada(200, datos), kId);
    }
  }
  const Bytes mp3 = {0xFF, 0xF3};
  EXPECT_EQ(VozPropia::audio(200, mp3), mp3);
  // Speech needs bytes even at 200, whereas a deletion succeeds with an empty reply.
  EXPECT_EQ(falloDe([] { VozPropia::audio(200, Bytes{}); }), falloVozPropia(ErrorVozPropia::servicioCaido, 200));
  EXPECT_EQ(falloDe([] { VozPropia::borrada(200, Bytes{}); }), std::nullopt);
  // A voice the service no longer has counts as deleted, so repeating a deletion does not fail.
  EXPECT_EQ(falloDe([] { VozPropia::borrada(404, bytes(R"({"detail":{"status":"voice_not_found"}})")); }),
            std::nullopt);
  // The caller shows a failure through the reading voices' one error.
  EXPECT_EQ(sirel::mensaje(sirel::FalloVozNube(*falloDe([] { VozPropia::audio(401, Bytes{}); }))),
            "ElevenLabs dice que tu llave no es válida. Revísala en Ajustes › Mi voz.");
  EXPECT_STREQ(VozPropia::nombreLlave, "voz-elevenlabs");
  EXPECT_STREQ(VozPropia::nombreVoz, "voz-elevenlabs-id");
}

}  // namespace
