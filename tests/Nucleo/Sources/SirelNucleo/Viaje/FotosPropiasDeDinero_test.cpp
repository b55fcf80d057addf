/*
 * Tests the index that, for each money piece, lists the ids of added photos and the catalogue
 * photos hidden from view, and then the store that keeps that index and the photos sealed in a
 * folder. The first tests change the index in memory and read it back through its piece keys. The
 * fixture then drives the store, whose changing calls return the new index, so a test can compare
 * it with what a later read gives. The last tests damage the index or make chosen file operations
 * fail, which pins the order of writes: photo before index when adding, index before photo when
 * removing.
 */
#include "SirelNucleo/Viaje/FotosPropiasDeDinero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "Plataforma/ficheros/Fallos.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "soporte/Soporte.h"

namespace sirel {
namespace {

namespace ficheros = plataforma::ficheros;
using plataforma::base::bytesDe;
using plataforma::json::ErrorJSON;
using ficheros::ErrorDeFichero;
using ficheros::Operacion;
using Texto = std::vector<std::string>;

constexpr auto kBillete = TipoDePieza::billete;
constexpr auto kMoneda = TipoDePieza::moneda;
const std::string kId1 = "11111111-1111-4111-8111-111111111111";
const std::string kId2 = "22222222-2222-4222-8222-222222222222";

// Keeps the order and drops the other two fields, so an expectation can state the order of photos
// by file name alone.
Texto ficherosDe(const std::vector<FotoDeDinero>& fotos) {
  Texto r;
  for (const auto& f : fotos) r.push_back(f.fichero);
  return r;
}

// The tests hide b.jpg, the middle one, so a wrong order of the photos left would show.
const std::vector<FotoDeDinero> kOrigen = {{"a.jpg", "Ana", "CC0"}, {"b.jpg", "", "CC0"}, {"c.jpg", "", "CC0"}};

TEST(FotosPropiasDeDinero, PieceKeysAndPhotoNames) {
  struct Caso {
    const char* codigo;
    TipoDePieza tipo;
    const char* valor;
    const char* clave;
  };
  // The code is put in upper case and the value is composed, but the value is otherwise kept as
  // given. So "20" and "20 €" are keys of two different pieces.
  const Caso casos[] = {
      {"eur", kBillete, "20", "EUR|billete|20"},
      {"EUR", kBillete, "20", "EUR|billete|20"},
      {"eur", kBillete, "20 €", "EUR|billete|20 €"},
      {"eur", kMoneda, " 0,50", "EUR|moneda| 0,50"},  // not trimmed
      {"eur", kBillete, "n\u0303", "EUR|billete|ñ"},  // composed
  };
  for (const Caso& c : casos) EXPECT_EQ(FotosPropiasDeDinero::clave(c.codigo, c.tipo, c.valor), c.clave);

  // The prefix is matched with its case, and the id is whatever follows it. A bare "propia:"
  // therefore counts as an own photo with an empty id, which is not the same as having no id.
  const std::pair<const char*, std::optional<std::string>> nombres[] = {
      {"a.jpg", std::nullopt}, {"propia:", ""}, {"propia:X1", "X1"}, {"Propia:X1", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [fichero, id] : nombres) {
    EXPECT_EQ(FotosPropiasDeDinero::id(fichero), id) << fichero;
    EXPECT_EQ(FotosPropiasDeDinero::esPropia(fichero), id.has_value()) << fichero;
  }
}

TEST(FotosPropiasDeDinero, CataloguePhotosThenOwnOnes) {
  FotosPropiasDeDinero i;
  // kId2 goes in first, so the expected order can only come from the order of adding, not from
  // sorting. The two spellings of the code must reach the same list.
  i.anadir(kId2, "eur", kBillete, "20");
  i.anadir(kId1, "EUR", kBillete, "20");
  // A catalogue name is only put among the hidden ones, so no own id comes back. Hiding it again
  // must not list it twice.
  EXPECT_EQ(i.quitar("b.jpg", "EUR", kBillete, "20"), std::nullopt);
  EXPECT_EQ(i.quitar("b.jpg", "eur", kBillete, "20"), std::nullopt);  // once
  EXPECT_EQ(i.apartadas.at("EUR|billete|20"), Texto{"b.jpg"});
  EXPECT_EQ(ficherosDe(i.fotos("EUR", kBillete, "20", kOrigen)),
            (Texto{"a.jpg", "c.jpg", "propia:" + kId2, "propia:" + kId1}));
  // Own photos do not depend on the catalogue list: with an empty one they are still given, with
  // their other two fields empty.
  const auto propia = i.fotos("EUR", kBillete, "20", {}).back();
  EXPECT_EQ(propia, (FotoDeDinero{"propia:" + kId1, "", ""}));
  EXPECT_TRUE(i.hayApartadas("eur", kBillete, "20"));

  // Another code, kind or value is another piece.
  for (const auto& [codigo, tipo, valor] :
       {std::tuple{"USD", kBillete, "20"}, std::tuple{"EUR", kMoneda, "20"}, std::tuple{"EUR", kBillete, "20 €"}}) {
    EXPECT_EQ(ficherosDe(i.fotos(codigo, tipo, valor, kOrigen)), (Texto{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_FALSE(i.hayApartadas(codigo, tipo, valor));
  }

  // Gives back the hidden catalogue photos only. b.jpg returns to its old place in the middle, and
  // the own photos stay behind the catalogue ones.
  i.devolverOrigen("Eur", kBillete, "20");
  EXPECT_FALSE(i.hayApartadas("EUR", kBillete, "20"));
  EXPECT_EQ(ficherosDe(i.fotos("EUR", kBillete, "20", kOrigen)),
            (Texto{"a.jpg", "b.jpg", "c.jpg", "propia:" + kId2, "propia:" + kId1}));
}

TEST(FotosPropiasDeDinero, RemovingOwnPhotos) {
  FotosPropiasDeDinero i;
  i.anadir(kId1, "EUR", kBillete, "20");
  i.anadir(kId2, "EUR", kBillete, "20");
  // The same id goes in on both sides of kId2. If removal stopped at the first match, a second
  // kId1 would remain after kId2.
  i.anadir(kId1, "EUR", kBillete, "20");
  EXPECT_EQ(i.quitar("propia:" + kId1, "EUR", kBillete, "20"), kId1);  // every occurrence
  EXPECT_EQ(i.propias.at("EUR|billete|20"), Texto{kId2});
  // The answer comes from the form of the name, not from the list, so an id that was never added
  // is handed back too.
  EXPECT_EQ(i.quitar("propia:otra", "EUR", kBillete, "20"), "otra");  // not there: still given
  EXPECT_EQ(i.quitar("propia:" + kId2, "EUR", kBillete, "20"), kId2);
  // Taking out the last id also drops the piece's key. The JSON would otherwise keep an empty list
  // under it.
  EXPECT_TRUE(i.propias.empty());
  EXPECT_EQ(plataforma::json::codificar(i), R"({"propias":{},"apartadas":{}})");
}

TEST(FotosPropiasDeDinero, PiecesWithSomethingToShow) {
  // Notes 5, 20 and 5 circulate and no coins do. The catalogue has photos for 20 and for 500,
  // which does not circulate, so each way of having or lacking a photo occurs once.
  const MonedaConFotos eur{"EUR",
                           "Euro",
                           EnCurso{{"5", "20", "5"}, {}},
                           {{kBillete, "20", {{"v.jpg", "", "L"}}}, {kBillete, "500", {{"q.jpg", "", "L"}}}},
                           std::nullopt};
  FotosPropiasDeDinero i;
  EXPECT_EQ(i.piezas(eur, kMoneda), FotosPropiasDeDinero::Piezas{});
  // Without circulation data and without catalogue photos there is nothing to list, and that is an
  // empty result, not an error.
  EXPECT_EQ(i.piezas(MonedaConFotos{"X", "X", std::nullopt, {}, std::nullopt}, kBillete), FotosPropiasDeDinero::Piezas{});

  // Values without a photo go to sin and the others to con. The repeated 5 is not merged, so sin
  // holds it twice.
  auto p = i.piezas(eur, kBillete);
  EXPECT_EQ(p.sin, (Texto{"5", "5"}));
  ASSERT_EQ(p.con.size(), 2u);
  EXPECT_EQ(p.con[0].valor, "20");
  EXPECT_EQ(p.con[1].valor, "500");  // a catalogue value after those in circulation

  i.anadir(kId1, "EUR", kBillete, "5");  // in circulation, no catalogue photo
  i.quitar("v.jpg", "EUR", kBillete, "20");  // every photo of the piece hidden
  // The own photo moves both 5s to con, and 20 falls to sin because its only photo is hidden. Only
  // 500 stays as it was.
  p = i.piezas(eur, kBillete);
  EXPECT_EQ(p.sin, Texto{"20"});
  ASSERT_EQ(p.con.size(), 3u);
  EXPECT_EQ(p.con[0].valor, "5");
  EXPECT_EQ(ficherosDe(p.con[0].fotos), Texto{"propia:" + kId1});
  EXPECT_EQ(p.con[1].valor, "5");  // listed as often as in circulation
  EXPECT_EQ(p.con[2].valor, "500");
  EXPECT_EQ(p.con[2].tipo, kBillete);
}

TEST(FotosPropiasDeDinero, IndexCoding) {
  FotosPropiasDeDinero i;
  i.anadir(kId1, "EUR", kBillete, "20");
  i.quitar("b.jpg", "USD", kMoneda, "1");
  // The text is compared whole, so a change to a member name, to their order or to the form of a
  // piece key shows here before it makes stored indexes unreadable.
  const std::string texto = plataforma::json::codificar(i);
  EXPECT_EQ(texto, R"({"propias":{"EUR|billete|20":[")" + kId1 + R"("]},"apartadas":{"USD|moneda|1":["b.jpg"]}})");
  EXPECT_EQ(plataforma::json::decodificar<FotosPropiasDeDinero>(texto), i);
  // Both members are required, even when empty. A missing one is an error and is not read as an
  // empty list.
  EXPECT_FALLO(plataforma::json::decodificar<FotosPropiasDeDinero>(R"({"propias":{}})"), ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<FotosPropiasDeDinero>(R"({"apartadas":{}})"), ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<FotosPropiasDeDinero>(R"({"propias":{"k":"x"},"apartadas":{}})"),
               ErrorJSON::tipoEquivocado);
}

// --- The store ---

class AlmacenDeFotosDeDineroTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared. The folder and the key must come before
  // almacen, whose initialiser uses both.
  pruebas::CarpetaTemporal t;
  Cifrado cifrado = Cifrado::desdeBytes(Cifrado::llaveNueva());
  AlmacenDeFotosDeDinero almacen{t.ruta() / "datos", cifrado};

  // The folder may not exist before the first write, so a missing one counts as having no files.
  Texto nombres() const { return ficheros::existe(almacen.carpeta()) ? ficheros::nombresEn(almacen.carpeta()) : Texto{}; }
  // The store makes the id itself and returns only the index. A new id is appended, so the last
  // one under the key belongs to the photo just added.
  std::string ultimo(const FotosPropiasDeDinero& i, const std::string& clave) const { return i.propias.at(clave).back(); }
};

TEST_F(AlmacenDeFotosDeDineroTest, ANewFolderIsEmpty) {
  EXPECT_EQ(almacen.carpeta(), t.ruta() / "datos" / "fotos-dinero");
  // Reading must not create anything: the folder is still missing after both reads.
  EXPECT_EQ(almacen.leer(), FotosPropiasDeDinero{});
  EXPECT_EQ(almacen.foto(kId1), std::nullopt);
  EXPECT_FALSE(ficheros::existe(almacen.carpeta()));
}

TEST_F(AlmacenDeFotosDeDineroTest, AddsReadsHidesAndRemoves) {
  const auto i1 = almacen.anadir(bytesDe("uno"), "eur", kBillete, "20");
  const auto i2 = almacen.anadir(bytesDe("dos"), "EUR", kBillete, "20");
  const std::string id1 = ultimo(i1, "EUR|billete|20"), id2 = ultimo(i2, "EUR|billete|20");
  EXPECT_EQ(i2.propias.at("EUR|billete|20"), (Texto{id1, id2}));
  EXPECT_EQ(almacen.leer(), i2);
  EXPECT_EQ(almacen.foto(id1), bytesDe("uno"));
  EXPECT_EQ(almacen.foto(id2), bytesDe("dos"));
  // The ids are not known beforehand, so neither is which of the two names comes first. The
  // expected names are sorted to match the listing.
  Texto esperados = {id1 + ".foto", id2 + ".foto", "indice.sirel"};
  std::sort(esperados.begin(), esperados.end());
  EXPECT_EQ(nombres(), esperados);
  // The bytes on disk begin with the seal's mark and not with the photo's own text, which shows
  // that the photo is not stored in the clear.
  const Bytes sellado = pruebas::leer(almacen.carpeta() / (id1 + ".foto"));
  EXPECT_EQ(plataforma::base::textoDe(VistaDeBytes(sellado).first(6)), "SIREL1");

  const auto i3 = almacen.quitar("b.jpg", "EUR", kBillete, "20");
  EXPECT_TRUE(i3.hayApartadas("EUR", kBillete, "20"));
  // Removing an own photo takes away its entry and its file, and leaves the other photo of the
  // same piece listed.
  const auto i4 = almacen.quitar("propia:" + id1, "EUR", kBillete, "20");
  EXPECT_EQ(i4.propias.at("EUR|billete|20"), Texto{id2});
  EXPECT_EQ(almacen.foto(id1), std::nullopt);
  EXPECT_FALSE(ficheros::existe(almacen.carpeta() / (id1 + ".foto")));
  const auto i5 = almacen.devolverOrigen("EUR", kBillete, "20");
  EXPECT_FALSE(i5.hayApartadas("EUR", kBillete, "20"));
  EXPECT_EQ(almacen.leer(), i5);
  // Its file already gone: only the index changes.
  ficheros::quitar(almacen.carpeta() / (id2 + ".foto"));
  EXPECT_TRUE(almacen.quitar("propia:" + id2, "EUR", kBillete, "20").propias.empty());
  EXPECT_EQ(nombres(), Texto{"indice.sirel"});
  // A photo under another key does not open.
  EXPECT_EQ(AlmacenDeFotosDeDinero(t.ruta() / "datos", Cifrado::desdeBytes(Cifrado::llaveNueva())).leer(),
            FotosPropiasDeDinero{});
}

TEST_F(AlmacenDeFotosDeDineroTest, OnlyAPhotoIdNamesAFile) {
  const auto i = almacen.anadir(bytesDe("mia"), "EUR", kBillete, "20");
  const std::string id = ultimo(i, "EUR|billete|20");
  // Sealed files where ids that are paths would lead.
  const ficheros::Ruta fuera = t.ruta() / "datos" / "x.foto";
  const ficheros::Ruta dentro = almacen.carpeta() / "a" / "b.foto";
  const ficheros::Ruta vacio = almacen.carpeta() / ".foto";
  const ficheros::Ruta minusculas = almacen.carpeta() / (plataforma::texto::minusculas(id) + ".foto");
  // These files are sealed with the store's own key, so they would open if they were reached. An
  // empty answer below therefore means that the id was refused, not that the decryption failed.
  for (const auto& r : {fuera, dentro, vacio, minusculas}) {
    ficheros::crearCarpetas(r.parent_path());
    ficheros::escribirAtomico(r, cifrado.cerrar(bytesDe("ajena")));
  }
  // "../x" would lead to fuera, "a/b" to dentro and the empty id to vacio. The last one adds only
  // a space to the real id.
  for (const std::string& malo : Texto{"../x", "a/b", "", plataforma::texto::minusculas(id), id + " "}) {
    SCOPED_TRACE(malo);
    EXPECT_EQ(almacen.foto(malo), std::nullopt);
    // A refused id is no error when removing: the call returns normally, and the real entry stays
    // both in the result and on disk.
    const auto despues = almacen.quitar("propia:" + malo, "EUR", kBillete, "20");
    EXPECT_EQ(despues.propias.at("EUR|billete|20"), Texto{id});
    EXPECT_EQ(almacen.leer(), despues);
  }
  for (const auto& r : {fuera, dentro, vacio, minusculas}) EXPECT_TRUE(ficheros::existe(r)) << r;
  EXPECT_EQ(almacen.foto(id), bytesDe("mia"));
}

TEST_F(AlmacenDeFotosDeDineroTest, AnUnreadableIndexReadsAsEmptyAndIsKept) {
  almacen.anadir(bytesDe("uno"), "EUR", kBillete, "20");
  const ficheros::Ruta indice = almacen.indice();
  struct Caso {
    const char* que;
    Bytes contenido;
  };
  // The cases fail at different steps: the first two do not open with this key, and the last two
  // open but do not decode.
  const Caso casos[] = {
      {"not sealed", bytesDe("{\"propias\":{},\"apartadas\":{}}")},
      {"sealed under another key", Cifrado::desdeBytes(Cifrado::llaveNueva()).cerrar(bytesDe("{}"))},
      {"without apartadas", cifrado.cerrar(bytesDe(R"({"propias":{"EUR|billete|20":["X"]}})"))},
      {"not JSON", cifrado.cerrar(bytesDe("{"))},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    pruebas::escribir(indice, c.contenido);
    // Taken after the index was replaced, so a photo written before the index proved unreadable
    // would show up as an extra name.
    const Texto antes = nombres();
    EXPECT_EQ(almacen.leer(), FotosPropiasDeDinero{});
    // Reading tolerates a broken index but changing does not. If a change started from the empty
    // index that leer() gives, writing it would destroy the entries still in the file.
    EXPECT_ANY_THROW(almacen.anadir(bytesDe("dos"), "EUR", kBillete, "20"));
    EXPECT_ANY_THROW(almacen.quitar("b.jpg", "EUR", kBillete, "20"));
    EXPECT_ANY_THROW(almacen.devolverOrigen("EUR", kBillete, "20"));
    EXPECT_EQ(pruebas::leer(indice), c.contenido);  // byte for byte
    EXPECT_EQ(nombres(), antes);                    // no photo left behind
  }
}

TEST_F(AlmacenDeFotosDeDineroTest, FailuresLeaveTheIndexAsItWas) {
  const auto base = almacen.anadir(bytesDe("uno"), "EUR", kBillete, "20");
  const std::string id = ultimo(base, "EUR|billete|20");
  const Texto antes = nombres();
  {  // the photo's write fails: nothing changes
    // The atomic write ends in a rename, so the count chooses the file: when adding, the first
    // rename is the photo's and the second is the index's. The block ends con before fallo, and
    // the checks after it run without faults.
    ficheros::FalloEnLaVez fallo(Operacion::renombrar, 1);
    ficheros::ConFallos con(fallo);
    EXPECT_FALLO(almacen.anadir(bytesDe("dos"), "EUR", kBillete, "20"), ErrorDeFichero::noSeEscribe);
  }
  EXPECT_EQ(almacen.leer(), base);
  EXPECT_EQ(nombres(), antes);
  {  // the index's write fails: the photo's file stays without an entry
    ficheros::FalloEnLaVez fallo(Operacion::renombrar, 2);
    ficheros::ConFallos con(fallo);
    EXPECT_FALLO(almacen.anadir(bytesDe("dos"), "EUR", kBillete, "20"), ErrorDeFichero::noSeEscribe);
  }
  EXPECT_EQ(almacen.leer(), base);
  // The extra file is harmless to readers because no entry names it. The opposite order could
  // leave an entry whose photo does not exist.
  EXPECT_EQ(nombres().size(), antes.size() + 1);
  {  // removing: the index's write fails, so the photo stays
    // Removing renames only once, for the index, so here the first rename is already the index's.
    ficheros::FalloEnLaVez fallo(Operacion::renombrar, 1);
    ficheros::ConFallos con(fallo);
    EXPECT_FALLO(almacen.quitar("propia:" + id, "EUR", kBillete, "20"), ErrorDeFichero::noSeEscribe);
  }
  EXPECT_EQ(almacen.leer(), base);
  EXPECT_EQ(almacen.foto(id), bytesDe("uno"));
  {  // the deletion fails after the index was written
    ficheros::FalloEnLaVez fallo(Operacion::quitar, 1);
    ficheros::ConFallos con(fallo);
    EXPECT_FALLO(almacen.quitar("propia:" + id, "EUR", kBillete, "20"), ErrorDeFichero::noSeBorra);
  }
  // The caller gets the error although the entry is gone. The photo's file remains and still opens
  // by its id.
  EXPECT_TRUE(almacen.leer().propias.empty());
  EXPECT_EQ(almacen.foto(id), bytesDe("uno"));
  almacen.quitar("b.jpg", "EUR", kBillete, "20");
  const auto oculta = almacen.leer();
  {
    // Giving back the hidden photos writes the index once. When that fails, b.jpg must still be
    // hidden on disk.
    ficheros::FalloEnLaVez fallo(Operacion::renombrar, 1);
    ficheros::ConFallos con(fallo);
    EXPECT_FALLO(almacen.devolverOrigen("EUR", kBillete, "20"), ErrorDeFichero::noSeEscribe);
  }
  EXPECT_EQ(almacen.leer(), oculta);
}

}  // namespace
}  // namespace sirel
