/*
 * Round-trips a destination through the file format of exportar and abrir, open or sealed under a
 * password, and checks which error each damaged input raises. cadiz() supplies the destination,
 * abierto() and sellado() write it, and leido() builds the record a reader must return. Further
 * helpers patch the bytes at fixed offsets: an 18-byte header, then, when sealed, a 16-byte salt,
 * a 4-byte big-endian count, a 12-byte nonce, the ciphertext and a 16-byte tag. The last test
 * exchanges sealed files with a Python script, so that writer and reader cannot merely agree with
 * each other.
 */
#include "SirelNucleo/Viaje/ZuzovudavDestino.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "Plataforma/base/BigEndian.h"
#include "Plataforma/cripto/Cripto.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::base::VistaDeBytes;
using plataforma::json::Json;
using plataforma::tiempo::Fecha;
using pruebas::viaje::uuid;
namespace cripto = plataforma::cripto;
namespace Zuzovudav = sirel::ZuzovudavDestino;

constexpr std::string_view kClave = "contraseña de Ana";
// A quarter of a second has an exact binary form, so the date can be compared with plain equality
// after its trip through JSON text.
const Fecha kAhora{760'000'000.25};

// Each field follows from n, so a lost, swapped or reordered place shows up in a comparison.
// lugar(2) is "Playa 2" on day 2, visited because 2 is even, with photo id uuid(1002). The photo
// ids 1001 to 1005 stay clear of the place ids 1 to 5 and of the destination's 100.
Sitio lugar(int n) {
  Sitio s(uuid(n), TipoDeSitio::playa, "Playa " + std::to_string(n), "Calle " + std::to_string(n),
          Coordenadas{36.5 + n / 1000.0, -6.2}, "+34 600 00" + std::to_string(n));
  s.dia = n;
  s.visitado = n % 2 == 0;
  s.fotos = std::vector<Uuid>{uuid(1000 + n)};
  return s;
}

// Five places, received from Luis.
Destino cadiz() { return Destino(uuid(100), "Cádiz", {lugar(1), lugar(2), lugar(3), lugar(4), lugar(5)}, "Luis"); }

// What a file of `d` must read as: version 1, nobody named as having shared it.
FicheroDeDestino leido(Destino d, std::optional<std::string> enviadoPor = "Ana") {
  // cadiz() names "Luis" here, but the written file leaves him out, so the expected record must
  // lose him too before it can be equal.
  d.compartidoPor.reset();
  return FicheroDeDestino{1, std::move(enviadoPor), kAhora, std::move(d)};
}

// The count of 0 is accepted here because no password is given; with one, the same 0 is refused.
Bytes abierto(const Destino& d = cadiz()) { return Zuzovudav::exportar(d, std::nullopt, "Ana", std::nullopt, kAhora, 0); }
// One round keeps key derivation quick, since these tests seal many files. The count travels in
// the file, so abrir needs no matching argument.
Bytes sellado(const Destino& d = cadiz(), std::string_view clave = kClave, std::uint32_t vueltas = 1) {
  return Zuzovudav::exportar(d, std::nullopt, "Ana", clave, kAhora, vueltas);
}

// Joins the two parts with nothing between them and checks neither, so a test can also put a wrong
// header before sound JSON.
Bytes conCabecera(std::string_view cabecera, std::string_view resto) {
  Bytes b(cabecera.begin(), cabecera.end());
  b.insert(b.end(), resto.begin(), resto.end());
  return b;
}

// A sealed file of any JSON, written the way the format is described.
Bytes sellarJson(std::string_view json, std::string_view clave = kClave, std::uint32_t vueltas = 1) {
  // The key and the file must use the same salt: the reader derives its key from the copy stored
  // at bytes 18 to 33.
  const Bytes sal = cripto::azar(16);
  Bytes f = conCabecera(Zuzovudav::cerrado, std::string_view(reinterpret_cast<const char*>(sal.data()), sal.size()));
  // Copied before the count is added, so the extra data bound to the tag is exactly the first 34
  // bytes, header and salt. Taking the copy after the resize would give a file that abrir cannot
  // open.
  const Bytes extra = f;
  f.resize(f.size() + 4);
  // 18 header bytes and 16 of salt put the count at offset 34; the resize to 38 has to come first
  // so that the four bytes exist.
  plataforma::base::ponerBigEndian(f.data() + 34, vueltas);
  const Bytes caja = cripto::sellarGcm(CopiaDeSeguridad::llaveDeContrasena(clave, sal, vueltas),
                                       plataforma::base::bytesDe(json), extra);
  // The box already starts with its nonce and ends with its tag, so it follows the count directly,
  // from offset 38.
  f.insert(f.end(), caja.begin(), caja.end());
  return f;
}

// Changes the stored count and nothing else; f must hold at least 38 bytes. The box stays sealed
// under the old key, so a different count within range makes the reader derive a key that does not
// fit.
void ponerVueltas(Bytes& f, std::uint32_t vueltas) { plataforma::base::ponerBigEndian(f.data() + 34, vueltas); }

// Skips the 18 header bytes, after which an open file is plain JSON to its end. A sealed file must
// not be passed here.
std::string jsonDe(const Bytes& abiertoBytes) { return std::string(abiertoBytes.begin() + 18, abiertoBytes.end()); }

// --- Writing -----------------------------------------------------------------------------------

TEST(ZuzovudavDestino, AnOpenFileReadsBackAsWritten) {
  const Bytes f = abierto();
  // Must stop the test on failure, because the next line forms an iterator 18 bytes in.
  ASSERT_GT(f.size(), 18u);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 18), "VELMORIA-DESTINO1\n");
  EXPECT_EQ(Zuzovudav::abrir(f), leido(cadiz()));

  // The keys in their order; who shared it with the sender is never written.
  const Json j = Json::parse(jsonDe(f));
  // The expected order is not alphabetical, so this holds only while Json keeps keys in the order
  // they were read.
  std::vector<std::string> claves;
  for (auto it = j.begin(); it != j.end(); ++it) claves.push_back(it.key());
  EXPECT_EQ(claves, (std::vector<std::string>{"version", "enviadoPor", "fecha", "destino"}));
  EXPECT_FALSE(j["destino"].contains("compartidoPor"));
  EXPECT_EQ(j["fecha"], 760'000'000.25);

  // Without a sender the key is left out altogether, not written as null, and it reads back as no
  // sender.
  const Bytes sinRemitente = Zuzovudav::exportar(cadiz(), std::nullopt, std::nullopt, std::nullopt, kAhora, 0);
  EXPECT_FALSE(Json::parse(jsonDe(sinRemitente)).contains("enviadoPor"));
  EXPECT_EQ(Zuzovudav::abrir(sinRemitente), leido(cadiz(), std::nullopt));
}

TEST(ZuzovudavDestino, OnlyThePlacesAsked) {
  struct Caso {
    const char* que;
    // No set and an empty set mean opposite things: the first keeps all five places, the second
    // none.
    std::optional<std::unordered_set<Uuid>> sitios;
    std::vector<int> quedan;
  } casos[] = {
      {"no set: every place", std::nullopt, {1, 2, 3, 4, 5}},
      {"an empty set: none", std::unordered_set<Uuid>{}, {}},
      {"two of five, in the destination's order", std::unordered_set<Uuid>{uuid(4), uuid(2)}, {2, 4}},
      {"ids of no place are ignored", std::unordered_set<Uuid>{uuid(3), uuid(77)}, {3}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Destino esperado = cadiz();
    esperado.sitios.clear();
    // Rebuilt from the numbers in quedan, in the destination's order: the set {4, 2} must still
    // give places 2 and 4 in that sequence.
    for (int n : c.quedan) esperado.sitios.push_back(lugar(n));
    for (const auto& clave : {std::optional<std::string_view>{}, std::optional<std::string_view>{kClave}}) {
      const Bytes f = Zuzovudav::exportar(cadiz(), c.sitios, "Ana", clave, kAhora, 1);
      // The password is passed for the open file as well, where abrir ignores it, so one call
      // serves both forms.
      EXPECT_EQ(Zuzovudav::abrir(f, kClave), leido(esperado));
    }
  }
}

TEST(ZuzovudavDestino, SealedUnderAPassword) {
  const Bytes a = sellado(), b = sellado();
  EXPECT_EQ(std::string(a.begin(), a.begin() + 18), "VELMORIA-DESTINO1C");
  // 66 is the fixed cost of sealing: 18 header, 16 salt, 4 count, 12 nonce and 16 tag. GCM
  // ciphertext is as long as its plaintext, so the rest equals the open file's JSON.
  EXPECT_EQ(a.size(), 66 + jsonDe(abierto()).size());
  EXPECT_EQ(plataforma::base::leerBigEndian<std::uint32_t>(a.data() + 34), 1u);
  EXPECT_NE(a, b);  // a fresh salt and nonce each time
  // Compares the salts alone, since the whole files would differ even if only the nonce were
  // fresh.
  EXPECT_NE(Bytes(a.begin() + 18, a.begin() + 34), Bytes(b.begin() + 18, b.begin() + 34));
  EXPECT_EQ(Zuzovudav::abrir(a, kClave), leido(cadiz()));
  EXPECT_EQ(Zuzovudav::abrir(b, kClave), leido(cadiz()));
}

TEST(ZuzovudavDestino, PasswordsAreCountedAsSeenAndComparedComposed) {
  const std::string compuesta = "Espa\u00f1a25", descompuesta = "Espan\u0303a25";  // 8 characters each
  struct Caso {
    const char* que;
    std::string clave;
    bool corta;
  } casos[] = {
      {"empty", "", true},
      {"7 characters", "abcdefg", true},
      {"7 characters, 8 code points", "Espan\u0303a2", true},
      {"8 characters", "abcdefgh", false},
      {"8 characters with a precomposed letter", compuesta, false},
      {"8 characters, 9 code points", descompuesta, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    if (c.corta) {
      EXPECT_FALLO(sellado(cadiz(), c.clave), ErrorZuzovudav::contrasenaCorta);
    } else {
      EXPECT_EQ(Zuzovudav::abrir(sellado(cadiz(), c.clave), c.clave), leido(cadiz()));
    }
  }
  // Sealed with one spelling and opened with the other, both ways round: this works only if both
  // sides compose the password before deriving the key.
  EXPECT_EQ(Zuzovudav::abrir(sellado(cadiz(), descompuesta), compuesta), leido(cadiz()));
  EXPECT_EQ(Zuzovudav::abrir(sellado(cadiz(), compuesta), descompuesta), leido(cadiz()));
}

TEST(ZuzovudavDestino, WritesOnlyWhatOpens) {
  // A count no reader takes, checked after the password's length and before anything is drawn.
  for (std::uint32_t vueltas : {0u, 10'000'001u, 0xFFFF'FFFFu}) {
    SCOPED_TRACE(vueltas);
    EXPECT_FALLO(sellado(cadiz(), kClave, vueltas), ErrorCopia::noEsUnaCopia);
    // Both arguments are bad here, and the password's error must win, which fixes the order of the
    // two checks.
    EXPECT_FALLO(sellado(cadiz(), "corta", vueltas), ErrorZuzovudav::contrasenaCorta);
    EXPECT_EQ(Zuzovudav::abrir(Zuzovudav::exportar(cadiz(), std::nullopt, "Ana", std::nullopt, kAhora, vueltas)),
              leido(cadiz()));  // unused without a password
  }

  // Sizes around the limit, in both forms: one place's note grows the file byte by byte.
  for (const bool conClave : {false, true}) {
    SCOPED_TRACE(conClave ? "sealed" : "open");
    const auto fichero = [&](std::size_t largoDeNota) {
      Destino d = cadiz();
      d.sitios[0].nota = std::string(largoDeNota, 'n');
      return conClave ? sellado(d) : abierto(d);
    };
    // Measured with an empty note rather than no note, so the key and its quotes are already
    // counted and each further 'n' adds exactly one byte.
    const std::size_t base = fichero(0).size();
    // The sealed form starts 66 bytes larger, so its longest note is 66 bytes shorter than the
    // open one. The limit applies to the finished file, not to its JSON.
    const std::size_t justo = Zuzovudav::tamanoMaximo - base;
    const Bytes maximo = fichero(justo);
    EXPECT_EQ(maximo.size(), Zuzovudav::tamanoMaximo);
    EXPECT_EQ(Zuzovudav::abrir(maximo, kClave).destino.sitios[0].nota->size(), justo);
    // One byte over the limit must already fail while writing, so no file comes out that abrir
    // would refuse for its size.
    EXPECT_FALLO(fichero(justo + 1), ErrorZuzovudav::demasiadoGrande);
  }
}

// --- Reading -----------------------------------------------------------------------------------

struct Lectura {
  const char* que;
  Bytes bytes;
  // Nothing means abrir is called without a password, which is not the same as a wrong one.
  std::optional<std::string> clave;
  std::optional<ErrorZuzovudav> error;  // nothing: it opens as cadiz() does
};

Bytes cambiado(Bytes b, std::size_t donde) {
  // Flipping the lowest bit always gives a different value, whatever the byte was. b is a copy, so
  // the caller's file stays intact; donde must lie inside it.
  b[donde] ^= 0x01;
  return b;
}

// Also shortens: when hasta is below the current size, the end is cut off. The default filler is a
// space, which JSON allows after its value, so a padded open file still parses.
Bytes relleno(Bytes b, std::size_t hasta, std::uint8_t con = ' ') {
  b.resize(hasta, con);
  return b;
}

TEST(ZuzovudavDestino, RefusesInTheOrderOfItsChecks) {
  const Bytes a = abierto(), s = sellado();
  const std::string comun = "VELMORIA-DESTINO1";
  const auto conVueltas = [&](std::uint32_t v) {
    Bytes b = s;
    ponerVueltas(b, v);
    return b;
  };
  // A std::string, because the table's optional string cannot be filled implicitly from a
  // string_view.
  const std::string clave(kClave);
  // Where an input breaks several rules, the expected error shows which check runs first.
  // 5,000,001 zero bytes fail on size before the header is looked at. A sealed file of 66 bytes
  // asks for a password if none is given, and only with one is it refused for having no
  // ciphertext; at 67 bytes decryption is tried and fails. Flipping byte 36 turns the count 1 into
  // 257, which is in range, so the failure is a wrong key and not a bad file.
  const Lectura casos[] = {
      {"5,000,001 bytes of a sound file", relleno(a, 5'000'001), std::nullopt, ErrorZuzovudav::demasiadoGrande},
      {"5,000,001 bytes of nothing", Bytes(5'000'001), clave, ErrorZuzovudav::demasiadoGrande},
      {"exactly 5,000,000 bytes are read", relleno(a, 5'000'000), std::nullopt, std::nullopt},
      {"empty", Bytes{}, clave, ErrorZuzovudav::noEsUnDestino},
      {"a short text", plataforma::base::bytesDe("hola"), clave, ErrorZuzovudav::noEsUnDestino},
      {"the 17 common bytes alone", plataforma::base::bytesDe(comun), clave, ErrorZuzovudav::noEsUnDestino},
      {"the 17 common bytes and another letter", conCabecera(comun + "D", jsonDe(a)), clave,
       ErrorZuzovudav::noEsUnDestino},
      {"the 17 common bytes and a small c", conCabecera(comun + "c", jsonDe(a)), clave, ErrorZuzovudav::noEsUnDestino},
      {"the 17 common bytes and a carriage return", conCabecera(comun + "\r\n", jsonDe(a)), clave,
       ErrorZuzovudav::noEsUnDestino},
      {"a changed header byte", cambiado(s, 3), clave, ErrorZuzovudav::noEsUnDestino},
      {"open, with a password given", a, clave, std::nullopt},
      {"sealed, without a password", s, std::nullopt, ErrorZuzovudav::pideContrasena},
      {"sealed, 66 bytes and no password", relleno(s, 66), std::nullopt, ErrorZuzovudav::pideContrasena},
      {"sealed, 66 bytes", relleno(s, 66), clave, ErrorZuzovudav::noEsUnDestino},
      {"sealed, 67 bytes", relleno(s, 67), clave, ErrorZuzovudav::contrasenaMala},
      {"count 0", conVueltas(0), clave, ErrorZuzovudav::noEsUnDestino},
      {"count 1", s, clave, std::nullopt},
      {"count 10,000,001", conVueltas(10'000'001), clave, ErrorZuzovudav::noEsUnDestino},
      {"count 4,294,967,295, refused before any derivation", conVueltas(0xFFFF'FFFF), clave,
       ErrorZuzovudav::noEsUnDestino},
      {"count 2: another key", conVueltas(2), clave, ErrorZuzovudav::contrasenaMala},
      {"a salt byte", cambiado(s, 20), clave, ErrorZuzovudav::contrasenaMala},
      {"a count byte", cambiado(s, 36), clave, ErrorZuzovudav::contrasenaMala},
      {"a nonce byte", cambiado(s, 40), clave, ErrorZuzovudav::contrasenaMala},
      {"a ciphertext byte", cambiado(s, 60), clave, ErrorZuzovudav::contrasenaMala},
      {"a tag byte", cambiado(s, s.size() - 1), clave, ErrorZuzovudav::contrasenaMala},
      {"cut by one byte", relleno(s, s.size() - 1), clave, ErrorZuzovudav::contrasenaMala},
      {"a wrong password", s, "contraseña de Luis", ErrorZuzovudav::contrasenaMala},
      {"sealed JSON that is no destination file", sellarJson("[1,2]"), clave, ErrorZuzovudav::noEsUnDestino},
      {"sealed, from a newer program",
       sellarJson(R"({"version":2,"fecha":0,)"
                  R"("destino":{"id":"00000000-0000-4000-8000-000000000064","nombre":"x","sitios":[]}})"),
       clave, ErrorZuzovudav::versionNueva},
  };
  for (const Lectura& c : casos) {
    SCOPED_TRACE(c.que);
    // Only a view of the text in c, which outlives the call; an absent password stays absent.
    const std::optional<std::string_view> contrasena = c.clave;
    if (c.error) {
      ErrorZuzovudav error = *c.error;
      EXPECT_FALLO(Zuzovudav::abrir(c.bytes, contrasena), error);
    } else {
      EXPECT_EQ(Zuzovudav::abrir(c.bytes, contrasena), leido(cadiz()));
    }
  }
}

TEST(ZuzovudavDestino, TakesTheLargestIterationCount) {
  // 10,000,000 rounds take seconds: the count is accepted and only the key is wrong.
  Bytes s = sellado();
  // Patched in after sealing with one round, so the slow derivation runs once, in abrir, and not
  // in the writer too.
  ponerVueltas(s, 10'000'000);
  EXPECT_FALLO(Zuzovudav::abrir(s, kClave), ErrorZuzovudav::contrasenaMala);
}

TEST(ZuzovudavDestino, ReadsTheRecordStrictly) {
  const Json base = Json::parse(jsonDe(abierto()));
  struct Caso {
    const char* que;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*cambiar)(Json&);
    std::optional<ErrorZuzovudav> error;
  } casos[] = {
      {"sound", [](Json&) {}, std::nullopt},
      {"no version", [](Json& j) { j.erase("version"); }, ErrorZuzovudav::noEsUnDestino},
      {"no date", [](Json& j) { j.erase("fecha"); }, ErrorZuzovudav::noEsUnDestino},
      {"no destination", [](Json& j) { j.erase("destino"); }, ErrorZuzovudav::noEsUnDestino},
      {"version as text", [](Json& j) { j["version"] = "1"; }, ErrorZuzovudav::noEsUnDestino},
      {"version 1.5", [](Json& j) { j["version"] = 1.5; }, ErrorZuzovudav::noEsUnDestino},
      {"date as text", [](Json& j) { j["fecha"] = "2025-01-01T00:00:00Z"; }, ErrorZuzovudav::noEsUnDestino},
      {"sender as a number", [](Json& j) { j["enviadoPor"] = 3; }, ErrorZuzovudav::noEsUnDestino},
      {"a place of an unknown kind", [](Json& j) { j["destino"]["sitios"][4]["tipo"] = "faro"; },
       ErrorZuzovudav::noEsUnDestino},
      {"a malformed place id", [](Json& j) { j["destino"]["sitios"][0]["id"] = "1234"; }, ErrorZuzovudav::noEsUnDestino},
      {"no places list", [](Json& j) { j["destino"].erase("sitios"); }, ErrorZuzovudav::noEsUnDestino},
      {"version 2", [](Json& j) { j["version"] = 2; }, ErrorZuzovudav::versionNueva},
      {"version 2 and a bad place: decoding comes first",
       [](Json& j) {
         // Either change alone gives its own error; together the bad place wins, so the version is
         // judged only once the whole record has been decoded.
         j["version"] = 2;
         j["destino"]["sitios"][0]["tipo"] = 7;
       },
       ErrorZuzovudav::noEsUnDestino},
      {"version 0", [](Json& j) { j["version"] = 0; }, std::nullopt},
      {"version -3", [](Json& j) { j["version"] = -3; }, std::nullopt},
      {"a null sender reads as none", [](Json& j) { j["enviadoPor"] = nullptr; }, std::nullopt},
      {"unknown keys", [](Json& j) { j["otra"] = {1, 2}; }, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // A fresh copy for each case, so one case's change cannot leak into the next.
    Json j = base;
    c.cambiar(j);
    const Bytes f = conCabecera(Zuzovudav::abierto, j.dump());
    if (c.error) {
      ErrorZuzovudav error = *c.error;
      EXPECT_FALLO(Zuzovudav::abrir(f), error);
    } else {
      const FicheroDeDestino r = Zuzovudav::abrir(f);
      EXPECT_EQ(r.destino, leido(cadiz()).destino);
      // Versions below 1 open and keep their number: -3 comes back as -3 and is not raised to 1.
      EXPECT_EQ(r.version, j["version"].get<std::int64_t>());
    }
  }
}

// --- A second implementation ---------------------------------------------------------------

// Python's hashlib and python3-cryptography open a sealed file written here (the password
// given decomposed, which both sides compose), print its JSON, then write one of their own
// (sender "Python", places reversed, 1,000 iterations), which must open here.
constexpr const char* kOraculo = R"(
import hashlib, json, os, sys, unicodedata
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

CERRADO = b"VELMORIA-DESTINO1C"
clave = unicodedata.normalize("NFC", "contrasen\u0303a de Ana").encode("utf-8")
datos = open(sys.argv[1], "rb").read()
assert datos[:18] == CERRADO
sal, vueltas = datos[18:34], int.from_bytes(datos[34:38], "big")
llave = hashlib.pbkdf2_hmac("sha256", clave, sal, vueltas, 32)
claro = AESGCM(llave).decrypt(datos[38:50], datos[50:], datos[:34])
fichero = json.loads(claro.decode("utf-8"))
print(json.dumps(fichero, separators=(",", ":")))

fichero["enviadoPor"] = "Python"
fichero["destino"]["sitios"].reverse()
sal, nonce, vueltas = os.urandom(16), os.urandom(12), 1000
llave = hashlib.pbkdf2_hmac("sha256", clave, sal, vueltas, 32)
cabecera = CERRADO + sal
caja = AESGCM(llave).encrypt(nonce, json.dumps(fichero, ensure_ascii=False).encode("utf-8"), cabecera)
print((cabecera + vueltas.to_bytes(4, "big") + nonce + caja).hex())
)";

TEST(ZuzovudavDestino, AgreesWithASecondImplementation) {
  // 1,000 rounds, so all the bytes of the count matter: a reader taking 1000 in the wrong byte
  // order would derive another key.
  const Bytes nuestro = sellado(cadiz(), "contrasen\u0303a de Ana", 1000);
  const std::optional<std::string> salida =
      pruebas::conPython(kOraculo, std::string_view(reinterpret_cast<const char*>(nuestro.data()), nuestro.size()));
  if (!salida) GTEST_SKIP() << "needs python3";
  // The script prints two lines, our JSON and then its own file in hex. json.dumps escapes line
  // breaks inside strings, so the first newline is certain to end the JSON.
  const auto salto = salida->find('\n');
  ASSERT_NE(salto, std::string::npos) << *salida;
  EXPECT_EQ(plataforma::json::decodificar<FicheroDeDestino>(salida->substr(0, salto)), leido(cadiz()));

  // The line breaks that print adds are removed so that only hex digits reach the decoder.
  std::string hex = salida->substr(salto + 1);
  while (!hex.empty() && hex.back() == '\n') hex.pop_back();
  FicheroDeDestino esperado = leido(cadiz(), "Python");
  // The script reversed the places before sealing, which proves that this file is its own work and
  // not an echo of ours.
  std::reverse(esperado.destino.sitios.begin(), esperado.destino.sitios.end());
  // This JSON is laid out differently from ours, with spaces after its separators and unescaped
  // UTF-8 letters, and must read the same.
  EXPECT_EQ(Zuzovudav::abrir(pruebas::hex(hex), kClave), esperado);
}

}  // namespace
