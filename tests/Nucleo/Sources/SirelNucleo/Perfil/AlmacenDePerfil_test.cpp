/*
 * Checks a store that keeps a profile and a photo as two sealed files in one folder, with the key
 * held in a separate key store. Saving encodes and seals, reading opens and decodes, and each
 * stage has its own error: an unknown format, a box that does not open, or JSON that is malformed
 * or lacks a key. The fixture shares one in-memory key store between the tests' code and the store
 * under test, so a test can swap the key or make access fail halfway. The rest covers what must
 * survive: the key after a wipe, and the old files after a failed save.
 */
#include "SirelNucleo/Perfil/AlmacenDePerfil.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::json::ErrorJSON;
using plataforma::base::Bytes;
using plataforma::ficheros::ErrorDeFichero;

// A missing folder gives the empty set, because `directory_iterator` would throw on it. An empty
// result therefore does not prove that the folder exists; tests that care ask separately.
std::set<std::string> nombresEn(const std::filesystem::path& carpeta) {
  std::set<std::string> nombres;
  if (!std::filesystem::exists(carpeta)) return nombres;
  for (const auto& e : std::filesystem::directory_iterator(carpeta)) nombres.insert(e.path().filename().string());
  return nombres;
}

// Each call makes a new contact id, so a test that compares profiles has to keep the value it
// saved instead of calling this again with the same name.
MiPerfil conNombre(std::string nombre) {
  MiPerfil p;
  p.nombre = std::move(nombre);
  p.telefonos = {"600 000 001"};
  p.avisar = {ContactoDeAviso{plataforma::base::Uuid::nuevo(), "Ana", "hermana", "600 000 002"}};
  p.medico.alergias = "polen";
  return p;
}

struct AlmacenDePerfilTest : ::testing::Test {
  // Declaration order matters: `almacen` is built from `t` and `llaves`, so both have to come
  // before it, and they are destroyed after it.
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  AlmacenDePerfil almacen{t.ruta(), llaves};

  std::filesystem::path perfil() const { return t / "perfil" / "perfil.sirel"; }
  std::filesystem::path foto() const { return t / "perfil" / "foto.foto"; }
  // Seals with the store's own key, so the box opens and a bad document fails in decoding and not
  // in the cipher.
  void sellarPerfil(std::string_view claro) { pruebas::escribir(perfil(), almacen.cifrado().cerrar(plataforma::base::bytesDe(claro))); }
  // Throws a plain `runtime_error`, which cannot be mistaken for one of the store's own cipher or
  // file errors.
  void fallarLlavero() {
    llaves.averiar([](const std::string&, const std::string&) { throw std::runtime_error("llavero caído"); });
  }
};

TEST_F(AlmacenDePerfilTest, FirstReadGivesTheEmptyProfileAndLeavesOnlyAKey) {
  EXPECT_EQ(almacen.carpeta(), t / "perfil");
  EXPECT_TRUE(almacen.leer().vacio());
  EXPECT_FALSE(std::filesystem::exists(t / "perfil"));
  // Reading alone creates the key, before any file or folder exists.
  const auto llave = llaves.leer("perfil");
  ASSERT_TRUE(llave);
  EXPECT_EQ(llave->size(), 32u);
  EXPECT_EQ(llaves.cuantas(), 1u);

  EXPECT_TRUE(almacen.leer().vacio());
  EXPECT_EQ(llaves.leer("perfil"), llave);  // the same key, not a new one
}

TEST_F(AlmacenDePerfilTest, SavedProfileReadsBackEqualAndIsReplacedWhole) {
  const MiPerfil primero = conNombre("Lucía");
  almacen.guardar(primero);
  EXPECT_EQ(almacen.leer(), primero);
  // Sealed under the store's key, never in the clear.
  const Bytes sellado = pruebas::leer(perfil());
  EXPECT_EQ(plataforma::base::textoDe(plataforma::base::VistaDeBytes(sellado).first(6)), "SIREL1");
  EXPECT_EQ(plataforma::base::textoDe(almacen.cifrado().abrir(sellado)), plataforma::json::codificar(primero));

  const MiPerfil segundo = conNombre("Marta");
  almacen.guardar(segundo);
  EXPECT_EQ(almacen.leer(), segundo);
  // Replacing the profile may leave no second or temporary file beside it.
  EXPECT_EQ(nombresEn(t / "perfil"), std::set<std::string>{"perfil.sirel"});
  // Another value over the same folder and key store reads the same profile.
  EXPECT_EQ(AlmacenDePerfil(t.ruta(), llaves).leer(), segundo);
}

TEST_F(AlmacenDePerfilTest, StoredDocumentsThatDoNotDecodeFailToRead) {
  almacen.guardar(conNombre("Lucía"));
  const plataforma::json::Json bueno = plataforma::json::analizar(plataforma::json::codificar(conNombre("Lucía")));
  // Lambdas that capture nothing convert to plain function pointers, so each damage can sit in the
  // table. The nested cases show that required keys are checked inside `medico` and inside each
  // contact, not just at the top.
  const std::pair<const char*, void (*)(plataforma::json::Json&)> estropeos[] = {
      {"no medico", [](plataforma::json::Json& j) { j.erase("medico"); }},
      {"medico without otros", [](plataforma::json::Json& j) { j["medico"].erase("otros"); }},
      {"contact without relacion", [](plataforma::json::Json& j) { j["avisar"][0].erase("relacion"); }},
  };
  for (const auto& [que, estropear] : estropeos) {
    plataforma::json::Json j = bueno;
    estropear(j);
    sellarPerfil(plataforma::json::texto(j));
    SCOPED_TRACE(que);
    EXPECT_FALLO(almacen.leer(), ErrorJSON::faltaClave);
  }
  sellarPerfil("{");
  EXPECT_FALLO(almacen.leer(), ErrorJSON::malFormado);
}

TEST_F(AlmacenDePerfilTest, ForeignOrDamagedFilesAndBadKeysFail) {
  const MiPerfil guardado = conNombre("Lucía");
  almacen.guardar(guardado);
  almacen.guardarFoto(plataforma::base::bytesDe("jpeg"));
  // A copy, since the entry is overwritten below and has to be put back to prove that the files
  // survived.
  const plataforma::base::BytesSecretos llave = *llaves.leer("perfil");

  // Sealed under another key.
  AlmacenDeLlavesEnMemoria otras;
  // Same folder but an empty key store, so this store works with a key of its own and cannot open
  // what the first one sealed.
  const AlmacenDePerfil ajeno(t.ruta(), otras);
  EXPECT_FALLO(ajeno.leer(), ErrorCifrado::noSeAbre);
  EXPECT_FALLO(ajeno.foto(), ErrorCifrado::noSeAbre);

  // A key of 16 bytes makes every operation that needs the cipher fail, and stays as it is.
  llaves.guardar(Bytes(16, 1), "perfil");
  EXPECT_FALLO(almacen.cifrado(), ErrorCifrado::formatoDesconocido);
  EXPECT_FALLO(almacen.leer(), ErrorCifrado::formatoDesconocido);
  EXPECT_FALLO(almacen.guardar(MiPerfil{}), ErrorCifrado::formatoDesconocido);
  EXPECT_FALLO(almacen.foto(), ErrorCifrado::formatoDesconocido);
  EXPECT_FALLO(almacen.guardarFoto(plataforma::base::bytesDe("png")), ErrorCifrado::formatoDesconocido);
  EXPECT_EQ(llaves.leer("perfil"), Bytes(16, 1));
  // The failed saves left both files as they were.
  llaves.guardar(llave, "perfil");
  EXPECT_EQ(almacen.leer(), guardado);
  EXPECT_EQ(almacen.foto(), plataforma::base::bytesDe("jpeg"));

  // A file without the sealed header, and one whose box was damaged.
  pruebas::escribir(perfil(), plataforma::json::codificar(guardado));
  EXPECT_FALLO(almacen.leer(), ErrorCifrado::formatoDesconocido);
  Bytes foto = pruebas::leer(this->foto());
  // One flipped bit in the last byte is enough: the header is still right, so the error is that
  // the box does not open. `this->` is needed because the local `foto` hides the method.
  foto.back() ^= 1;
  pruebas::escribir(this->foto(), foto);
  EXPECT_FALLO(almacen.foto(), ErrorCifrado::noSeAbre);
}

TEST_F(AlmacenDePerfilTest, KeyStoreFailuresReachTheCaller) {
  almacen.guardarFoto(plataforma::base::bytesDe("jpeg"));
  fallarLlavero();
  EXPECT_THROW(almacen.leer(), std::runtime_error);
  EXPECT_THROW(almacen.guardar(MiPerfil{}), std::runtime_error);
  EXPECT_THROW(almacen.foto(), std::runtime_error);
  // The key is needed before anything is written, so the failed save leaves no profile file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(perfil()));
}

TEST_F(AlmacenDePerfilTest, PhotoRoundTripsAnyBytesSealed) {
  for (const Bytes& bytes : {plataforma::base::bytesDe("no es una imagen"), Bytes{}, Bytes(100'000, 0xFF)}) {
    almacen.guardarFoto(bytes);
    EXPECT_EQ(almacen.foto(), bytes);
    const Bytes sellado = pruebas::leer(foto());
    EXPECT_EQ(plataforma::base::textoDe(plataforma::base::VistaDeBytes(sellado).first(6)), "SIREL1");
    // Sealing adds a fixed 34 bytes, whatever the content. An empty photo is thus a 34-byte file
    // and reads back as empty bytes, distinct from having no photo.
    EXPECT_EQ(sellado.size(), bytes.size() + 34);
  }
  EXPECT_EQ(nombresEn(t / "perfil"), std::set<std::string>{"foto.foto"});
  almacen.guardarFoto(std::nullopt);
  EXPECT_EQ(almacen.foto(), std::nullopt);
  EXPECT_EQ(nombresEn(t / "perfil"), std::set<std::string>{});
}

TEST_F(AlmacenDePerfilTest, NoPhotoNeedsNoKeyStore) {
  fallarLlavero();
  almacen.guardarFoto(std::nullopt);  // nothing to remove: no error
  // With no photo file the answer comes before the key store is asked. Reading the profile is
  // different: it creates a key even when nothing is saved.
  EXPECT_EQ(almacen.foto(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(t / "perfil"));
  almacen.borrarTodo();
}

TEST_F(AlmacenDePerfilTest, BorrarTodoRemovesBothFilesAndKeepsKeyAndFolder) {
  almacen.guardar(conNombre("Lucía"));
  almacen.guardarFoto(plataforma::base::bytesDe("jpeg"));
  const auto llave = llaves.leer("perfil");
  almacen.borrarTodo();
  EXPECT_EQ(nombresEn(t / "perfil"), std::set<std::string>{});
  EXPECT_TRUE(std::filesystem::is_directory(t / "perfil"));
  // The key outlives the wipe; the next save seals with it again.
  EXPECT_EQ(llaves.leer("perfil"), llave);
  EXPECT_TRUE(almacen.leer().vacio());
  EXPECT_EQ(almacen.foto(), std::nullopt);
  almacen.borrarTodo();  // again, on an empty store

  // A profile saved afterwards is sealed with the same key.
  almacen.guardar(conNombre("Marta"));
  EXPECT_EQ(llaves.leer("perfil"), llave);
}

TEST_F(AlmacenDePerfilTest, BorrarTodoStopsAtTheFirstFailedRemoval) {
  almacen.guardarFoto(plataforma::base::bytesDe("jpeg"));
  // A folder with something in it where the profile file would be cannot be removed.
  std::filesystem::create_directories(perfil() / "dentro");
  EXPECT_FALLO(almacen.borrarTodo(), ErrorDeFichero::noSeBorra);
  // The profile is removed first, so a failure there stops the call before it reaches the photo.
  EXPECT_EQ(almacen.foto(), plataforma::base::bytesDe("jpeg"));
}

}  // namespace
