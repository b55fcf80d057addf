#include "SirelNucleo/Salud/DesdeNorvilda.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

#include "Plataforma/base/BigEndian.h"
#include "Plataforma/cripto/Cripto.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::BytesSecretos;
using plataforma::base::Uuid;
using plataforma::base::VistaDeBytes;
namespace cripto = plataforma::cripto;
namespace json = plataforma::json;
using Fallo = DesdeNorvilda::Fallo;

// The backups that tests/datos/norvilda/escribir.py wrote with Python's hashlib and
// python3-cryptography.
std::filesystem::path datos() {
  // The environment variable names the directory that holds `norvilda`, not that directory itself.
  // Without it the path climbs four levels from this source file's directory, from Salud up to
  // tests, and then enters datos. `__FILE__` is whatever path the compiler was given, so a
  // relative one resolves against the working directory of the run.
  const char* d = std::getenv("SIREL_PRUEBAS_DATOS");
  return (d != nullptr ? std::filesystem::path(d)
                       : std::filesystem::path(__FILE__).parent_path() / "../../../../datos") /
         "norvilda";
}
Bytes muestra(const std::string& nombre) { return pruebas::leer(datos() / nombre); }

// The record of requests is compared with these exact bytes after normalisation, so the literal
// has to stay in composed form.
constexpr std::string_view kContrasena = "contraseña";
// "Ñandú ágil" typed decomposed: each tilde and accent a combining mark after its letter.
constexpr std::string_view kDescompuesta = "N\u0303andu\u0301 a\u0301gil";

// The size is passed along with the pointer, so zero bytes inside the view survive and no
// terminator is needed.
std::string texto(VistaDeBytes b) { return std::string(reinterpret_cast<const char*>(b.data()), b.size()); }

// Stands in for PBKDF2: the key the writer derived for each of its parameter sets, a wrong key
// for any other, and a record of every request.
class DerivacionFija final : public DesdeNorvilda::Derivacion {
 public:
  // Serves both as the lookup key and as the log entry. Equality covers all three fields, so a
  // request with the right password but another salt or count finds no key.
  struct Pedido {
    std::string contrasena;
    Bytes sal;
    std::uint32_t iteraciones = 0;
    friend bool operator==(const Pedido&, const Pedido&) = default;
  };

  // Loads the fixtures' keys from claves.json, where salt and key are hexadecimal text and the
  // password is plain. Each instance reads the file again, so no table or log is shared between
  // tests.
  DerivacionFija() {
    const Bytes claves = muestra("claves.json");
    for (const auto& c : json::analizar(texto(claves)))
      servir({c["contrasena"].get<std::string>(), pruebas::hex(c["sal"].get<std::string>()),
              c["iteraciones"].get<std::uint32_t>()},
             pruebas::hex(c["llave"].get<std::string>()));
  }
  // Appends without looking for an earlier entry. Since `derivar` stops at the first match,
  // serving the same request twice keeps the first key.
  void servir(const Pedido& pedido, const Bytes& llave) { llaves_.emplace_back(pedido, llave); }

  // Copies the views into an owned `Pedido` because the log outlives the call. The request is
  // logged before the lookup, so one that matches nothing is counted too.
  BytesSecretos derivar(VistaDeBytes contrasena, VistaDeBytes sal, std::uint32_t iteraciones) override {
    const Pedido pedido{texto(contrasena), Bytes(sal.begin(), sal.end()), iteraciones};
    pedidos.push_back(pedido);
    for (const auto& [p, llave] : llaves_)
      if (p == pedido) return BytesSecretos(llave.begin(), llave.end());
    // As long as the AES keys the tests choose, so an unknown request gets past the key's size and
    // fails at authentication, which is how a wrong password must show itself.
    return BytesSecretos(32, 0xEE);
  }

  std::vector<Pedido> pedidos;

 private:
  std::vector<std::pair<Pedido, Bytes>> llaves_;
};

// The salt that valida.norvilda carries in its header, expected back in the logged request.
const Bytes kSal = pruebas::hex("0102030405060708090a0b0c0d0e0f10");
// The salt of the backups written here, whose keys the tests choose.
const Bytes kSalPropia(16, 0x42);

// A backup written here, for the rows the fixtures do not cover: `cabecera` as given, `claro`
// sealed under `llave` with the first 12 + L bytes as associated data.
Bytes copiaCon(std::string_view cabecera, std::string_view claro, const cripto::LlaveAes& llave) {
  // Lays out magic, header length, header and sealed box in that order. The header is not checked
  // here, so a test can seal text that is not even JSON and still have a box that authenticates.
  Bytes copia(DesdeNorvilda::magia.begin(), DesdeNorvilda::magia.end());
  // Makes room for the four length bytes that follow the eight of the magic.
  copia.resize(12);
  plataforma::base::ponerBigEndian(copia.data() + 8, static_cast<std::uint32_t>(cabecera.size()));
  copia.insert(copia.end(), cabecera.begin(), cabecera.end());
  // At this point `copia` holds exactly the associated data: the magic, the length and the header.
  // The box must be appended after sealing, not before, or the two sides would authenticate
  // different bytes.
  const Bytes caja = cripto::sellarGcm(llave, plataforma::base::bytesDe(claro), copia);
  copia.insert(copia.end(), caja.begin(), caja.end());
  return copia;
}

// Starts from a header that passes the checks and lays `cambios`, a JSON object or an empty
// string, over it. A key given as null is taken out, so `{"kdf":null}` yields a header without kdf
// rather than one with a null in it.
std::string cabeceraCon(const std::string& cambios) {
  json::Json c = {{"formato", "norvilda-copia"}, {"version", 1}, {"kdf", "pbkdf2-sha256"},
                  {"iteraciones", 600000}, {"sal", plataforma::base::base64(kSalPropia)}};
  if (!cambios.empty()) c.update(json::analizar(cambios));
  // `erase` returns the iterator after the removed entry. Advancing the erased one instead would
  // use an invalid iterator.
  for (auto it = c.begin(); it != c.end();) it = it->is_null() ? c.erase(it) : std::next(it);
  return json::texto(c);
}

// The smallest useful payload: no moments and no photos, and it imports as exactly one medicine.
constexpr std::string_view kUnaMedicina =
    R"({"plan":{"momentos":[],"medicamentos":[{"nombre":"Ibuprofeno","cantidad":2,"momentos":[]}]}})";

// Gives failures readable text in assertion messages and labels for the tally of cuts and flips.
// The switch has no default, which lets a compiler warn when a case is added to the enumeration
// but not here.
std::string nombreDe(Fallo f) {
  switch (f) {
    case Fallo::noEsUnaCopia: return "noEsUnaCopia";
    case Fallo::contrasena: return "contrasena";
    case Fallo::versionNueva: return "versionNueva";
    case Fallo::danada: return "danada";
  }
  return "?";
}

// The outcome of an import: the case it failed with, or nothing.
template <typename F>
std::optional<Fallo> falloDe(F&& f) {
  // Other exception types are not caught, so an unexpected error escapes and fails the test
  // instead of passing for a refusal.
  try {
    f();
  } catch (const DesdeNorvilda::FalloDeNorvilda& fallo) {
    return fallo.caso();
  }
  return std::nullopt;
}

TEST(DesdeNorvilda, ValidBackupFromAnIndependentWriterGivesEveryMedicine) {
  DerivacionFija derivacion;
  const auto traidas = DesdeNorvilda::abrir(muestra("valida.norvilda"), kContrasena, derivacion);

  Bytes ibuprofeno;
  // Four rounds of the values 0 to 255 give 1,024 bytes, so a photo holding each possible byte
  // value must come through unchanged.
  for (int vuelta = 0; vuelta < 4; ++vuelta)
    for (int b = 0; b < 256; ++b) ibuprofeno.push_back(static_cast<std::uint8_t>(b));
  Bytes paracetamol = pruebas::hex("89504e470d0a1a0a");
  // Eight bytes of prefix and 40 zeros make 48.
  paracetamol.resize(48, 0);

  // An absent `foto` means that the medicine must arrive without one, and `tieneFoto` is checked
  // against the same field.
  struct Esperada {
    const char* nombre;
    const char* paraQue;
    const char* dosis;
    const char* cuando;
    std::optional<Bytes> foto;
  } esperadas[] = {
      // Moments by time as text, the unnamed one without a blank; the repeated id's moment
      // ("23:00 Ignorado") is not the one used.
      {"Ibuprofeno 600", "Dolor", "1 \u00BD", "08:00 \u00B7 21:00 Noche", ibuprofeno},
      // "10:00" before "9:00"; a present empty name still adds its blank; an unknown id skipped;
      // ids matched whatever their letter case.
      {"Omeprazol", "", "1", "10:00  \u00B7 9:00 Media ma\u00F1ana", std::nullopt},
      // One id listed twice counts twice; a photo id in capitals finds its lower-case key.
      {"Paracetamol", "", "\u00BE", "08:00 \u00B7 08:00", paracetamol},
      // No moments; a photo id with no photo stored.
      {"Vitamina D", "", "0", "", std::nullopt},
  };
  // Stops the test on a mismatch, because the loop below indexes `esperadas` by the position in
  // `traidas`.
  ASSERT_EQ(traidas.size(), std::size(esperadas));
  // A set drops duplicates, so it ends up as large as the list just when no two medicines share an
  // id.
  std::set<Uuid> ids;
  for (std::size_t i = 0; i < traidas.size(); ++i) {
    const auto& e = esperadas[i];
    const Medicina& m = traidas[i].medicina;
    SCOPED_TRACE(e.nombre);
    EXPECT_EQ(m.nombre, e.nombre);
    EXPECT_EQ(m.paraQue, e.paraQue);
    EXPECT_EQ(m.dosis, e.dosis);
    EXPECT_EQ(m.cuando, e.cuando);
    EXPECT_EQ(traidas[i].foto, e.foto);
    EXPECT_EQ(m.tieneFoto, e.foto.has_value());
    ids.insert(m.id);
  }
  EXPECT_EQ(ids.size(), traidas.size());
  // The key was derived from the password in NFC with the header's salt and count, once.
  ASSERT_EQ(derivacion.pedidos.size(), 1u);
  // Parentheses keep the commas of the braced initialiser from being read as extra macro
  // arguments.
  EXPECT_EQ(derivacion.pedidos[0], (DerivacionFija::Pedido{std::string(kContrasena), kSal, 600'000}));

  // A second import of the same file gives the same medicines under new ids.
  const auto otraVez = DesdeNorvilda::abrir(muestra("valida.norvilda"), kContrasena, derivacion);
  ASSERT_EQ(otraVez.size(), traidas.size());
  for (std::size_t i = 0; i < traidas.size(); ++i) {
    EXPECT_FALSE(ids.contains(otraVez[i].medicina.id));
    Medicina igual = otraVez[i].medicina;
    // The ids are meant to differ, so the first import's id is copied over before comparing; what
    // is left to decide the equality is the content.
    igual.id = traidas[i].medicina.id;
    EXPECT_EQ(igual, traidas[i].medicina);
  }
}

// The one real derivation of this test binary (600,000 iterations): the file was sealed under
// the composed form of the password, and it is typed decomposed.
TEST(DesdeNorvilda, RealDerivationOpensWithTheDecomposedFormOfThePassword) {
  const auto traidas = DesdeNorvilda::abrir(muestra("contrasena_descompuesta.norvilda"), kDescompuesta);
  ASSERT_EQ(traidas.size(), 1u);
  EXPECT_EQ(traidas[0].medicina.nombre, "Ibuprofeno 600");
  EXPECT_EQ(traidas[0].foto, plataforma::base::bytesDe("caja"));
}

TEST(DesdeNorvilda, FixturesFailWithTheirCaseAndDeriveOnlyWhenTheHeaderPasses) {
  // `derivaciones` separates refusals that come before the key from those after it. A header of
  // 4,096 bytes is accepted and one of 4,097 is not. A box of 28 bytes is refused unopened, while
  // one of 29 is decrypted to a single byte, which then fails as payload. An edited header byte
  // reports the same case as a wrong password, because the header is part of the associated data.
  struct Caso {
    const char* que;
    const char* fichero;
    std::string contrasena;
    std::optional<Fallo> fallo;  // nothing: opens
    std::size_t derivaciones;
  } casos[] = {
      {"a wrong password", "valida.norvilda", "contraseña mala", Fallo::contrasena, 1},
      {"the empty password is derived like any other", "valida.norvilda", "", Fallo::contrasena, 1},
      {"the decomposed password reaches the derivation composed", "contrasena_descompuesta.norvilda",
       std::string(kDescompuesta), std::nullopt, 1},
      {"a header byte edited after sealing", "cabecera_editada.norvilda", std::string(kContrasena),
       Fallo::contrasena, 1},
      {"version 2, even with a wrong password", "version_2.norvilda", "otra", Fallo::versionNueva, 0},
      {"a header of 4096 bytes", "cabecera_4096.norvilda", std::string(kContrasena), std::nullopt, 1},
      {"a header of 4097 bytes", "cabecera_4097.norvilda", std::string(kContrasena), Fallo::noEsUnaCopia, 0},
      {"a box of 28 bytes", "minima.norvilda", std::string(kContrasena), Fallo::noEsUnaCopia, 0},
      {"a box of 29 bytes opens, and one byte is no payload", "minima_mas_uno.norvilda",
       std::string(kContrasena), Fallo::danada, 1},
      {"a payload without plan", "sin_plan.norvilda", std::string(kContrasena), Fallo::danada, 1},
      {"a photo key in capitals", "foto_en_mayusculas.norvilda", std::string(kContrasena), std::nullopt, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    DerivacionFija derivacion;
    std::vector<DesdeNorvilda::Traida> traidas;
    const auto fallo = falloDe([&] { traidas = DesdeNorvilda::abrir(muestra(c.fichero), c.contrasena, derivacion); });
    // Presence is compared first and the names after, so a mismatch prints the name of the case
    // and a row that wrongly opens is still reported.
    EXPECT_EQ(fallo.has_value(), c.fallo.has_value());
    if (fallo && c.fallo) {
      EXPECT_EQ(nombreDe(*fallo), nombreDe(*c.fallo));
    }
    EXPECT_EQ(derivacion.pedidos.size(), c.derivaciones);
    if (!c.fallo) {
      // The fixtures expected to open hold one medicine each.
      EXPECT_EQ(traidas.size(), 1u);
    }
  }
  DerivacionFija derivacion;
  // The row above shows that this file opens; here its photo must be missing. The lookup uses the
  // lower-case text of the id, so a key in capitals is not found and the medicine arrives without
  // a photo rather than failing the import.
  const auto mayusculas = DesdeNorvilda::abrir(muestra("foto_en_mayusculas.norvilda"), kContrasena, derivacion);
  EXPECT_FALSE(mayusculas.at(0).medicina.tieneFoto);
  EXPECT_EQ(mayusculas.at(0).foto, std::nullopt);
}

TEST(DesdeNorvilda, ContainerAndHeaderChecksTakeTheFirstFailureInOrder) {
  // Keys registered with the stand-in, so that an accepted count, 10,000,000 included, opens
  // without ever being derived.
  const cripto::LlaveAes llave(Bytes(32, 7));
  DerivacionFija derivacion;
  // The two ends of the accepted range of iterations. Both are served the bytes that `llave` is
  // made of, so boxes sealed below open under either count.
  for (std::uint32_t n : {600'000u, 10'000'000u})
    derivacion.servir({std::string(kContrasena), kSalPropia, n}, Bytes(32, 7));
  const auto conCabecera = [&](const std::string& cambios) { return copiaCon(cabeceraCon(cambios), kUnaMedicina, llave); };
  const Bytes buena = conCabecera("");

  struct Caso {
    const char* que;
    Bytes copia;
    std::optional<Fallo> fallo;
  };
  Bytes otraMagia = buena;
  // Changes the last byte of the magic, '1', to '2' and leaves the rest of a good file as it was.
  otraMagia[7] = '2';
  Bytes largoCero = buena;
  plataforma::base::ponerBigEndian<std::uint32_t>(largoCero.data() + 8, 0);
  Bytes largoEnorme = buena;
  // The largest length the field can hold. Adding the 12 bytes before the header in 32 bits would
  // wrap round to 11, a small offset that looks plausible, so the length has to be refused without
  // such a sum.
  plataforma::base::ponerBigEndian<std::uint32_t>(largoEnorme.data() + 8, 0xFFFFFFFFu);
  // The box starts at 12 plus this size, which is how the rows below cut a file to a chosen box
  // length.
  const std::size_t cabecera = cabeceraCon("").size();
  // The rows fix the order of the checks. Container shape, JSON types and the format name give
  // `noEsUnaCopia`; the version comes next, so version 2 with an unknown kdf is `versionNueva`;
  // only then do an unknown kdf, a count outside 600,000 to 10,000,000 or a salt that is not 16
  // bytes give `contrasena`. A wrong type outranks a wrong value: a count of 1e30 is no valid
  // header, while 10,000,001 is merely out of range.
  std::vector<Caso> casos = {
      {"nothing", {}, Fallo::noEsUnaCopia},
      {"the magic alone", plataforma::base::bytesDe("NVCOPIA1"), Fallo::noEsUnaCopia},
      {"twelve bytes", Bytes(buena.begin(), buena.begin() + 12), Fallo::noEsUnaCopia},
      {"another magic", otraMagia, Fallo::noEsUnaCopia},
      {"header length 0", largoCero, Fallo::noEsUnaCopia},
      {"header length 2^32 - 1", largoEnorme, Fallo::noEsUnaCopia},
      {"box of 28 bytes", Bytes(buena.begin(), buena.begin() + 12 + cabecera + 28), Fallo::noEsUnaCopia},
      {"header not JSON", copiaCon("{", kUnaMedicina, llave), Fallo::noEsUnaCopia},
      {"header not an object", copiaCon("[1]", kUnaMedicina, llave), Fallo::noEsUnaCopia},
      {"header without kdf", conCabecera(R"({"kdf":null})"), Fallo::noEsUnaCopia},
      {"version as text", conCabecera(R"({"version":"1"})"), Fallo::noEsUnaCopia},
      {"version 1.5", conCabecera(R"({"version":1.5})"), Fallo::noEsUnaCopia},
      {"iterations beyond 64 bits", conCabecera(R"({"iteraciones":1e30})"), Fallo::noEsUnaCopia},
      {"salt not Base64", conCabecera(R"({"sal":"AQID*"})"), Fallo::noEsUnaCopia},
      {"another format whatever the version", conCabecera(R"({"formato":"otra","version":2})"),
       Fallo::noEsUnaCopia},
      {"version 2 before a bad kdf", conCabecera(R"({"version":2,"kdf":"scrypt"})"), Fallo::versionNueva},
      {"version 0", conCabecera(R"({"version":0})"), Fallo::versionNueva},
      {"another kdf", conCabecera(R"({"kdf":"PBKDF2-SHA256"})"), Fallo::contrasena},
      {"599,999 iterations", conCabecera(R"({"iteraciones":599999})"), Fallo::contrasena},
      {"10,000,001 iterations", conCabecera(R"({"iteraciones":10000001})"), Fallo::contrasena},
      {"a negative count", conCabecera(R"({"iteraciones":-600000})"), Fallo::contrasena},
      {"a salt of 15 bytes", conCabecera(R"({"sal":"AQIDBAUGBwgJCgsMDQ4P"})"), Fallo::contrasena},
      {"a salt of 17 bytes", conCabecera(R"({"sal":"AQIDBAUGBwgJCgsMDQ4PEBE="})"), Fallo::contrasena},
      {"600,000 iterations", buena, std::nullopt},
      {"10,000,000 iterations", conCabecera(R"({"iteraciones":10000000})"), std::nullopt},
      {"other header keys ignored", conCabecera(R"({"creada":"2024","n":[1]})"), std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    derivacion.pedidos.clear();
    const auto fallo = falloDe([&] { DesdeNorvilda::abrir(c.copia, kContrasena, derivacion); });
    EXPECT_EQ(fallo.has_value(), c.fallo.has_value()) << (fallo ? nombreDe(*fallo) : "opened");
    if (fallo && c.fallo) {
      EXPECT_EQ(nombreDe(*fallo), nombreDe(*c.fallo));
    }
    // Only a header that passed every check is derived from, once.
    const bool paso = !c.fallo || *c.fallo == Fallo::danada;
    // In this table `contrasena` stems from a refused kdf, count or salt, so no key is requested.
    // A wrong password gives the same case after one request, and the log is what tells them
    // apart.
    EXPECT_EQ(derivacion.pedidos.size(), paso ? 1u : 0u);
  }
  // The count handed to the derivation is the header's.
  derivacion.pedidos.clear();
  DesdeNorvilda::abrir(conCabecera(R"({"iteraciones":10000000})"), kContrasena, derivacion);
  ASSERT_EQ(derivacion.pedidos.size(), 1u);
  EXPECT_EQ(derivacion.pedidos[0].iteraciones, 10'000'000u);

  // One byte more than the shortest box passes the length check.
  const Bytes cortaMasUno = copiaCon(cabeceraCon(""), "x", llave);
  // Sealing adds 28 bytes to the plaintext, so one byte of it gives a box of 29. It authenticates,
  // but "x" is not JSON, hence `danada` below.
  EXPECT_EQ(cortaMasUno.size(), 12 + cabecera + 29);
  EXPECT_EQ(falloDe([&] { DesdeNorvilda::abrir(cortaMasUno, kContrasena, derivacion); }), Fallo::danada);

  // A slice of a larger buffer is a file of its own: offsets count from its first byte.
  Bytes dentro(5, 0xAA);
  dentro.insert(dentro.end(), buena.begin(), buena.end());
  dentro.insert(dentro.end(), 3, 0xBB);
  // Skips the five bytes in front and stops before the three behind, so the view covers exactly
  // the good file.
  const VistaDeBytes trozo = VistaDeBytes(dentro).subspan(5, buena.size());
  EXPECT_EQ(DesdeNorvilda::abrir(trozo, kContrasena, derivacion).size(), 1u);
  // Bytes after the box are part of the box, which then does not authenticate.
  EXPECT_EQ(falloDe([&] { DesdeNorvilda::abrir(VistaDeBytes(dentro).subspan(5), kContrasena, derivacion); }),
            Fallo::contrasena);
}

// Tries each shorter length and each single-byte change of a real backup, and requires a
// `FalloDeNorvilda` every time. An exception of another type would escape `falloDe` and fail the
// test.
TEST(DesdeNorvilda, EveryCutAndEveryFlippedByteIsRefusedWithOneCase) {
  const Bytes valida = muestra("valida.norvilda");
  // The offset of the first byte of the box: the 12 fixed bytes plus the header length read from
  // the file itself.
  const std::size_t autenticado = 12 + plataforma::base::leerBigEndian<std::uint32_t>(valida.data() + 8);
  DerivacionFija derivacion;
  std::map<std::string, int> vistos;
  // Runs from the empty file to one byte short of the whole; the full length is left out because
  // it opens.
  for (std::size_t largo = 0; largo < valida.size(); ++largo) {
    const auto fallo =
        falloDe([&] { DesdeNorvilda::abrir(VistaDeBytes(valida).first(largo), kContrasena, derivacion); });
    ASSERT_TRUE(fallo) << "cut at " << largo << " opened";
    ++vistos["cut " + nombreDe(*fallo)];
  }
  for (std::size_t i = 0; i < valida.size(); ++i) {
    Bytes cambiada = valida;
    // Inverting one bit guarantees that the byte changes, whatever its value was.
    cambiada[i] ^= 0x01;
    const auto fallo = falloDe([&] { DesdeNorvilda::abrir(cambiada, kContrasena, derivacion); });
    ASSERT_TRUE(fallo) << "byte " << i << " flipped opened";
    // A changed byte of the box or of the authenticated part never opens.
    if (i >= autenticado) {
      EXPECT_EQ(*fallo, Fallo::contrasena) << "byte " << i;
    }
    ++vistos["flip " + nombreDe(*fallo)];
  }
  // The cuts before the box's end are the container's; past the header, the box's.
  EXPECT_GT(vistos["cut noEsUnaCopia"], 0);
  // A cut that leaves at least 29 bytes of box still looks like a whole container, so it is
  // refused by authentication rather than by length. These totals prove that the loops reached
  // both kinds of refusal.
  EXPECT_GT(vistos["cut contrasena"], 0);
  EXPECT_GT(vistos["flip noEsUnaCopia"], 0);
  EXPECT_GT(vistos["flip contrasena"], 0);
}

// --- The payload, read as plaintext ---------------------------------------------------------

std::string plan(const std::string& momentos, const std::string& medicamentos, const std::string& resto = "") {
  // The arguments are pasted in as raw JSON. The first two are the insides of arrays, with commas
  // between elements supplied by the caller; `resto` goes beside "plan" at the top level and must
  // bring its own leading comma.
  return R"({"plan":{"momentos":[)" + momentos + R"(],"medicamentos":[)" + medicamentos + "]}" + resto + "}";
}

constexpr const char* kA = "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa";
constexpr const char* kB = "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb";
// No moment is ever given this id, so it serves as the unknown one.
constexpr const char* kC = "cccccccc-cccc-4ccc-8ccc-cccccccccccc";

// A null `nombre` leaves the key out, while an empty one writes it with empty text. The two must
// stay distinct, since they import as "08:00" and "08:00 ". Nothing is escaped, so the texts must
// be valid inside JSON quotes.
std::string momento(const char* id, const char* hora, const char* nombre = nullptr) {
  std::string m = std::string(R"({"id":")") + id + R"(","hora":")" + hora + '"';
  if (nombre) m += std::string(R"(,"nombre":")") + nombre + '"';
  return m + "}";
}

// `momentos` is a list of ids already in quotes, and `extra` must begin with a comma. The amount
// of 4 is in quarters, which makes one whole unit.
std::string medicamento(const std::string& momentos, const std::string& extra = "") {
  return R"({"nombre":"M","cantidad":4,"momentos":[)" + momentos + "]" + extra + "}";
}

TEST(DesdeNorvilda, MomentsAreSortedByTimeAsTextAndWrittenOnOneLine) {
  const std::string a = std::string("\"") + kA + '"', b = std::string("\"") + kB + '"', c = std::string("\"") + kC + '"';
  // `momentos` are the moments the plan defines and `suyos` the ids the medicine lists. Comparing
  // times as text puts "10:00" before "9:00" because '1' sorts before '9'. For equal times the
  // order comes from `suyos`, not from the plan, so the sort has to be stable.
  struct Caso {
    const char* que;
    std::string momentos;
    std::string suyos;
    const char* cuando;
  } casos[] = {
      {"08:00 before 21:00, the name after a blank", momento(kA, "21:00", "Noche") + "," + momento(kB, "08:00"),
       a + "," + b, "08:00 \u00B7 21:00 Noche"},
      {"9:00 after 10:00", momento(kA, "9:00") + "," + momento(kB, "10:00"), a + "," + b, "10:00 \u00B7 9:00"},
      {"an empty name still adds its blank", momento(kA, "08:00", ""), a, "08:00 "},
      {"equal times keep the medicine's order", momento(kA, "08:00", "Uno") + "," + momento(kB, "08:00", "Dos"),
       b + "," + a, "08:00 Dos \u00B7 08:00 Uno"},
      {"an id of no moment is skipped", momento(kA, "08:00"), c + "," + a, "08:00"},
      {"an id listed twice counts twice", momento(kA, "08:00"), a + "," + a, "08:00 \u00B7 08:00"},
      {"the first moment of an id wins", momento(kA, "08:00", "Primero") + "," + momento(kA, "07:00", "Segundo"), a,
       "08:00 Primero"},
      {"ids are UUID values, any letter case",
       momento("AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA", "08:00", "X"), a, "08:00 X"},
      {"no moments", momento(kA, "08:00"), "", ""},
      {"a time is never parsed", momento(kA, "después de comer"), a, "después de comer"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.que);
    // `traer` takes the decrypted JSON directly, so these rows need no container, key or
    // derivation.
    const auto traidas = DesdeNorvilda::traer(plan(caso.momentos, medicamento(caso.suyos)));
    ASSERT_EQ(traidas.size(), 1u);
    EXPECT_EQ(traidas[0].medicina.cuando, caso.cuando);
  }
}

TEST(DesdeNorvilda, PhotosAreFoundByTheLowerCaseTextOfTheirId) {
  const std::string foto = std::string(R"(,"fotoCaja":")") + kA + '"';
  const std::string fotoMayusculas = R"(,"fotoCaja":"AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA")";
  // An absent `foto` expects no photo, while an empty string expects a photo of zero bytes. When a
  // key is repeated in "fotos" the last value wins, the opposite of moments, where the first one
  // with an id does. The escaped slash is undone by the JSON parser before the Base64 is read.
  struct Caso {
    const char* que;
    std::string copia;
    std::optional<std::string> foto;
  } casos[] = {
      {"lower-case key", plan("", medicamento("", foto), std::string(R"(,"fotos":{")") + kA + R"(":"aGVsbG8="})"),
       "hello"},
      {"id in capitals, key in lower case",
       plan("", medicamento("", fotoMayusculas), std::string(R"(,"fotos":{")") + kA + R"(":"aGVsbG8="})"), "hello"},
      {"key in capitals",
       plan("", medicamento("", foto), R"(,"fotos":{"AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA":"aGVsbG8="})"),
       std::nullopt},
      {"an escaped slash in the Base64",
       plan("", medicamento("", foto), std::string(R"(,"fotos":{")") + kA + R"(":"\/w=="})"), "\xFF"},
      {"an empty photo is a photo", plan("", medicamento("", foto), std::string(R"(,"fotos":{")") + kA + R"(":""})"),
       ""},
      {"no fotos", plan("", medicamento("", foto)), std::nullopt},
      {"fotos null", plan("", medicamento("", foto), R"(,"fotos":null)"), std::nullopt},
      {"no fotoCaja", plan("", medicamento(""), std::string(R"(,"fotos":{")") + kA + R"(":"aGVsbG8="})"),
       std::nullopt},
      {"the last of a repeated key", plan("", medicamento("", foto), std::string(R"(,"fotos":{")") + kA +
                                                                         R"(":"aGVsbG8=",")" + kA + R"(":"YWRpw7Nz"})"),
       "adiós"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    const auto traidas = DesdeNorvilda::traer(c.copia);
    ASSERT_EQ(traidas.size(), 1u);
    if (c.foto) {
      EXPECT_EQ(traidas[0].foto, plataforma::base::bytesDe(*c.foto));
    } else {
      EXPECT_EQ(traidas[0].foto, std::nullopt);
    }
    // Depends on whether a photo is present and not on its size, so the empty photo counts.
    EXPECT_EQ(traidas[0].medicina.tieneFoto, c.foto.has_value());
  }
}

TEST(DesdeNorvilda, MedicineFieldsMapToTheCard) {
  // "nota" becomes `paraQue`, and a null one becomes empty text. Unknown keys are ignored, and so
  // is a "version" of 7 inside the payload, as the version that matters is the header's.
  const auto traidas = DesdeNorvilda::traer(
      plan("", R"({"nombre":"Sintrom","cantidad":5,"momentos":[],"nota":"Coagulación","otra":{"x":1}},)"
               R"({"nombre":"","cantidad":-3,"momentos":[],"nota":null})",
           R"(,"version":7,"creada":"2024-05-01T10:00:00Z")"));
  ASSERT_EQ(traidas.size(), 2u);
  EXPECT_EQ(traidas[0].medicina.nombre, "Sintrom");
  EXPECT_EQ(traidas[0].medicina.paraQue, "Coagulación");
  // Five quarters: 5 / 4 is 1 with 1 left over, written as one and a quarter.
  EXPECT_EQ(traidas[0].medicina.dosis, "1 \u00BC");
  EXPECT_EQ(traidas[1].medicina.nombre, "");
  EXPECT_EQ(traidas[1].medicina.paraQue, "");
  EXPECT_EQ(traidas[1].medicina.dosis, "0");  // a negative count does not stop the import
  // A plan with no medicines is a valid import with an empty result, not a damaged one.
  EXPECT_TRUE(DesdeNorvilda::traer(plan("", "")).empty());
}

TEST(DesdeNorvilda, APayloadWithOneBadElementIsDamagedWhole) {
  // A good medicine placed beside the bad element in many rows, showing that nothing is imported
  // in part. It names no photo, so the rows with a bad entry under "a" also show that photos no
  // medicine uses are still checked.
  const std::string bien = medicamento("");
  struct Caso {
    const char* que;
    std::string copia;
  } casos[] = {
      {"not JSON", "{"},
      {"not an object", "[]"},
      {"not UTF-8", plan("", R"({"nombre":"\xFF","cantidad":1,"momentos":[]})")},
      {"no plan", R"({"fotos":{}})"},
      {"plan null", R"({"plan":null})"},
      {"no momentos", R"({"plan":{"medicamentos":[]}})"},
      {"no medicamentos", R"({"plan":{"momentos":[]}})"},
      {"a moment without hora", plan(R"({"id":"aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa"})", bien)},
      {"a moment with a malformed id", plan(momento("aaaaaaaa-aaaa-4aaa-8aaa", "08:00"), bien)},
      {"a name that is a number", plan(momento(kA, "08:00") + "", bien + R"(,{"nombre":1,"cantidad":1,"momentos":[]})")},
      {"a medicine without cantidad", plan("", bien + R"(,{"nombre":"x","momentos":[]})")},
      {"cantidad as text", plan("", R"({"nombre":"x","cantidad":"4","momentos":[]})")},
      {"cantidad with a fraction", plan("", R"({"nombre":"x","cantidad":1.5,"momentos":[]})")},
      {"cantidad beyond 64 bits", plan("", R"({"nombre":"x","cantidad":1e19,"momentos":[]})")},
      {"a malformed moment id in a medicine", plan("", medicamento(R"("no-es-un-uuid")"))},
      {"a medicine's momentos not a list", plan("", R"({"nombre":"x","cantidad":1,"momentos":{}})")},
      {"a malformed fotoCaja", plan("", medicamento("", R"(,"fotoCaja":"caja")"))},
      {"a nota that is a number", plan("", medicamento("", R"(,"nota":3)"))},
      {"a photo that is not Base64", plan("", bien, R"(,"fotos":{"a":"aGVsbG8"})")},
      {"a photo that is a number", plan("", bien, R"(,"fotos":{"a":5})")},
      {"a photo that is null", plan("", bien, R"(,"fotos":{"a":null})")},
      {"fotos a list", plan("", bien, R"(,"fotos":["aGVsbG8="])")},
      {"a photo null after a good one of its key", plan("", bien, R"(,"fotos":{"a":"aGVsbG8=","a":null})")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_FALLO(DesdeNorvilda::traer(c.copia), Fallo::danada);
  }
}

TEST(DesdeNorvilda, DoseTextCountsQuarterUnits) {
  // The whole part is the amount divided by 4 and the remainder picks the fraction sign; zero and
  // negative amounts give "0". The limits guard the arithmetic: the largest value is 4 ×
  // 2305843009213693951 + 3, and the smallest cannot be negated without overflow.
  const std::pair<std::int64_t, const char*> casos[] = {
      {0, "0"},       {1, "\u00BC"},     {2, "\u00BD"},       {3, "\u00BE"},
      {4, "1"},       {5, "1 \u00BC"},   {6, "1 \u00BD"},     {7, "1 \u00BE"},
      {8, "2"},       {9, "2 \u00BC"},   {10, "2 \u00BD"},    {11, "2 \u00BE"},
      {400, "100"},   {-1, "0"},         {-4, "0"},           {-7, "0"},
      {std::numeric_limits<std::int64_t>::min(), "0"},
      {std::numeric_limits<std::int64_t>::max(), "2305843009213693951 \u00BE"},
  };
  for (const auto& [cuartos, texto] : casos) EXPECT_EQ(DesdeNorvilda::dosis(cuartos), texto) << cuartos;
  // The signs are the Latin-1 fraction characters.
  EXPECT_EQ(DesdeNorvilda::dosis(2), "\xC2\xBD");
}

}  // namespace
