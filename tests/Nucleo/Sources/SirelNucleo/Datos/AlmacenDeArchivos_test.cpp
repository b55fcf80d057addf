/*
 * Exercises a store of sealed attachments in a temporary folder with an in-memory key store, after
 * checking how file kinds are recognised and how entries are written as JSON. The contents lie in
 * the folder "archivos", one file per id, next to the index lista.sirel. Both are sealed with the
 * 32-byte key kept under the account "archivos". Adding writes a content file and its entry,
 * renaming changes the index alone, and deleting removes both. Some tests open the sealed files
 * themselves with that key, others break or replace it to see which calls depend on it.
 */
#include "SirelNucleo/Datos/AlmacenDeArchivos.h"

#include <gtest/gtest.h>

#include <set>

#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;
using Fallo = AlmacenDeArchivos::Fallo;

std::set<std::string> nombresEn(const std::filesystem::path& carpeta) {
  std::set<std::string> nombres;
  // directory_iterator throws on a missing folder, and before the first write there is none, so
  // that case counts as empty.
  if (!std::filesystem::exists(carpeta)) return nombres;
  for (const auto& e : std::filesystem::directory_iterator(carpeta)) nombres.insert(e.path().filename().string());
  return nombres;
}

Bytes conMarca(const char* marca) {
  Bytes b = pruebas::hex("00000018 66747970");
  // Copies exactly four characters, so marca must have at least that many; "qt  " is padded with
  // spaces for this reason. The result is 16 bytes: 8 of header, 4 of brand and 4 zeros.
  b.insert(b.end(), marca, marca + 4);
  b.insert(b.end(), {0, 0, 0, 0});
  return b;
}

TEST(TipoDeArchivo, RecognisesKindsByLeadingBytes) {
  // A photo in an ftyp box needs 12 bytes: 4 of size, 4 of "ftyp" and 4 of brand. With 11 the
  // brand is cut to "hei" and no kind is given. PDF needs 4 bytes and JPEG 3.
  struct Caso {
    const char* que;
    Bytes datos;
    std::optional<TipoDeArchivo> tipo;
  } casos[] = {
      {"PDF, 4 bytes", pruebas::hex("25504446"), TipoDeArchivo::pdf},
      {"JPEG, 3 bytes", pruebas::hex("FFD8FF"), TipoDeArchivo::foto},
      {"PNG", pruebas::hex("89504E470D0A1A0A"), TipoDeArchivo::foto},
      {"HEIC, 12 bytes", pruebas::hex("00000018 66747970 68656963"), TipoDeArchivo::foto},
      {"ftyp in 11 bytes", pruebas::hex("00000018 66747970 686569"), std::nullopt},
      {"empty", {}, std::nullopt},
      {"GIF", pruebas::hex("474946383961"), std::nullopt},
      {"PDF cut short", pruebas::hex("255044"), std::nullopt},
      {"ftyp at offset 0", pruebas::hex("66747970 68656963 00000000"), std::nullopt},
      // The same box opens videos and sound: those are not photos.
      {"MP4", conMarca("isom"), std::nullopt},
      {"MP4 v2", conMarca("mp42"), std::nullopt},
      {"MOV", conMarca("qt  "), std::nullopt},
      {"M4A", conMarca("M4A "), std::nullopt},
      {"3GP", conMarca("3gp4"), std::nullopt},
      {"brand in capitals", conMarca("HEIC"), std::nullopt},
  };
  for (const auto& c : casos) EXPECT_EQ(tipoDeArchivoDe(c.datos), c.tipo) << c.que;
  for (const char* marca : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif"})
    EXPECT_EQ(tipoDeArchivoDe(conMarca(marca)), TipoDeArchivo::foto) << marca;
}

TEST(ArchivoDeNotas, CodesTheFiveKeysWithDateAsNumber) {
  const ArchivoDeNotas a{*Uuid::desdeTexto("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"), "Factura", TipoDeArchivo::foto,
                         Fecha{86400.5}, 1234};
  const std::string texto = plataforma::json::codificar(a);
  // Compared as text, so the order of the keys, the id in capitals and the half second in the date
  // are all part of the stored format.
  EXPECT_EQ(texto, R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","nombre":"Factura","tipo":"foto","fecha":86400.5,"bytes":1234})");
  EXPECT_EQ(plataforma::json::decodificar<ArchivoDeNotas>(texto), a);
  // An unknown kind is refused, not mapped to a default; the next check does the same for an entry
  // that lacks "bytes".
  EXPECT_FALLO(plataforma::json::decodificar<ArchivoDeNotas>(
                   R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","nombre":"F","tipo":"gif","fecha":1,"bytes":1})"),
               plataforma::json::ErrorJSON::valorNoValido);
  EXPECT_FALLO(plataforma::json::decodificar<ArchivoDeNotas>(
                   R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","nombre":"F","tipo":"pdf","fecha":1})"),
               plataforma::json::ErrorJSON::faltaClave);
}

class AlmacenDeArchivosTest : public ::testing::Test {
 protected:
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  // Must be declared after t and llaves: members are built in order of declaration, and this one
  // is built from both.
  AlmacenDeArchivos almacen{t.ruta(), llaves};
  std::filesystem::path carpeta() const { return t / "archivos"; }
};

TEST_F(AlmacenDeArchivosTest, SealsEachFileAndTheIndexUnderItsOwnKey) {
  const Bytes pdf = plataforma::base::bytesDe("%PDF-1.7 contenido secreto");
  const auto entrada = almacen.anadir("Factura", TipoDeArchivo::pdf, pdf, Fecha{100});
  EXPECT_EQ(almacen.carpeta(), carpeta());
  EXPECT_EQ(entrada.nombre, "Factura");
  EXPECT_EQ(entrada.tipo, TipoDeArchivo::pdf);
  EXPECT_EQ(entrada.fecha, Fecha{100});
  EXPECT_EQ(entrada.bytes, static_cast<std::int64_t>(pdf.size()));

  const std::string archivo = entrada.id.texto() + ".archivo";
  // The set is compared whole, so a leftover temporary file or a stray key file would fail too.
  EXPECT_EQ(nombresEn(carpeta()), (std::set<std::string>{"lista.sirel", archivo}));

  // Only the store's own account is used, and the key never reaches a file.
  auto llave = llaves.leer("archivos");
  ASSERT_TRUE(llave);
  ASSERT_EQ(llave->size(), 32u);
  EXPECT_EQ(llaves.cuantas(), 1u);

  // Rebuilds the cipher from the stored key, so the files are opened without help from the store.
  const Cifrado c = Cifrado::desdeBytes(*llave);
  const Bytes sellado = pruebas::leer(carpeta() / archivo);
  // The first six bytes are a readable mark; what follows opens to the original content.
  EXPECT_EQ(plataforma::base::textoDe(Bytes(sellado.begin(), sellado.begin() + 6)), "SIREL1");
  EXPECT_EQ(c.abrir(sellado), pdf);
  const std::string indice = plataforma::base::textoDe(c.abrir(pruebas::leer(carpeta() / "lista.sirel")));
  EXPECT_EQ(plataforma::json::decodificar<std::vector<ArchivoDeNotas>>(indice), std::vector<ArchivoDeNotas>{entrada});
  // The name lives in the index and the word "secreto" in the content, but both files are searched
  // for both.
  for (const auto& nombre : {std::string("lista.sirel"), archivo}) {
    const std::string claro = plataforma::base::textoDe(pruebas::leer(carpeta() / nombre));
    EXPECT_EQ(claro.find("Factura"), std::string::npos);
    EXPECT_EQ(claro.find("secreto"), std::string::npos);
  }

  EXPECT_EQ(almacen.datos(entrada.id), pdf);
  EXPECT_EQ(almacen.lista(), std::vector<ArchivoDeNotas>{entrada});
}

TEST_F(AlmacenDeArchivosTest, FirstListingOfAnEmptyFolderCreatesTheKeyAndNoFile) {
  EXPECT_TRUE(almacen.lista().empty());
  // Listing already asks for the key and so creates it, though nothing is written to disk.
  EXPECT_TRUE(llaves.leer("archivos"));
  EXPECT_FALSE(std::filesystem::exists(carpeta()));
}

TEST_F(AlmacenDeArchivosTest, AcceptsUpToTheCapAndRefusesOneByteMore) {
  Bytes grande(AlmacenDeArchivos::tope + 1, 0x41);
  // The size is checked before anything else is touched: neither the folder nor a key exists after
  // the refusal.
  EXPECT_FALLO(almacen.anadir("grande", TipoDeArchivo::pdf, grande, Fecha{1}), Fallo::demasiadoGrande);
  EXPECT_FALSE(std::filesystem::exists(carpeta()));
  EXPECT_EQ(llaves.cuantas(), 0u);

  grande.pop_back();
  const auto entrada = almacen.anadir("justo", TipoDeArchivo::pdf, grande, Fecha{1});
  // 50 * 1024 * 1024, written as a number so that a change of tope is noticed here.
  EXPECT_EQ(entrada.bytes, 52'428'800);
  EXPECT_EQ(almacen.datos(entrada.id), grande);
}

TEST_F(AlmacenDeArchivosTest, CleansNames) {
  // Runs of white space become one space and the ends are trimmed. A name with nothing visible
  // left becomes "Archivo", and longer ones are cut to 120 characters.
  struct Caso {
    std::string entrada, esperado;
  } casos[] = {
      {"  Factura\tde\nmarzo  final ", "Factura de marzo final"},
      {" \t\x01\u200B\r\n ", "Archivo"},
      {std::string(200, 'x'), std::string(120, 'x')},
      // Characters, not bytes or code points: "é" written with a combining accent is one.
      {[] {
         std::string s;
         for (int i = 0; i < 130; ++i) s += "e\u0301";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 120; ++i) s += "e\u0301";
         return s;
       }()},
      // Display text only: the sealed file is named by the id.
      {"../../etc/passwd", "../../etc/passwd"},
  };
  for (const auto& c : casos) {
    const auto entrada = almacen.anadir(c.entrada, TipoDeArchivo::foto, plataforma::base::bytesDe("x"), Fecha{1});
    EXPECT_EQ(entrada.nombre, c.esperado);
    EXPECT_TRUE(std::filesystem::exists(carpeta() / (entrada.id.texto() + ".archivo")));
  }
  // One content file for each case plus the index; the next line checks that no name created
  // anything beside the folder.
  EXPECT_EQ(nombresEn(carpeta()).size(), std::size(casos) + 1);
  EXPECT_EQ(nombresEn(t.ruta()), std::set<std::string>{"archivos"});
}

TEST_F(AlmacenDeArchivosTest, ListsNewestFirstKeepingTheOrderOfEqualDates) {
  const auto a = almacen.anadir("a", TipoDeArchivo::pdf, plataforma::base::bytesDe("a"), Fecha{10});
  const auto b = almacen.anadir("b", TipoDeArchivo::pdf, plataforma::base::bytesDe("b"), Fecha{30});
  const auto c = almacen.anadir("c", TipoDeArchivo::pdf, plataforma::base::bytesDe("c"), Fecha{10});
  const auto d = almacen.anadir("d", TipoDeArchivo::pdf, plataforma::base::bytesDe("d"), Fecha{20});
  // Dates run 30, 20, 10, 10. Entries a and c tie, and a was added first, so the sort must be
  // stable.
  EXPECT_EQ(almacen.lista(), (std::vector<ArchivoDeNotas>{b, d, a, c}));
}

TEST_F(AlmacenDeArchivosTest, RenamesOnlyTheName) {
  const auto a = almacen.anadir("viejo", TipoDeArchivo::foto, plataforma::base::bytesDe("foto"), Fecha{5});
  const Bytes sellado = pruebas::leer(carpeta() / (a.id.texto() + ".archivo"));

  EXPECT_FALLO(almacen.renombrar(Uuid::nuevo(), " \t "), Fallo::nombreVacio);  // the name is checked first
  // Adding replaces a blank name with "Archivo", but renaming refuses it and keeps the old one.
  EXPECT_FALLO(almacen.renombrar(a.id, "\n"), Fallo::nombreVacio);
  EXPECT_FALLO(almacen.renombrar(Uuid::nuevo(), "nuevo"), Fallo::noExiste);

  almacen.renombrar(a.id, "  nuevo\tnombre ");
  auto esperado = a;
  esperado.nombre = "nuevo nombre";
  EXPECT_EQ(almacen.lista(), std::vector<ArchivoDeNotas>{esperado});
  // The name is kept in the index, so the sealed content must be byte for byte what it was before.
  EXPECT_EQ(pruebas::leer(carpeta() / (a.id.texto() + ".archivo")), sellado);
}

TEST_F(AlmacenDeArchivosTest, DeletesTheEntryAndItsFile) {
  // On a store without an index, deleting writes an empty one.
  almacen.borrar(Uuid::nuevo());
  EXPECT_EQ(nombresEn(carpeta()), std::set<std::string>{"lista.sirel"});
  EXPECT_TRUE(almacen.lista().empty());

  const auto a = almacen.anadir("a", TipoDeArchivo::pdf, plataforma::base::bytesDe("a"), Fecha{1});
  const auto b = almacen.anadir("b", TipoDeArchivo::pdf, plataforma::base::bytesDe("b"), Fecha{2});
  // An unknown id is not an error and leaves the other entries as they are.
  almacen.borrar(Uuid::nuevo());
  EXPECT_EQ(almacen.lista(), (std::vector<ArchivoDeNotas>{b, a}));

  almacen.borrar(a.id);
  EXPECT_EQ(almacen.lista(), std::vector<ArchivoDeNotas>{b});
  EXPECT_EQ(almacen.datos(a.id), std::nullopt);
  EXPECT_EQ(nombresEn(carpeta()), (std::set<std::string>{"lista.sirel", b.id.texto() + ".archivo"}));
}

TEST_F(AlmacenDeArchivosTest, ContentsWithoutAFileReadAsAbsentWithoutTheKeyStore) {
  llaves.averiar([](const std::string&, const std::string&) { throw std::runtime_error("llavero caído"); });
  // The file is looked for before the key is asked for, so a failing key store does not matter
  // when there is nothing to open. The two calls below need the key, and its error reaches the
  // caller unchanged.
  EXPECT_EQ(almacen.datos(Uuid::nuevo()), std::nullopt);
  EXPECT_THROW(almacen.lista(), std::runtime_error);
  EXPECT_THROW(almacen.anadir("a", TipoDeArchivo::pdf, plataforma::base::bytesDe("a"), Fecha{1}), std::runtime_error);
}

TEST_F(AlmacenDeArchivosTest, AReplacedKeyMakesTheIndexFailToOpen) {
  const auto a = almacen.anadir("a", TipoDeArchivo::pdf, plataforma::base::bytesDe("a"), Fecha{1});
  // The new key has the right length but other bytes, so the failure comes from opening the data
  // and not from a malformed key.
  llaves.guardar(Bytes(32, 7), "archivos");
  // The failure has to reach the caller: taken for an empty list, it would let the next write
  // replace the index and lose its entries.
  EXPECT_FALLO(almacen.lista(), ErrorCifrado::noSeAbre);
  EXPECT_FALLO(almacen.datos(a.id), ErrorCifrado::noSeAbre);
  // The index is opened before anything is removed, so the failed call leaves the content file in
  // place.
  EXPECT_FALLO(almacen.borrar(a.id), ErrorCifrado::noSeAbre);
  EXPECT_TRUE(std::filesystem::exists(carpeta() / (a.id.texto() + ".archivo")));
}

}  // namespace
