/*
 * Tests a store that keeps contacts as one sealed JSON list, under a key held in a separate key
 * store and created on first use. Saving and removing both read the current list, change it and
 * write it whole, so a list that cannot be opened or decoded blocks them too and stays untouched.
 * The fixture can seal any text with the store's own cipher, which lets tests plant duplicates or
 * damaged JSON behind its back. The last test kills a saving process at random moments and checks
 * that what remains is consistent.
 */
#include "SirelNucleo/Salud/AlmacenDeFamiliares.h"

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
using plataforma::json::ErrorJSON;
using plataforma::texto::Comparador;
namespace json = plataforma::json;

// The id is new unless given, so two contacts with the same name stay distinct entries; pass an id
// to replace a stored one.
Familiar contacto(std::string nombre, std::string apellidos = "", bool emergencia = false, Uuid id = Uuid::nuevo()) {
  return Familiar{id, std::move(nombre), std::move(apellidos), "", "", "", "", emergencia};
}

// The " !" suffix marks emergency contacts, so one comparison of strings checks both order and
// flag.
std::vector<std::string> nombres(const std::vector<Familiar>& lista) {
  std::vector<std::string> n;
  for (const auto& f : lista) n.push_back(f.nombreCompleto() + (f.emergencia ? " !" : ""));
  return n;
}

// Built once and shared by the tests. The Spanish locale matters: it treats Ñ as a letter after N,
// so "Ñandú" follows "Nuria".
const Comparador& espanol() {
  static const Comparador c("es_ES", AlmacenDeFamiliares::ordenDeNombres);
  return c;
}

// The folder and the key store are declared before the store because members are built in that
// order and the store needs both. It keeps using this same key store, so a test that changes a key
// there affects the next call.
struct AlmacenDeFamiliaresTest : ::testing::Test {
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  AlmacenDeFamiliares almacen{t.ruta(), llaves, espanol()};

  std::filesystem::path lista() const { return t / "familiares" / "lista.sirel"; }
  std::string abierta() { return plataforma::base::textoDe(almacen.indice().cifrado().abrir(pruebas::leer(lista()))); }
  // Writes the list without going through the store. Since the text is sealed with the right key,
  // a later failure comes from decoding it and not from opening it. The folder is created here
  // because a store that has not written yet has none.
  void sellar(std::string_view claro) {
    std::filesystem::create_directories(lista().parent_path());
    pruebas::escribir(lista(), almacen.indice().cifrado().cerrar(plataforma::base::bytesDe(claro)));
  }
};

TEST(AlmacenDeFamiliares, DisplayOrderPutsEmergencyContactsFirstThenNamesAsTheLocaleSortsThem) {
  struct Caso {
    const char* que;
    std::vector<Familiar> guardados;
    std::vector<std::string> mostrados;
  } casos[] = {
      {"the emergency contact leads, the rest by name",
       {contacto("Marta"), contacto("Luis", "", true), contacto("Ana")},
       {"Luis !", "Ana", "Marta"}},
      {"letter case does not decide between letters", {contacto("Beatriz"), contacto("ana")}, {"ana", "Beatriz"}},
      {"runs of digits by their value", {contacto("Tía 10"), contacto("Tía 9"), contacto("Tía 1")},
       {"Tía 1", "Tía 9", "Tía 10"}},
      {"accents after their letter, before the next one", {contacto("Ñandú"), contacto("Óscar"), contacto("Oscar"), contacto("Nuria")},
       {"Nuria", "Ñandú", "Oscar", "Óscar"}},
      {"case orders names that differ in nothing else", {contacto("Ana"), contacto("ana")}, {"ana", "Ana"}},
      {"full names: surnames count, blanks around parts do not",
       {contacto("Ana", "Ruiz"), contacto(" Ana ", "Gómez"), contacto("", "Abad")},
       {"Abad", "Ana Gómez", "Ana Ruiz"}},
      {"emergency contacts among themselves by name too",
       {contacto("Zoe", "", true), contacto("Ana"), contacto("Carmen", "", true)},
       {"Carmen !", "Zoe !", "Ana"}},
      {"an empty name sorts first", {contacto("Ana"), contacto("")}, {"", "Ana"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    // Sorting happens in place, so it works on a copy of the const case.
    std::vector<Familiar> lista = c.guardados;
    AlmacenDeFamiliares::ordenar(lista, espanol());
    EXPECT_EQ(nombres(lista), c.mostrados);
  }

  // Contacts that compare the same keep their stored order.
  const Familiar primero = contacto("Ana"), segundo = contacto("Ana"), tercero = contacto("Ana");
  // The three share a name and differ in id, so the ids alone can show whether the sort is stable.
  std::vector<Familiar> iguales = {contacto("Zoe"), primero, segundo, tercero};
  AlmacenDeFamiliares::ordenar(iguales, espanol());
  EXPECT_EQ(iguales[0].id, primero.id);
  EXPECT_EQ(iguales[1].id, segundo.id);
  EXPECT_EQ(iguales[2].id, tercero.id);
}

TEST_F(AlmacenDeFamiliaresTest, ANewStoreListsNothingAndLeavesOnlyAKey) {
  EXPECT_EQ(almacen.carpeta(), t / "familiares");
  EXPECT_EQ(almacen.indice().fichero(), lista());
  EXPECT_TRUE(almacen.lista().empty());
  // Reading creates the key but writes nothing to disk.
  EXPECT_FALSE(std::filesystem::exists(t / "familiares"));
  const auto llave = llaves.leer("familiares");
  ASSERT_TRUE(llave);
  EXPECT_EQ(llave->size(), 32u);
  // A second read must find the same key; a new one would make lists sealed earlier impossible to
  // open.
  almacen.lista();
  EXPECT_EQ(llaves.leer("familiares"), llave);
  EXPECT_EQ(llaves.cuantas(), 1u);
}

TEST_F(AlmacenDeFamiliaresTest, SavingReplacesByIdAndStoresTheDisplayOrderWithTheSavedOneLast) {
  const Familiar marta = contacto("Marta"), luis = contacto("Luis", "", true), ana = contacto("Ana");
  for (const Familiar& f : {marta, luis, ana}) almacen.guardar(f);
  EXPECT_EQ(nombres(almacen.lista()), (std::vector<std::string>{"Luis !", "Ana", "Marta"}));

  // Same id, new name: the contact is replaced and moves from before Marta to after her.
  Familiar ana2 = ana;
  ana2.nombre = "Zaida";
  almacen.guardar(ana2);
  const auto despues = almacen.lista();
  EXPECT_EQ(nombres(despues), (std::vector<std::string>{"Luis !", "Marta", "Zaida"}));
  // Stored: the previous display order without the old copy, then the saved contact.
  const auto guardada = json::decodificar<std::vector<Familiar>>(abierta());
  EXPECT_EQ(nombres(guardada), (std::vector<std::string>{"Luis !", "Marta", "Zaida"}));
  // Compares the whole contact, not just its name, with the last stored entry.
  EXPECT_EQ(guardada.back(), ana2);

  // Duplicates of an id in a stored list collapse into the saved one.
  sellar(json::codificar(std::vector<Familiar>{marta, ana, marta}));
  almacen.guardar(marta);
  EXPECT_EQ(nombres(almacen.lista()), (std::vector<std::string>{"Ana", "Marta"}));
}

TEST_F(AlmacenDeFamiliaresTest, RemovingRewritesTheListEvenWhenNothingGoes) {
  // On a new store, removing an unknown id still writes a sealed empty list, and so creates the
  // key.
  almacen.borrar(Uuid::nuevo());
  EXPECT_EQ(abierta(), "[]");
  EXPECT_TRUE(llaves.leer("familiares"));

  const Familiar ana = contacto("Ana"), bea = contacto("Bea");
  almacen.guardar(ana);
  almacen.guardar(bea);
  const Bytes antes = pruebas::leer(lista());
  almacen.borrar(Uuid::nuevo());
  EXPECT_NE(pruebas::leer(lista()), antes);  // written again, with a fresh nonce
  EXPECT_EQ(nombres(almacen.lista()), (std::vector<std::string>{"Ana", "Bea"}));
  // Removal takes every entry with the id: Ana, Bea, Ana becomes Bea.
  sellar(json::codificar(std::vector<Familiar>{ana, bea, ana}));
  almacen.borrar(ana.id);
  EXPECT_EQ(nombres(almacen.lista()), std::vector<std::string>{"Bea"});
}

TEST_F(AlmacenDeFamiliaresTest, AListThatDoesNotDecodeFailsEveryOperationAndStaysAsItIs) {
  almacen.guardar(contacto("Ana"));
  json::Json j = json::analizar(json::codificar(std::vector<Familiar>{contacto("Ana"), contacto("Bea")}));
  // The first entry stays valid, yet the whole list must fail; returning the good part would let
  // the next save erase the rest.
  j[1].erase("telefono2");
  sellar(json::texto(j));
  const Bytes danada = pruebas::leer(lista());
  EXPECT_FALLO(almacen.lista(), ErrorJSON::faltaClave);
  EXPECT_FALLO(almacen.guardar(contacto("Carla")), ErrorJSON::faltaClave);
  EXPECT_FALLO(almacen.borrar(Uuid::nuevo()), ErrorJSON::faltaClave);
  EXPECT_EQ(pruebas::leer(lista()), danada);
  // A key that is present but null is a wrong type, not a missing key, so the error differs.
  j[1]["telefono2"] = nullptr;
  sellar(json::texto(j));
  EXPECT_FALLO(almacen.lista(), ErrorJSON::tipoEquivocado);
}

TEST_F(AlmacenDeFamiliaresTest, ForeignFilesBadKeysAndFailuresReachTheCaller) {
  almacen.guardar(contacto("Ana"));
  // An empty key store makes a key of its own, which cannot open a list sealed with another.
  AlmacenDeLlavesEnMemoria otras;
  EXPECT_FALLO(AlmacenDeFamiliares(t.ruta(), otras, espanol()).lista(), ErrorCifrado::noSeAbre);

  const plataforma::base::BytesSecretos llave = *llaves.leer("familiares");
  // One byte longer than the 32 the store generates. The real key is kept aside above and put back
  // afterwards, so the steps below start from a working store.
  llaves.guardar(Bytes(33, 1), "familiares");
  EXPECT_FALLO(almacen.lista(), ErrorCifrado::formatoDesconocido);
  EXPECT_FALLO(almacen.guardar(contacto("Bea")), ErrorCifrado::formatoDesconocido);
  llaves.guardar(llave, "familiares");

  {
    // Makes the first rename fail inside this block. The new list takes its place by that rename,
    // so the failed save leaves the old one, with Ana alone.
    plataforma::ficheros::FalloEnLaVez fallo(plataforma::ficheros::Operacion::renombrar, 1);
    plataforma::ficheros::ConFallos con(fallo);
    EXPECT_FALLO(almacen.guardar(contacto("Bea")), ErrorDeFichero::noSeEscribe);
  }
  EXPECT_EQ(nombres(almacen.lista()), std::vector<std::string>{"Ana"});

  // Valid JSON but not sealed: it must be refused rather than read as an empty list.
  pruebas::escribir(lista(), "[]");
  EXPECT_FALLO(almacen.lista(), ErrorCifrado::formatoDesconocido);

  // Exceptions thrown by the key store pass through the store with their type unchanged.
  llaves.averiar([](const std::string&, const std::string&) { throw std::runtime_error("llavero caído"); });
  EXPECT_THROW(almacen.lista(), std::runtime_error);
  EXPECT_THROW(almacen.borrar(Uuid::nuevo()), std::runtime_error);
}

// A saver killed at any moment: the list opens, as a list some save wrote, with one entry per id.
TEST_F(AlmacenDeFamiliaresTest, AKilledSaverLeavesTheListWhole) {
  // The seed changes on each run and is shown on failure, so the same waits can be drawn again,
  // although the exact moment of the kill still depends on scheduling.
  const unsigned semilla = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(semilla));
  std::mt19937 azar(semilla);
  std::uniform_int_distribution<int> espera(0, 30'000);  // microseconds
  const std::vector<Uuid> ids = {Uuid::nuevo(), Uuid::nuevo(), Uuid::nuevo(), Uuid::nuevo()};
  almacen.lista();  // the key exists before the child starts
  std::size_t vistos = 0;
  for (int vuelta = 0; vuelta < 30; ++vuelta) {
    SCOPED_TRACE("round " + std::to_string(vuelta));
    ASSERT_TRUE(pruebas::matarAlRato(std::chrono::microseconds(espera(azar)), [&] {
      for (int n = 0;; ++n) {
        // Flag and id both follow from the number in the name, so an entry mixed from two saves
        // would show. For n = 6 the name is "v6", the flag is true and the id is ids[2].
        Familiar f = contacto("v" + std::to_string(n), std::string(2'000, 'x'), n % 2 == 0,
                              ids[static_cast<std::size_t>(n) % ids.size()]);
        almacen.guardar(f);
        // Every fifth round removes another contact than the one just saved: n = 4 saves ids[0]
        // and removes ids[1]. Kills can therefore land in removals too.
        if (n % 5 == 4) almacen.borrar(ids[static_cast<std::size_t>(n + 1) % ids.size()]);
      }
    }));

    // A half-written file would make this throw. The list carries over between rounds, while n
    // starts again at 0, so entries from earlier rounds obey the same rules.
    const auto guardados = almacen.lista();
    std::set<Uuid> unicos;
    for (const Familiar& f : guardados) {
      unicos.insert(f.id);
      // Drops the leading "v" to recover n, from which the other fields are checked.
      const int n = std::stoi(f.nombre.substr(1));
      EXPECT_EQ(f.id, ids[static_cast<std::size_t>(n) % ids.size()]);
      EXPECT_EQ(f.emergencia, n % 2 == 0);
      EXPECT_EQ(f.apellidos, std::string(2'000, 'x'));
    }
    // A repeated id would make the set smaller than the list.
    EXPECT_EQ(unicos.size(), guardados.size());
    vistos += guardados.size();
  }
  // If every kill came before the first save, the checks above would have looked at nothing.
  EXPECT_GT(vistos, 0u);
}

}  // namespace
