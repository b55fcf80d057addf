/*
 * Checks the password-protected backup: cerrar writes the package as JSON, derives a key with
 * PBKDF2-SHA256 and seals it with AES-256-GCM, and abrir goes back the same way. The file is a
 * 15-byte header, 16 of salt, a 4-byte iteration count, a 12-byte nonce, the ciphertext and a
 * 16-byte tag, 63 bytes around the JSON. The helpers with fixed offsets read, alter and build such
 * files without the class, and two Node.js scripts do so in another language. Bad structure gives
 * noEsUnaCopia, a failed decryption contrasenaMala, and bad JSON inside the decoder's own error.
 */
#include "SirelNucleo/Datos/CopiaDeSeguridad.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <variant>

#include "Plataforma/cripto/Cripto.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;
namespace cripto = plataforma::cripto;

// Few iterations keep the tests fast; the default count is exercised by the benchmark.
constexpr std::uint32_t kVueltas = 1000;
// The ñ can be written with one code point or with two, which the test with the Node.js reader
// makes use of.
const std::string kClave = "contraseña segura";

// id must be a well-formed UUID: the optional is dereferenced without a check. fecha is in seconds
// from the start of 2001.
Nota nota(const char* id, double fecha, std::string texto, std::optional<std::string> audio = std::nullopt) {
  return Nota(*Uuid::desdeTexto(id), Fecha{fecha}, std::move(texto), std::nullopt, std::nullopt, std::nullopt,
              std::move(audio), Nota::Origen::aparato, std::nullopt);
}

// Gives an equal package on every call, so tests compare against a fresh one. It gathers what is
// hard to code: a fractional date, quotes and a backslash in text and names, and notes with and
// without audio.
PaqueteDeCopia muestra() {
  PaqueteDeCopia p;
  p.notas.push_back(nota("E621E1F8-C36C-495A-93FC-0C247A3E6E5F", 86400.5, "primera", "uno.audio"));
  p.notas.push_back(nota("0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9", 10, "segunda \"con\" comillas"));
  p.notas.back().titulo = "Segunda";
  p.libretas.push_back(Libreta{*Uuid::desdeTexto("11111111-2222-4333-8444-555555555555"), "Trabajo", "azul",
                               {Seccion{*Uuid::desdeTexto("21111111-2222-4333-8444-555555555555"), "Actas"}}});
  // Bytes chosen so that the Base64, AAEC+vv/Bw==, contains both + and /; the slash is what the
  // escaped-slash text below needs.
  p.audios["uno.audio"] = Bytes{0, 1, 2, 250, 251, 255, 7};
  p.audios["dos.b.audio"] = Bytes{9};
  // An audio with no bytes has to come back as an entry, not disappear.
  p.audios["vacío \"raro\"\\.audio"] = Bytes{};
  return p;
}

// Reads the count at offset 31, most significant byte first, so the copy must have at least 35
// bytes.
std::uint32_t vueltasDe(const Bytes& copia) {
  return (std::uint32_t{copia[31]} << 24) | (std::uint32_t{copia[32]} << 16) | (std::uint32_t{copia[33]} << 8) |
         copia[34];
}

void ponerVueltas(Bytes& copia, std::uint32_t v) {
  // Shifts of 24, 16, 8 and 0 give big-endian order: 1000 is written as 00 00 03 e8. Nothing else
  // changes, so on a finished backup the box no longer matches its key.
  for (int i = 0; i < 4; ++i) copia[31 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// The plaintext of a backup, opened from the layout alone.
std::string abrirAMano(const Bytes& copia, const std::string& clave) {
  const plataforma::base::VistaDeBytes v(copia);
  // The password is used as given, with no normalising, so it must already be in composed form to
  // yield the same key as cerrar.
  const auto llave = cripto::pbkdf2Sha256(plataforma::base::bytesDe(clave), v.subspan(15, 16), vueltasDe(copia), 32);
  // The box from offset 35 is nonce, ciphertext and tag together. The first 31 bytes, header and
  // salt, are authenticated with it; the count is not, but a changed count derives another key.
  return plataforma::base::textoDe(cripto::abrirGcm(cripto::LlaveAes(llave), v.subspan(35), v.first(31)));
}

// A backup of any plaintext, built from the layout alone.
Bytes cerrarAMano(std::string_view json, const std::string& clave, std::uint32_t vueltas = kVueltas) {
  Bytes copia = plataforma::base::bytesDe("VELMORIA-COPIA1");
  const Bytes sal = cripto::azar(16);
  copia.insert(copia.end(), sal.begin(), sal.end());
  // Header and salt fill 31 bytes; this adds the four that ponerVueltas writes next.
  copia.resize(35);
  ponerVueltas(copia, vueltas);
  const auto llave = cripto::pbkdf2Sha256(plataforma::base::bytesDe(clave), sal, vueltas, 32);
  // Takes any text, even broken JSON, which cerrar could not produce from a package. The view into
  // copia is finished with before the insertion below, which may move the buffer.
  const Bytes caja = cripto::sellarGcm(cripto::LlaveAes(llave), plataforma::base::bytesDe(json),
                                       plataforma::base::VistaDeBytes(copia).first(31));
  copia.insert(copia.end(), caja.begin(), caja.end());
  return copia;
}

TEST(CopiaDeSeguridad, LaysOutHeaderSaltCountAndBoxAroundThePackageJson) {
  const PaqueteDeCopia p = muestra();
  // A count with four different bytes, 66051 in decimal, so that a wrong byte order would be seen.
  const Bytes copia = CopiaDeSeguridad::cerrar(p, kClave, 0x00010203);
  // Stops the test here if the file is too short for the fixed offsets used below.
  ASSERT_GT(copia.size(), 63u);
  EXPECT_EQ(plataforma::base::textoDe(Bytes(copia.begin(), copia.begin() + 15)), "VELMORIA-COPIA1");
  EXPECT_EQ(vueltasDe(copia), 0x00010203u);

  const std::string json = abrirAMano(copia, kClave);
  // The ciphertext is as long as the JSON, so the rest is exactly 15 + 16 + 4 + 12 + 16 bytes.
  EXPECT_EQ(copia.size(), 63 + json.size());
  // The same text as the package's own JSON coding: dates as numbers, audio as Base64.
  EXPECT_EQ(json, plataforma::json::codificar(p));
  EXPECT_TRUE(json.starts_with(R"({"notas":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":86400.5,)")) << json;
  // The audios come out ordered by name, as in the map that holds them.
  EXPECT_NE(json.find(R"("audios":{"dos.b.audio":"CQ==","uno.audio":"AAEC+vv/Bw==","vac)"), std::string::npos) << json;
  // The empty audio is the last one and is written as an empty string.
  EXPECT_NE(json.find(R"(":""})"), std::string::npos) << json;
  EXPECT_EQ(plataforma::json::decodificar<PaqueteDeCopia>(json), p);
}

TEST(CopiaDeSeguridad, OpensWhatItClosed) {
  for (const PaqueteDeCopia& p : {muestra(), PaqueteDeCopia{}}) {
    Bytes copia = CopiaDeSeguridad::cerrar(p, kClave, kVueltas);
    // Opening through a view must leave the buffer as it was, because the next call opens the same
    // one.
    EXPECT_EQ(CopiaDeSeguridad::abrir(plataforma::base::VistaDeBytes(copia), kClave), p);
    // In place: the buffer is taken.
    EXPECT_EQ(CopiaDeSeguridad::abrir(std::move(copia), kClave), p);
    // Looking at it after the move is deliberate: abrir promises to leave the caller's buffer
    // empty.
    EXPECT_TRUE(copia.empty());
  }
}

TEST(CopiaDeSeguridad, EveryBackupHasItsOwnSaltNonceAndCiphertext) {
  const Bytes a = CopiaDeSeguridad::cerrar(muestra(), kClave, kVueltas);
  const Bytes b = CopiaDeSeguridad::cerrar(muestra(), kClave, kVueltas);
  // With equal sizes, the differences below can only come from the contents.
  ASSERT_EQ(a.size(), b.size());
  auto trozo = [](const Bytes& x, std::size_t desde, std::size_t hasta) {
    return Bytes(x.begin() + static_cast<std::ptrdiff_t>(desde), x.begin() + static_cast<std::ptrdiff_t>(hasta));
  };
  // Offsets 15 to 30 are the salt, 35 to 46 the nonce, and from 47 on come the ciphertext and the
  // tag.
  EXPECT_NE(trozo(a, 15, 31), trozo(b, 15, 31));
  EXPECT_NE(trozo(a, 35, 47), trozo(b, 35, 47));
  EXPECT_NE(trozo(a, 47, a.size()), trozo(b, 47, b.size()));
}

TEST(CopiaDeSeguridad, PasswordLengthInCharactersAndNormalForm) {
  // The minimum is eight characters and it is checked when writing.
  EXPECT_FALLO(CopiaDeSeguridad::cerrar(muestra(), "1234567", kVueltas), ErrorCopia::contrasenaCorta);
  // Seven characters written with eight code points are still seven.
  EXPECT_FALLO(CopiaDeSeguridad::cerrar(muestra(), "abcdefe\u0301", kVueltas), ErrorCopia::contrasenaCorta);
  // Eight characters in nine code points pass. The composed é opens the copy because both
  // spellings are brought to one form before the key is derived.
  const Bytes ocho = CopiaDeSeguridad::cerrar(muestra(), "abcdefge\u0301", kVueltas);
  EXPECT_EQ(CopiaDeSeguridad::abrir(ocho, "abcdefg\u00e9"), muestra());

  // Precomposed when written, base letter plus combining tilde when typed again.
  const Bytes copia = CopiaDeSeguridad::cerrar(muestra(), "contrase\u00f1a", kVueltas);
  EXPECT_EQ(CopiaDeSeguridad::abrir(copia, "contrasen\u0303a"), muestra());
  // Normalising joins the letter and its mark but does not remove the mark, so a plain n is
  // another password.
  EXPECT_FALLO(CopiaDeSeguridad::abrir(copia, "contrasena"), ErrorCopia::contrasenaMala);
  // Nothing else is changed: no trimming.
  EXPECT_FALLO(CopiaDeSeguridad::abrir(copia, "contrase\u00f1a "), ErrorCopia::contrasenaMala);
  // The length is not checked on reading.
  EXPECT_FALLO(CopiaDeSeguridad::abrir(copia, "corta"), ErrorCopia::contrasenaMala);
}

// The count must lie between 1 and 10,000,000. cerrar applies the limits that abrir does, so
// nobody is left with a backup that cannot be restored.
TEST(CopiaDeSeguridad, RefusesToWriteABackupNoReaderWouldOpen) {
  EXPECT_FALLO(CopiaDeSeguridad::cerrar(muestra(), kClave, 0), ErrorCopia::noEsUnaCopia);
  EXPECT_FALLO(CopiaDeSeguridad::cerrar(muestra(), kClave, 10'000'001), ErrorCopia::noEsUnaCopia);
  EXPECT_FALLO(CopiaDeSeguridad::cerrar(muestra(), kClave, 0xFFFFFFFF), ErrorCopia::noEsUnaCopia);
  EXPECT_EQ(vueltasDe(CopiaDeSeguridad::cerrar(muestra(), kClave, 1)), 1u);
}

TEST(CopiaDeSeguridad, EveryDamageHasItsFailure) {
  const Bytes buena = CopiaDeSeguridad::cerrar(muestra(), kClave, kVueltas);
  // Damages a fresh copy each time, so that a case carries its own change and nothing from the
  // others.
  auto con = [&](auto cambio) {
    Bytes b = buena;
    cambio(b);
    return b;
  };
  // What can be seen without the password is noEsUnaCopia: the header, the count's range, and a
  // size of 63 or less, which leaves no room for ciphertext. The rest shows only when the tag does
  // not match, and then damage cannot be told from a wrong password. Hence 63 bytes and 64 bytes
  // fail differently, and a count of 1001 merely derives another key.
  struct Caso {
    const char* que;
    Bytes copia;
    ErrorCopia error;
  } casos[] = {
      {"empty", {}, ErrorCopia::noEsUnaCopia},
      {"header alone", plataforma::base::bytesDe("VELMORIA-COPIA1"), ErrorCopia::noEsUnaCopia},
      {"63 bytes", con([](Bytes& b) { b.resize(63); }), ErrorCopia::noEsUnaCopia},
      {"header byte", con([](Bytes& b) { b[3] ^= 1; }), ErrorCopia::noEsUnaCopia},
      {"other magic", con([](Bytes& b) { b[14] = '2'; }), ErrorCopia::noEsUnaCopia},
      {"count 0", con([](Bytes& b) { ponerVueltas(b, 0); }), ErrorCopia::noEsUnaCopia},
      {"count 10,000,001", con([](Bytes& b) { ponerVueltas(b, 10'000'001); }), ErrorCopia::noEsUnaCopia},
      {"count within range", con([](Bytes& b) { ponerVueltas(b, kVueltas + 1); }), ErrorCopia::contrasenaMala},
      {"salt byte", con([](Bytes& b) { b[20] ^= 0x80; }), ErrorCopia::contrasenaMala},
      {"nonce byte", con([](Bytes& b) { b[40] ^= 1; }), ErrorCopia::contrasenaMala},
      {"ciphertext byte", con([](Bytes& b) { b[60] ^= 1; }), ErrorCopia::contrasenaMala},
      {"tag byte", con([](Bytes& b) { b.back() ^= 1; }), ErrorCopia::contrasenaMala},
      {"cut short", con([](Bytes& b) { b.pop_back(); }), ErrorCopia::contrasenaMala},
      {"64 bytes", con([](Bytes& b) { b.resize(64); }), ErrorCopia::contrasenaMala},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    // Both overloads, the one that reads a view and the one that takes the buffer, must fail
    // alike.
    EXPECT_FALLO(CopiaDeSeguridad::abrir(plataforma::base::VistaDeBytes(c.copia), kClave), c.error);
    // Opens a copy because this overload takes its buffer, and the case is const.
    EXPECT_FALLO(CopiaDeSeguridad::abrir(Bytes(c.copia), kClave), c.error);
  }
  EXPECT_FALLO(CopiaDeSeguridad::abrir(buena, "otra contraseña"), ErrorCopia::contrasenaMala);
}

TEST(CopiaDeSeguridad, AcceptsTheLargestIterationCount) {
  // 10,000,000 rounds take seconds: the count is accepted and only the key is wrong.
  Bytes copia = CopiaDeSeguridad::cerrar(muestra(), kClave, kVueltas);
  // The count is changed after sealing with few rounds, so only the opening is slow. An error of
  // contrasenaMala and not noEsUnaCopia shows that the range check let it through.
  ponerVueltas(copia, 10'000'000);
  EXPECT_FALLO(CopiaDeSeguridad::abrir(copia, kClave), ErrorCopia::contrasenaMala);
}

// The password is right and the box opens, so the error can come only from reading the JSON. It
// has to reach the caller as it is, not disguised as contrasenaMala.
TEST(CopiaDeSeguridad, APackageThatDoesNotDecodeFailsWithTheDecodersError) {
  using plataforma::json::ErrorJSON;
  struct Caso {
    const char* json;
    ErrorJSON error;
  } casos[] = {
      {"no es JSON", ErrorJSON::malFormado},
      {R"({"notas":[],"libretas":[]})", ErrorJSON::faltaClave},
      {R"({"notas":[],"audios":{}})", ErrorJSON::faltaClave},
      {R"({"notas":[],"libretas":[],"audios":[]})", ErrorJSON::tipoEquivocado},
      {R"({"notas":[],"libretas":[],"audios":{"a.audio":3}})", ErrorJSON::tipoEquivocado},
      {R"({"notas":[],"libretas":[],"audios":{"a.audio":null}})", ErrorJSON::tipoEquivocado},
      {R"({"notas":[],"libretas":[],"audios":{"a.audio":"no base64"}})", ErrorJSON::valorNoValido},
      // A repeated member: the last one counts, as in the tree.
      {R"({"notas":[],"libretas":[],"audios":{"a.audio":"QQ==","a.audio":null}})", ErrorJSON::tipoEquivocado},
      {R"({"notas":[{"id":"x"}],"libretas":[],"audios":{}})", ErrorJSON::valorNoValido},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.json);
    EXPECT_FALLO(CopiaDeSeguridad::abrir(cerrarAMano(c.json, kClave), kClave), c.error);
  }
  // The other way round from the repeated member above: the wrong value comes first and the good
  // one last, so it opens. The unknown member is ignored.
  const auto p = CopiaDeSeguridad::abrir(
      cerrarAMano(R"({"notas":[],"libretas":[],"audios":{"a.audio":3,"a.audio":"QQ=="},"otro":1})", kClave), kClave);
  EXPECT_EQ(p.audios, (std::map<std::string, Bytes>{{"a.audio", Bytes{'A'}}}));
}

// Whatever JSON text the box holds, opening it reads the same package, or fails with the same
// case, as decoding that text through the JSON tree does.
TEST(CopiaDeSeguridad, ReadsAnyJsonTextAsTheTreeDecoderDoes) {
  using Resultado = std::variant<PaqueteDeCopia, plataforma::json::ErrorJSON>;
  // Turns the outcome into a value, the package or the case of the JSON error, so that two ways of
  // decoding can be compared with one equality. Any other exception escapes and fails the test.
  auto probar = [](auto&& f) -> Resultado {
    try {
      return f();
    } catch (const plataforma::json::FalloJSON& e) {
      return e.caso();
    }
  };
  const std::string canonico = plataforma::json::codificar(muestra());
  std::string conBarras;
  // In this sample slashes occur only inside strings, where JSON allows them as \/, so the meaning
  // does not change.
  for (char c : canonico) conBarras += c == '/' ? std::string("\\/") : std::string(1, c);
  const std::string bonito = plataforma::json::Json(muestra()).dump(2);
  // Good and bad texts together: whitespace, escaped names and values, members in another order,
  // repeated or of the wrong type, faulty Base64, and texts cut off or with something after the
  // end. One note carries "audios" in its text and as a key in personas, which must not be taken
  // for the package's own member.
  const std::string textos[] = {
      canonico,
      bonito,
      conBarras,  // encoders that escape slashes
      R"({"audios":{"a.audio":"QUJD"},"libretas":[],"notas":[]})",
      "\t{ \"notas\" : [ ] ,\r\n\"libretas\":[],\"audios\" : { \"a.audio\" : \"QUJD\" , \"b.audio\":\"\" } }\n",
      R"({"notas":[],"libretas":[],"\u0061udios":{"a.audio":"QUJD"}})",
      R"({"notas":[],"libretas":[],"audios":{"a\u00f1o.audio":"QUJD","c\"d.audio":"QQ=="}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":"\u0051UJD"}})",
      R"({"notas":[],"libretas":[],"audios":{}})",
      R"({"notas":[],"libretas":[],"audios":{ }})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":"QUJD","a.audio":"QQ=="}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":"QUJD"},"audios":{"b.audio":"QQ=="}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":"QUJD"},"audios":[]})",
      R"({"notas":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":1,"texto":"\"audios\":{\"x.audio\":\"QQ==\"}","origen":"aparato","personas":{"audios":"{"}}],"libretas":[],"audios":{"a.audio":"QQ=="}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":3}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":null}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":["QQ=="]}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":{"x":"QQ=="}}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":"QQ="}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":"Q=Q="}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":"QQ==\n"}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":"\/\/\/\/"}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":"QUJD"})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":"QUJD"}} basura)",
      R"({"notas":[],"libretas":[],"audios":{"a.audio" "QUJD"}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":"QUJD",}})",
      R"({"notas":[],"libretas":[],"audios":{"a.audio":"QUJD)",
      R"([{"notas":[],"libretas":[],"audios":{}}])",
      R"({"notas":[],"libretas":[],"audios":"QUJD"})",
      " ",
  };
  for (const std::string& texto : textos) {
    SCOPED_TRACE(texto);
    // The tree decoder gives the expected result, so a new text can be added without writing down
    // what should come of it.
    const Resultado arbol = probar([&] { return plataforma::json::decodificar<PaqueteDeCopia>(texto); });
    const Resultado copia = probar([&] { return CopiaDeSeguridad::abrir(cerrarAMano(texto, kClave), kClave); });
    EXPECT_EQ(copia, arbol);
  }
  // The loop would also pass if both decoders failed alike; this shows that the text with escaped
  // slashes does open.
  const auto p = CopiaDeSeguridad::abrir(cerrarAMano(conBarras, kClave), kClave);
  EXPECT_EQ(p, muestra());
}

TEST(CopiaDeSeguridad, AudioNames) {
  struct Caso {
    // A std::string, so that a name can hold a zero byte; those two rows give the length, 9, since
    // a literal alone would end at the zero.
    std::string nombre;
    bool valido;
  } casos[] = {
      {"grabacion.audio", true}, {"a.b.audio", true},   {"a/b.audio", false},   {"x.audio/", false},
      {".audio", false},         {"..audio", false},    {"x.AUDIO", false},     {"x.m4a", false},
      {"", false},               {"audio", false},      {"../x.audio", false},  {"/tmp/x.audio", false},
      {std::string("a\0/.audio", 9), false},            {std::string("a\0b.audio", 9), false},
  };
  // A name must end in ".audio" in lower case, must not start with a dot, and may hold neither a
  // slash nor a zero byte. Inner dots are allowed, as in "a.b.audio".
  for (const auto& c : casos) EXPECT_EQ(CopiaDeSeguridad::nombreDeAudioValido(c.nombre), c.valido) << c.nombre;
}

// cerrar writes these names without complaint; the filter is in abrir, because a backup may come
// from elsewhere and its names must not lead out of the audio folder or hide a file.
TEST(CopiaDeSeguridad, UnsafeAudioNamesDoNotComeBack) {
  PaqueteDeCopia p = muestra();
  p.notas[0].audio = "../../fuera.audio";
  p.notas[1].audio = "bien.audio";
  p.audios["../../fuera.audio"] = Bytes{1};
  p.audios["/etc/passwd.audio"] = Bytes{2};
  p.audios[".oculto.audio"] = Bytes{3};
  p.audios["bien.audio"] = Bytes{4};
  const PaqueteDeCopia abierto = CopiaDeSeguridad::abrir(CopiaDeSeguridad::cerrar(p, kClave, kVueltas), kClave);

  ASSERT_EQ(abierto.notas.size(), 2u);
  // The note itself is kept with its text; only its reference to the audio is dropped.
  EXPECT_EQ(abierto.notas[0].audio, std::nullopt);
  EXPECT_EQ(abierto.notas[0].texto, "primera");
  EXPECT_EQ(abierto.notas[1].audio, "bien.audio");
  EXPECT_EQ(abierto.libretas, p.libretas);
  // Expects the three audios of the sample plus the one good name added here; the other three are
  // gone.
  std::map<std::string, Bytes> esperados = muestra().audios;
  esperados["bien.audio"] = Bytes{4};
  EXPECT_EQ(abierto.audios, esperados);
}

// --- An independent reader and writer of the format -------------------------------------------

bool hayNode() { return std::system("command -v node >/dev/null 2>&1") == 0; }

// Runs a Node.js script with the password in the environment; gives its exit status.
int node(const pruebas::CarpetaTemporal& t, const std::string& script, const std::string& argumentos,
         const std::string& clave) {
  pruebas::escribir(t / "guion.js", script);
  ::setenv("SIREL_CLAVE_COPIA", clave.c_str(), 1);
  // argumentos goes to the shell as it comes, so callers put quotes around each path themselves.
  const std::string orden = "node '" + (t / "guion.js").string() + "' " + argumentos;
  // On POSIX this is a wait status, in which an exit with 3 reads as 768, so callers compare it
  // only with 0.
  const int estado = std::system(orden.c_str());
  ::unsetenv("SIREL_CLAVE_COPIA");
  return estado;
}

// Reads the file named first and writes the plaintext to the second. It exits with 3 if the size
// or the header is wrong; if the tag does not match, final() throws before anything is written, so
// node also ends with a failure.
constexpr const char* kLectorNode = R"(
const fs = require('fs'), crypto = require('crypto');
const [entrada, salida] = process.argv.slice(2);
const d = fs.readFileSync(entrada);
if (d.length <= 63 || d.subarray(0, 15).toString('latin1') !== 'VELMORIA-COPIA1') process.exit(3);
const sal = d.subarray(15, 31), vueltas = d.readUInt32BE(31);
const clave = Buffer.from(process.env.SIREL_CLAVE_COPIA.normalize('NFC'), 'utf8');
const llave = crypto.pbkdf2Sync(clave, sal, vueltas, 32, 'sha256');
const descifra = crypto.createDecipheriv('aes-256-gcm', llave, d.subarray(35, 47));
descifra.setAAD(d.subarray(0, 31));
descifra.setAuthTag(d.subarray(d.length - 16));
const claro = Buffer.concat([descifra.update(d.subarray(47, d.length - 16)), descifra.final()]);
fs.writeFileSync(salida, claro);
)";

// Arguments are the JSON file, the backup to write and the iteration count. The count goes into
// the file but not into the authenticated data, which is header and salt only, and the tag can be
// asked for only after final().
constexpr const char* kEscritorNode = R"(
const fs = require('fs'), crypto = require('crypto');
const [entrada, salida, vueltas] = process.argv.slice(2);
const sal = crypto.randomBytes(16), nonce = crypto.randomBytes(12);
const cuenta = Buffer.alloc(4);
cuenta.writeUInt32BE(Number(vueltas));
const cabecera = Buffer.concat([Buffer.from('VELMORIA-COPIA1', 'latin1'), sal]);
const clave = Buffer.from(process.env.SIREL_CLAVE_COPIA.normalize('NFC'), 'utf8');
const llave = crypto.pbkdf2Sync(clave, sal, Number(vueltas), 32, 'sha256');
const cifra = crypto.createCipheriv('aes-256-gcm', llave, nonce);
cifra.setAAD(cabecera);
const cifrado = Buffer.concat([cifra.update(fs.readFileSync(entrada)), cifra.final()]);
fs.writeFileSync(salida, Buffer.concat([cabecera, cuenta, nonce, cifrado, cifra.getAuthTag()]));
)";

TEST(CopiaDeSeguridad, AnIndependentReaderOpensOurBackup) {
  // Without node there is nothing to compare with, so the test is skipped and does not count as a
  // failure.
  if (!hayNode()) GTEST_SKIP() << "node is not installed: the backup cannot be checked against an independent reader";
  pruebas::CarpetaTemporal t;
  const PaqueteDeCopia p = muestra();
  pruebas::escribir(t / "copia", CopiaDeSeguridad::cerrar(p, kClave, kVueltas));
  // The reader is given the password with its "ñ" decomposed; it brings it to NFC itself.
  ASSERT_EQ(node(t, kLectorNode, "'" + (t / "copia").string() + "' '" + (t / "claro").string() + "'",
                 "contrasen\u0303a segura"),
            0);
  const std::string claro = plataforma::base::textoDe(pruebas::leer(t / "claro"));
  // Compares the packages and not the text, since the byte-for-byte JSON is already checked by the
  // layout test.
  EXPECT_EQ(plataforma::json::decodificar<PaqueteDeCopia>(claro), p);
}

TEST(CopiaDeSeguridad, OpensABackupWrittenByAnIndependentWriter) {
  if (!hayNode()) GTEST_SKIP() << "node is not installed: the backup cannot be checked against an independent writer";
  pruebas::CarpetaTemporal t;
  const PaqueteDeCopia p = muestra();
  pruebas::escribir(t / "claro", plataforma::json::codificar(p));
  // 2000 rounds, not kVueltas, so abrir succeeds only if it takes the count from the file.
  ASSERT_EQ(node(t, kEscritorNode, "'" + (t / "claro").string() + "' '" + (t / "copia").string() + "' 2000", kClave), 0);
  const Bytes copia = pruebas::leer(t / "copia");
  EXPECT_EQ(vueltasDe(copia), 2000u);
  EXPECT_EQ(CopiaDeSeguridad::abrir(copia, kClave), p);
  // A wrong password is told apart in a file from the other writer too.
  EXPECT_FALLO(CopiaDeSeguridad::abrir(copia, "otra contraseña"), ErrorCopia::contrasenaMala);
}

}  // namespace
