/*
 * Checks a store that keeps a sealed list of records and one sealed blob per id, under a key that
 * lives in a separate key store. The tests drive the store against an in-memory key store whose
 * operations can be made to fail by name, and compare what is left in both places. Reading or
 * writing the list asks for the key and makes it if there is none, so a key that is short,
 * unreadable or cannot be stored stops the work before the list is touched. Saving or removing a
 * record reads the whole list and writes it again, which is why a list that does not open must
 * stop both.
 */
#include "SirelNucleo/Viaje/AlmacenSellado.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "Plataforma/base/Bytes.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "soporte/Soporte.h"

namespace {

namespace fs = std::filesystem;
using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::bytesDe;
using plataforma::base::Uuid;
using plataforma::json::ErrorJSON;
using pruebas::viaje::uuid;

// A record of the smallest shape a list holds.
struct Ficha {
  Uuid id;
  std::string texto;
  friend bool operator==(const Ficha&, const Ficha&) = default;
  // Names the JSON keys of a record. A record without its "texto" fails to decode, which a test
  // below relies on.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("ficha", campo("id", &Ficha::id), campo("texto", &Ficha::texto));
  }
};

// "fichas" is also the name under which the tests look for the key, and ".foto" ends the file name
// of a blob.
constexpr AlmacenSellado::Forma kForma{"fichas", "fichas", "lista.sirel", ".foto"};

class AlmacenSelladoTest : public ::testing::Test {
 protected:
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  // Built from the folder and the key store, so it must be declared after both.
  AlmacenSellado almacen{t.ruta(), llaves, kForma};

  // Keeps the order of the stored list, which the tests on saving depend on.
  std::vector<std::string> textos() const {
    std::vector<std::string> r;
    for (const Ficha& f : almacen.leerLista<Ficha>()) r.push_back(f.texto);
    return r;
  }
  // Makes each key store operation throw, whatever its name, until averiar is given an empty
  // function.
  void averiarSiempre() {
    llaves.averiar([](const std::string&, const std::string&) { throw std::runtime_error("llavero caído"); });
  }
};

TEST_F(AlmacenSelladoTest, TheFirstSealerMakesA32ByteKeyOnceAndTheListAndBlobsOpenUnderIt) {
  // Even this read of a list that is not there creates the key, as the next lines show.
  EXPECT_TRUE(almacen.leerLista<Ficha>().empty());
  const auto llave = llaves.leer("fichas");
  ASSERT_TRUE(llave);
  EXPECT_EQ(llave->size(), 32u);
  EXPECT_FALSE(fs::exists(almacen.carpeta()));  // a listing writes nothing

  // Only storing fails from here on, so the writes below pass only if they reuse the key already
  // made.
  llaves.averiar([](const std::string& operacion, const std::string&) {
    if (operacion == "guardar") throw std::runtime_error("a second key was stored");
  });
  almacen.escribirLista(std::vector<Ficha>{{uuid(1), "uno"}});
  almacen.crearCarpeta();
  almacen.escribirBlob(uuid(1), bytesDe("foto"));
  EXPECT_EQ(llaves.leer("fichas"), llave);
  EXPECT_EQ(almacen.leerBlob(uuid(1)), bytesDe("foto"));
  EXPECT_EQ(textos(), std::vector<std::string>{"uno"});
  // The id is written in capitals: 0xab ends the name as AB.
  EXPECT_EQ(almacen.rutaDe(uuid(0xab)).filename(), "00000000-0000-4000-8000-0000000000AB.foto");
}

// What the key store's failures and odd contents do to every procedure that needs the sealer.
TEST_F(AlmacenSelladoTest, KeyStoreRows) {
  // Reading a blob is left out because it asks for the key only when the file exists; it is
  // checked on its own below.
  const std::vector<std::pair<const char*, std::function<void()>>> conSellador = {
      {"list read", [&] { almacen.leerLista<Ficha>(); }},
      {"list write", [&] { almacen.escribirLista(std::vector<Ficha>{}); }},
      {"record save", [&] { almacen.guardarRegistro(Ficha{uuid(1), "a"}); }},
      {"record removal", [&] { almacen.quitarRegistro<Ficha>(uuid(1)); }},
      {"blob write", [&] { almacen.crearCarpeta(), almacen.escribirBlob(uuid(1), bytesDe("x")); }},
  };

  // A key of 16 bytes: refused every time, and kept as it is.
  const Bytes corta(16, 0x42);
  // Put in place before the store first asks for a key, so the store finds it instead of making
  // one.
  llaves.guardar(corta, "fichas");
  for (const auto& [que, operacion] : conSellador) {
    SCOPED_TRACE(que);
    EXPECT_FALLO(operacion(), ErrorCifrado::formatoDesconocido);
    EXPECT_EQ(llaves.leer("fichas"), corta);
  }
  // The file must exist, or the read would report an absent blob and never reach the bad key.
  pruebas::escribir(almacen.rutaDe(uuid(2)), "SIREL1 cualquier cosa");
  EXPECT_FALLO(almacen.leerBlob(uuid(2)), ErrorCifrado::formatoDesconocido);
  EXPECT_EQ(llaves.leer("fichas"), corta);
  EXPECT_FALSE(fs::exists(almacen.rutaDeLaLista()));

  // A key store whose reading fails: its own error, and no key is made.
  AlmacenDeLlavesEnMemoria otras;
  // A folder and a key store of its own, so the short key above plays no part.
  AlmacenSellado otro(t / "otro", otras, kForma);
  otras.averiar([](const std::string& operacion, const std::string&) {
    if (operacion == "leer") throw std::runtime_error("no se lee");
  });
  // Caught by hand to compare the message, which shows that the key store's own error came through
  // unchanged.
  try {
    otro.leerLista<Ficha>();
    ADD_FAILURE() << "a failing read gave a list";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "no se lee");
  }
  otras.averiar({});
  EXPECT_EQ(otras.cuantas(), 0u);

  // A key store that fails to store: the error, no key, and the next call tries again.
  int intentos = 0;
  otras.averiar([&](const std::string& operacion, const std::string&) {
    // The count goes up only for "guardar", as && skips it for other operations. The first store
    // fails and the second works, so it ends at 2.
    if (operacion == "guardar" && ++intentos == 1) throw std::runtime_error("no se guarda");
  });
  EXPECT_THROW(otro.escribirLista(std::vector<Ficha>{}), std::runtime_error);
  EXPECT_EQ(otras.cuantas(), 0u);
  // The key is stored before the list is written, so a failure leaves no list sealed under a key
  // that nobody kept.
  EXPECT_FALSE(fs::exists(otro.rutaDeLaLista()));
  otro.escribirLista(std::vector<Ficha>{{uuid(3), "tres"}});
  EXPECT_EQ(intentos, 2);
  ASSERT_TRUE(otras.leer("fichas"));
  EXPECT_EQ(otras.leer("fichas")->size(), 32u);
  EXPECT_EQ(otro.leerLista<Ficha>(), (std::vector<Ficha>{{uuid(3), "tres"}}));
}

TEST_F(AlmacenSelladoTest, ARecordSavedAgainMovesLastAndARemovalAlwaysRewritesTheList) {
  almacen.guardarRegistro(Ficha{uuid(1), "A"});
  almacen.guardarRegistro(Ficha{uuid(2), "B"});
  // A save takes out the records with that id and adds the new one at the end: A, B becomes B, A2.
  almacen.guardarRegistro(Ficha{uuid(1), "A2"});
  EXPECT_EQ(textos(), (std::vector<std::string>{"B", "A2"}));

  // Two records with one id, as a hand-made list may hold: a save leaves one.
  almacen.escribirLista(std::vector<Ficha>{{uuid(1), "x"}, {uuid(2), "B"}, {uuid(1), "y"}});
  almacen.guardarRegistro(Ficha{uuid(1), "z"});
  EXPECT_EQ(textos(), (std::vector<std::string>{"B", "z"}));

  const Bytes antes = pruebas::leer(almacen.rutaDeLaLista());
  // No record has this id, yet the list is sealed and written again.
  almacen.quitarRegistro<Ficha>(uuid(9));
  EXPECT_NE(pruebas::leer(almacen.rutaDeLaLista()), antes);  // sealed again under a new nonce
  EXPECT_EQ(textos(), (std::vector<std::string>{"B", "z"}));
  almacen.quitarRegistro<Ficha>(uuid(2));
  EXPECT_EQ(textos(), std::vector<std::string>{"z"});

  // On a store whose folder does not exist: the folder and a list holding an empty array.
  AlmacenSellado nuevo(t / "no" / "esta", llaves, kForma);
  nuevo.quitarRegistro<Ficha>(uuid(1));
  // Opens the file itself, since leerLista gives an empty list for a missing file too and could
  // not tell the two apart.
  const auto claro = fichero_cifrado::leerAbierto(nuevo.rutaDeLaLista(), nuevo.cifrado());
  ASSERT_TRUE(claro);
  EXPECT_EQ(plataforma::base::textoDe(*claro), "[]");
}

TEST_F(AlmacenSelladoTest, AFileThereThatDoesNotOpenOrDecodeIsAnErrorAndNothingIsRewritten) {
  almacen.guardarRegistro(Ficha{uuid(1), "A"});
  almacen.escribirBlob(uuid(1), bytesDe("foto"));
  // A key of the right length but not the store's, so only the opening fails and not the check of
  // the key.
  const Cifrado otra = Cifrado::desdeBytes(Bytes(32, 7));
  struct Caso {
    const char* que;
    Bytes contenido;
    std::function<void()> comprobar;
  };
  // Builds the check for one error. The error is captured by copy because the parameter is gone by
  // the time the check runs.
  const auto fallaAlAbrir = [&](ErrorCifrado e) {
    return [&, e] {
      EXPECT_FALLO(almacen.leerLista<Ficha>(), e);
      EXPECT_FALLO(almacen.guardarRegistro(Ficha{uuid(2), "B"}), e);
      EXPECT_FALLO(almacen.quitarRegistro<Ficha>(uuid(1)), e);
    };
  };
  // The rows fail at different depths: a good header under the wrong key, no header, and a list
  // that opens but holds a bad record. In the last, the first record is complete, yet the whole
  // read fails instead of returning that one.
  const std::vector<Caso> casos = {
      {"sealed under another key", otra.cerrar(bytesDe(R"([{"id":"00000000-0000-4000-8000-000000000001","texto":"A"}])")),
       fallaAlAbrir(ErrorCifrado::noSeAbre)},
      {"without the header", bytesDe("[]"), fallaAlAbrir(ErrorCifrado::formatoDesconocido)},
      {"one record without a required key", almacen.cifrado().cerrar(bytesDe(
           R"([{"id":"00000000-0000-4000-8000-000000000001","texto":"A"},{"id":"00000000-0000-4000-8000-000000000002"}])")),
       [&] {
         EXPECT_FALLO(almacen.leerLista<Ficha>(), ErrorJSON::faltaClave);
         EXPECT_FALLO(almacen.guardarRegistro(Ficha{uuid(2), "B"}), ErrorJSON::faltaClave);
         EXPECT_FALLO(almacen.quitarRegistro<Ficha>(uuid(1)), ErrorJSON::faltaClave);
       }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.que);
    // Each row replaces the file, so no row depends on the one before.
    pruebas::escribir(almacen.rutaDeLaLista(), caso.contenido);
    caso.comprobar();
    EXPECT_EQ(pruebas::leer(almacen.rutaDeLaLista()), caso.contenido);  // never rewritten
  }

  pruebas::escribir(almacen.rutaDe(uuid(1)), otra.cerrar(bytesDe("foto")));
  EXPECT_FALLO(almacen.leerBlob(uuid(1)), ErrorCifrado::noSeAbre);
  // An empty file has no header and is an error, unlike a sealed blob of no bytes, which reads
  // back as empty.
  pruebas::escribir(almacen.rutaDe(uuid(1)), "");
  EXPECT_FALLO(almacen.leerBlob(uuid(1)), ErrorCifrado::formatoDesconocido);
}

TEST_F(AlmacenSelladoTest, AMissingBlobIsAbsentWithoutAskingTheKeyStoreAndItsRemovalIsNoError) {
  averiarSiempre();
  // With the key store broken, this can only succeed if the file is looked for before the key.
  EXPECT_EQ(almacen.leerBlob(uuid(5)), std::nullopt);
  almacen.quitarBlob(uuid(5));
  // Shows that the key store really was failing during the two calls above.
  EXPECT_THROW(almacen.leerLista<Ficha>(), std::runtime_error);
  llaves.averiar({});
  almacen.crearCarpeta();
  almacen.escribirBlob(uuid(5), Bytes{});
  EXPECT_EQ(almacen.leerBlob(uuid(5)), Bytes{});  // empty bytes are a photo too
  averiarSiempre();
  almacen.quitarBlob(uuid(5));  // a removal needs no key
  EXPECT_FALSE(fs::exists(almacen.rutaDe(uuid(5))));
}

}  // namespace
