#include "SirelNucleo/Salud/AlmacenDeSalud.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <stdexcept>

#include "Plataforma/ficheros/Fallos.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "soporte/Matar.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::Operacion;
using plataforma::json::ErrorJSON;
namespace json = plataforma::json;

std::set<std::string> nombresEn(const std::filesystem::path& carpeta) {
  std::set<std::string> nombres;
  if (!std::filesystem::exists(carpeta)) return nombres;
  for (const auto& e : std::filesystem::directory_iterator(carpeta)) nombres.insert(e.path().filename().string());
  return nombres;
}

Bytes b(std::string_view texto) { return plataforma::base::bytesDe(texto); }

Medicina medicina(std::string nombre, Uuid id = Uuid::nuevo()) {
  return Medicina{id, std::move(nombre), "dolor", "1 \u00BD", "08:00 \u00B7 21:00 Noche", false};
}

std::vector<std::string> nombres(const std::vector<Medicina>& lista) {
  std::vector<std::string> n;
  for (const auto& m : lista) n.push_back(m.nombre);
  return n;
}

struct AlmacenDeSaludTest : ::testing::Test {
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  AlmacenDeSalud almacen{t.ruta(), llaves};

  std::filesystem::path carpeta() const { return t / "salud"; }
  std::filesystem::path lista() const { return carpeta() / "medicinas.sirel"; }
  std::filesystem::path foto(const Uuid& id) const { return carpeta() / (id.texto() + ".foto"); }
  std::string abierto(const std::filesystem::path& f) { return plataforma::base::textoDe(almacen.cifrado().abrir(pruebas::leer(f))); }
  void sellar(const std::filesystem::path& f, std::string_view claro) {
    std::filesystem::create_directories(f.parent_path());
    pruebas::escribir(f, almacen.cifrado().cerrar(b(claro)));
  }
};

TEST_F(AlmacenDeSaludTest, ANewStoreReadsEmptyAndLeavesOnlyAKey) {
  EXPECT_EQ(almacen.carpeta(), carpeta());
  // Asking for a photo that is not there needs no key.
  EXPECT_EQ(almacen.foto(Uuid::nuevo()), std::nullopt);
  EXPECT_EQ(llaves.cuantas(), 0u);

  EXPECT_TRUE(almacen.lista().empty());
  EXPECT_EQ(almacen.ficha(), FichaDeSalud{});
  EXPECT_FALSE(std::filesystem::exists(carpeta()));
  const auto llave = llaves.leer("salud");
  ASSERT_TRUE(llave);
  EXPECT_EQ(llave->size(), 32u);
  EXPECT_EQ(llaves.cuantas(), 1u);
  almacen.lista();
  EXPECT_EQ(llaves.leer("salud"), llave);
}

TEST_F(AlmacenDeSaludTest, SavingSetsTieneFotoFromThePhotoGivenAndSealsThePhoto) {
  Medicina conFoto = medicina("Ibuprofeno");
  conFoto.tieneFoto = false;  // not looked at
  const Medicina guardada = almacen.guardar(conFoto, b("jpeg de la caja"));
  EXPECT_TRUE(guardada.tieneFoto);
  Medicina esperada = conFoto;
  esperada.tieneFoto = true;
  EXPECT_EQ(guardada, esperada);
  EXPECT_EQ(almacen.lista(), std::vector<Medicina>{esperada});
  EXPECT_EQ(almacen.foto(conFoto.id), b("jpeg de la caja"));
  // The photo file is named by the upper-case id and sealed like the documents.
  const Bytes sellada = pruebas::leer(foto(conFoto.id));
  EXPECT_EQ(plataforma::base::textoDe(plataforma::base::VistaDeBytes(sellada).first(6)), "SIREL1");
  EXPECT_EQ(sellada.size(), std::string("jpeg de la caja").size() + 34);
  EXPECT_EQ(nombresEn(carpeta()), (std::set<std::string>{"medicinas.sirel", conFoto.id.texto() + ".foto"}));
  // The list's JSON: every key, the id as upper-case text.
  EXPECT_EQ(abierto(lista()), "[{\"id\":\"" + conFoto.id.texto() +
                                  "\",\"nombre\":\"Ibuprofeno\",\"paraQue\":\"dolor\",\"dosis\":\"1 \u00BD\","
                                  "\"cuando\":\"08:00 \u00B7 21:00 Noche\",\"tieneFoto\":true}]");

  // Saved again without a photo: marked so, and the photo is gone.
  Medicina sinFoto = conFoto;
  sinFoto.tieneFoto = true;  // not looked at either
  EXPECT_FALSE(almacen.guardar(sinFoto, std::nullopt).tieneFoto);
  EXPECT_FALSE(almacen.lista().at(0).tieneFoto);
  EXPECT_EQ(almacen.foto(conFoto.id), std::nullopt);
  EXPECT_EQ(nombresEn(carpeta()), std::set<std::string>{"medicinas.sirel"});
  // An empty photo is a photo.
  EXPECT_TRUE(almacen.guardar(sinFoto, Bytes{}).tieneFoto);
  EXPECT_EQ(almacen.foto(conFoto.id), Bytes{});
}

TEST_F(AlmacenDeSaludTest, UpsertKeepsThePlaceOfTheFirstEntryOfAnId) {
  const Uuid a = Uuid::nuevo(), bId = Uuid::nuevo(), c = Uuid::nuevo();
  struct Caso {
    const char* que;
    std::vector<Medicina> antes;
    Medicina guardada;
    std::vector<std::string> despues;
  } casos[] = {
      {"a new id goes last", {medicina("A", a), medicina("B", bId)}, medicina("C", c), {"A", "B", "C"}},
      {"into an empty list", {}, medicina("C", c), {"C"}},
      {"an edited medicine keeps its index", {medicina("A", a), medicina("B", bId), medicina("C", c)},
       medicina("B2", bId), {"A", "B2", "C"}},
      {"the first stays first", {medicina("A", a), medicina("B", bId)}, medicina("A2", a), {"A2", "B"}},
      {"duplicates of one id collapse at the first one's index",
       {medicina("A", a), medicina("B", bId), medicina("C", c), medicina("B bis", bId)}, medicina("B2", bId),
       {"A", "B2", "C"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.que);
    sellar(lista(), json::codificar(caso.antes));
    almacen.guardar(caso.guardada, std::nullopt);
    EXPECT_EQ(nombres(almacen.lista()), caso.despues);
  }
}

TEST_F(AlmacenDeSaludTest, RemovingRewritesTheListAlwaysAndTakesThePhoto) {
  // On a new folder it writes a sealed empty list.
  almacen.borrar(Uuid::nuevo());
  EXPECT_EQ(abierto(lista()), "[]");

  const Medicina a = medicina("A"), bb = medicina("B");
  almacen.guardar(a, b("foto A"));
  almacen.guardar(bb, b("foto B"));
  const Bytes antes = pruebas::leer(lista());
  almacen.borrar(Uuid::nuevo());  // not stored: the list is rewritten unchanged
  EXPECT_NE(pruebas::leer(lista()), antes);
  EXPECT_EQ(nombres(almacen.lista()), (std::vector<std::string>{"A", "B"}));

  // Every entry of the id goes, and its photo; the other photo stays.
  sellar(lista(), json::codificar(std::vector<Medicina>{a, bb, a}));
  almacen.borrar(a.id);
  EXPECT_EQ(nombres(almacen.lista()), std::vector<std::string>{"B"});
  EXPECT_EQ(almacen.foto(a.id), std::nullopt);
  EXPECT_EQ(almacen.foto(bb.id), b("foto B"));
}

TEST_F(AlmacenDeSaludTest, TheCardIsReplacedWholeAndItsGroupIsOptional) {
  EXPECT_EQ(almacen.ficha(), FichaDeSalud{});
  const FichaDeSalud ficha{std::string(FichaDeSalud::grupos[1]), "penicilina", "asma", "llevo inhalador"};
  almacen.guardarFicha(ficha);
  EXPECT_EQ(almacen.ficha(), ficha);
  EXPECT_EQ(abierto(carpeta() / "ficha.sirel"),
            "{\"grupo\":\"0\u2212\",\"alergias\":\"penicilina\",\"enfermedades\":\"asma\",\"aviso\":\"llevo inhalador\"}");

  // Without a group the key is left out, and a card stored without it reads with none.
  almacen.guardarFicha(FichaDeSalud{std::nullopt, "", "", "x"});
  EXPECT_EQ(abierto(carpeta() / "ficha.sirel"), R"({"alergias":"","enfermedades":"","aviso":"x"})");
  sellar(carpeta() / "ficha.sirel", R"({"grupo":null,"alergias":"a","enfermedades":"e","aviso":"v","otra":1})");
  EXPECT_EQ(almacen.ficha(), (FichaDeSalud{std::nullopt, "a", "e", "v"}));
  // Any group text is stored as it is.
  almacen.guardarFicha(FichaDeSalud{"O-", "", "", ""});
  EXPECT_EQ(almacen.ficha().grupo, "O-");

  sellar(carpeta() / "ficha.sirel", R"({"alergias":"a","enfermedades":"e"})");
  EXPECT_FALLO(almacen.ficha(), ErrorJSON::faltaClave);
}

TEST(FichaDeSalud, BloodGroupsUseTheDigitZeroAndTheMinusSign) {
  const std::pair<std::size_t, const char*> bytes[] = {
      {0, "30 2b"}, {1, "30 e2 88 92"}, {2, "41 2b"},    {3, "41 e2 88 92"},
      {4, "42 2b"}, {5, "42 e2 88 92"}, {6, "41 42 2b"}, {7, "41 42 e2 88 92"},
  };
  for (const auto& [i, hex] : bytes)
    EXPECT_EQ(pruebas::aHex(b(FichaDeSalud::grupos[i])), pruebas::aHex(pruebas::hex(hex))) << i;
}

TEST_F(AlmacenDeSaludTest, ADocumentThatDoesNotDecodeFailsWholeAndIsLeftAsItIs) {
  const Medicina a = medicina("A");
  almacen.guardar(a, std::nullopt);
  json::Json j = json::analizar(json::codificar(std::vector<Medicina>{a, medicina("B")}));
  j[1].erase("cuando");
  sellar(lista(), json::texto(j));
  const Bytes danada = pruebas::leer(lista());
  EXPECT_FALLO(almacen.lista(), ErrorJSON::faltaClave);
  EXPECT_FALLO(almacen.guardar(medicina("C"), std::nullopt), ErrorJSON::faltaClave);
  EXPECT_FALLO(almacen.borrar(a.id), ErrorJSON::faltaClave);
  EXPECT_EQ(pruebas::leer(lista()), danada);

  j[1]["cuando"] = 8;
  sellar(lista(), json::texto(j));
  EXPECT_FALLO(almacen.lista(), ErrorJSON::tipoEquivocado);
  sellar(lista(), R"([{"id":"no","nombre":"","paraQue":"","dosis":"","cuando":"","tieneFoto":false}])");
  EXPECT_FALLO(almacen.lista(), ErrorJSON::valorNoValido);
}

TEST_F(AlmacenDeSaludTest, ForeignFilesBadKeysAndKeyStoreFailuresReachTheCaller) {
  const Medicina a = medicina("A");
  almacen.guardar(a, b("foto"));
  almacen.guardarFicha(FichaDeSalud{"A+", "", "", ""});

  AlmacenDeLlavesEnMemoria otras;
  const AlmacenDeSalud ajeno(t.ruta(), otras);
  EXPECT_FALLO(ajeno.lista(), ErrorCifrado::noSeAbre);
  EXPECT_FALLO(ajeno.foto(a.id), ErrorCifrado::noSeAbre);
  EXPECT_FALLO(ajeno.ficha(), ErrorCifrado::noSeAbre);

  const plataforma::base::BytesSecretos llave = *llaves.leer("salud");
  llaves.guardar(Bytes(31, 1), "salud");
  EXPECT_FALLO(almacen.lista(), ErrorCifrado::formatoDesconocido);
  EXPECT_FALLO(almacen.guardar(medicina("B"), b("x")), ErrorCifrado::formatoDesconocido);
  EXPECT_FALLO(almacen.guardarFicha(FichaDeSalud{}), ErrorCifrado::formatoDesconocido);
  llaves.guardar(llave, "salud");
  EXPECT_EQ(nombres(almacen.lista()), std::vector<std::string>{"A"});

  pruebas::escribir(lista(), "[]");
  EXPECT_FALLO(almacen.lista(), ErrorCifrado::formatoDesconocido);

  llaves.averiar([](const std::string&, const std::string&) { throw std::runtime_error("llavero caído"); });
  EXPECT_THROW(almacen.ficha(), std::runtime_error);
  EXPECT_THROW(almacen.foto(a.id), std::runtime_error);
  EXPECT_THROW(almacen.borrar(a.id), std::runtime_error);
  EXPECT_EQ(almacen.foto(Uuid::nuevo()), std::nullopt);  // no photo file: the key store is not asked
}

// The photo is written before the list that says so, and removed only after a list that no
// longer says so is written: a failed list write never leaves `tieneFoto` true without a photo.
TEST_F(AlmacenDeSaludTest, AFailedWriteNeverLeavesAMedicineClaimingAMissingPhoto) {
  const Medicina a = medicina("A");
  almacen.guardar(a, b("primera"));

  struct Caso {
    const char* que;
    std::optional<Bytes> foto;
    int renombre;  // which rename fails
    std::optional<std::string> fotoDespues;
    bool tieneFotoDespues;
  } casos[] = {
      {"removing the photo, the list write fails", std::nullopt, 1, "primera", true},
      {"a new photo whose own write fails", b("segunda"), 1, "primera", true},
      {"a new photo, the list write fails", b("segunda"), 2, "segunda", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    almacen.guardar(a, b("primera"));
    {
      plataforma::ficheros::FalloEnLaVez fallo(Operacion::renombrar, c.renombre);
      plataforma::ficheros::ConFallos con(fallo);
      EXPECT_FALLO(almacen.guardar(a, c.foto), ErrorDeFichero::noSeEscribe);
    }
    EXPECT_EQ(almacen.lista().at(0).tieneFoto, c.tieneFotoDespues);
    EXPECT_EQ(almacen.foto(a.id), c.fotoDespues ? std::optional<Bytes>(b(*c.fotoDespues)) : std::nullopt);
  }

  // A photo that cannot be removed fails the save after the list is written: the list says
  // no photo, and the file left behind is one no medicine claims.
  almacen.guardar(a, std::nullopt);
  std::filesystem::create_directories(foto(a.id) / "dentro");
  EXPECT_FALLO(almacen.guardar(a, std::nullopt), ErrorDeFichero::noSeBorra);
  EXPECT_FALSE(almacen.lista().at(0).tieneFoto);
}

// The photo saved with version `n` of a medicine: its number, then padding.
Bytes fotoDeVersion(int n) {
  Bytes f = plataforma::base::bytesDe("foto " + std::to_string(n) + " ");
  f.resize(150'000 + static_cast<std::size_t>(n % 5) * 1'000, 0x5A);
  return f;
}

// A store killed at any moment of a save: every file opens, the list as one of the lists
// written, and every medicine it says has a photo has one, saved with that version or a later;
// one more save leaves nothing that no medicine claims.
TEST_F(AlmacenDeSaludTest, AKilledSaverLeavesEveryFileWholeAndNoClaimedPhotoMissing) {
  const unsigned semilla = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(semilla));
  std::mt19937 azar(semilla);
  std::uniform_int_distribution<int> espera(0, 40'000);  // microseconds
  const std::vector<Uuid> ids = {Uuid::nuevo(), Uuid::nuevo(), Uuid::nuevo()};
  almacen.lista();  // the key exists before the child starts, so parent and child share it
  int conFoto = 0;
  for (int vuelta = 0; vuelta < 30; ++vuelta) {
    SCOPED_TRACE("round " + std::to_string(vuelta));
    const int desde = vuelta * 1'000'000;  // versions of this round
    ASSERT_TRUE(pruebas::matarAlRato(std::chrono::microseconds(espera(azar)), [&] {
      for (int n = desde;; ++n) {
        const Medicina m = medicina("v" + std::to_string(n), ids[static_cast<std::size_t>(n % 3)]);
        almacen.guardar(m, n % 4 == 3 ? std::nullopt : std::optional<Bytes>(fotoDeVersion(n)));
        if (n % 7 == 6) almacen.borrar(m.id);
        if (n % 4 != 3) {  // one of its own id for a moment: a photo file nobody will write again
          const Medicina pasajera = medicina("v" + std::to_string(n));
          almacen.guardar(pasajera, fotoDeVersion(n));
          almacen.borrar(pasajera.id);
        }
      }
    }));

    for (const Medicina& m : almacen.lista()) {
      if (!m.tieneFoto) continue;
      ++conFoto;
      const auto f = almacen.foto(m.id);
      ASSERT_TRUE(f) << m.nombre << " claims a photo that is not there";
      const int n = std::stoi(m.nombre.substr(1));
      const int deLaFoto = std::stoi(plataforma::base::textoDe(*f).substr(5));
      EXPECT_GE(deLaFoto, n);
      EXPECT_EQ(deLaFoto % 3, n % 3);
      EXPECT_NE(deLaFoto % 4, 3);
      EXPECT_EQ(*f, fotoDeVersion(deLaFoto));
    }
    // Every photo file opens whole, listed or not.
    for (const std::string& nombre : nombresEn(carpeta())) {
      if (!nombre.ends_with(".foto") || nombre.starts_with(".")) continue;
      const auto id = Uuid::desdeTexto(nombre.substr(0, 36));
      ASSERT_TRUE(id) << nombre;
      const auto f = almacen.foto(*id);
      ASSERT_TRUE(f) << nombre;
      EXPECT_EQ(*f, fotoDeVersion(std::stoi(plataforma::base::textoDe(*f).substr(5)))) << nombre;
    }
  }
  EXPECT_GT(conFoto, 0);  // not a vacuous run

  // One more save leaves no temporary and no photo that no medicine claims.
  almacen.guardar(medicina("final", ids[0]), std::nullopt);
  std::set<std::string> nombrados{"medicinas.sirel"};
  for (const Medicina& m : almacen.lista()) nombrados.insert(m.id.texto() + ".foto");
  pruebas::soloLoNombrado(carpeta(), nombrados);
}

}  // namespace
