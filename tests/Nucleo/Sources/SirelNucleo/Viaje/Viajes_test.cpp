/*
 * Checks the encrypted trip index and the two folder trees, base and device, that hold each trip's
 * files. The tests compare three things that can drift apart: the index value the caller holds,
 * the index file, and the files themselves. A new trip makes its folder, changes the caller's
 * value and then writes the index; a deletion removes files, changes the value and then writes.
 * Injected failures and a killed process stop these sequences part way to show what each step
 * leaves behind and that a deletion can be run again.
 */
#include "SirelNucleo/Viaje/Viajes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "Plataforma/ficheros/Fallos.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "soporte/Soporte.h"

namespace {

namespace fs = std::filesystem;
using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::ficheros::ConFallos;
using plataforma::ficheros::Decision;
using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::FalloEnLaVez;
using plataforma::ficheros::Inyector;
using plataforma::ficheros::Operacion;
using plataforma::ficheros::Ruta;
using plataforma::json::ErrorJSON;
using plataforma::tiempo::Fecha;
using pruebas::viaje::uuid;

// The id comes from n, so expected ids can be written out without asking the code under test.
ViajeGuardado viaje(int n, double creado, bool terminado = false, bool enLaRaiz = false) {
  return ViajeGuardado{uuid(n), "Viaje " + std::to_string(n), Fecha{creado}, terminado, enLaRaiz};
}

std::vector<Uuid> ids(const std::vector<ViajeGuardado>& lista) {
  std::vector<Uuid> v;
  for (const ViajeGuardado& x : lista) v.push_back(x.id);
  return v;
}

// Every path below `carpeta`, relative to it, links listed and never followed.
std::set<std::string> todoEn(const Ruta& carpeta) {
  std::set<std::string> todo;
  // symlink_status looks at the path itself, so even a dangling link counts as present. A missing
  // folder gives an empty set, where the iterator would throw.
  if (!fs::exists(fs::symlink_status(carpeta))) return todo;
  for (auto i = fs::recursive_directory_iterator(carpeta); i != fs::recursive_directory_iterator(); ++i)
    todo.insert(i->path().lexically_relative(carpeta).string());
  return todo;
}

// A file with its folders made on the way.
void poner(const Ruta& ruta, std::string_view texto) {
  fs::create_directories(ruta.parent_path());
  pruebas::escribir(ruta, texto);
}

// t must stay declared first, since the other members build their paths from it. The key is fixed
// so that a test can make a second one that surely differs.
struct Indice : ::testing::Test {
  pruebas::CarpetaTemporal t;
  CarpetasDeViajes carpetas{t / "nube", t / "aparato", Cifrado::desdeBytes(Bytes(32, 3))};
  Ruta fichero = t / "nube" / "viajes.sirel";

  // Seals `json` as the index, as another writer could have.
  void sellar(std::string_view json) {
    fs::create_directories(fichero.parent_path());
    fichero_cifrado::cerrarYEscribir(fichero, carpetas.cifrado, json);
  }
  // Opens the index without going through lista, so the stored text is checked apart from the code
  // that parses it.
  std::string abierto() {
    const Bytes sellado = pruebas::leer(fichero);
    return plataforma::base::textoDe(carpetas.cifrado.abrir(sellado));
  }
};

TEST_F(Indice, WithoutAnIndexTheRootTripIsMadeOpenAndWritten) {
  for (const std::string nombre : {"Mi viaje  ", ""}) {
    SCOPED_TRACE("name \"" + nombre + "\"");
    // The first pass left an index behind; without removing it the second name would not be used.
    fs::remove_all(t / "nube");
    // The half second must survive the write, or the second reading below would differ.
    const Fecha ahora{800'000'000.5};
    const MisViajes indice = carpetas.lista(nombre, ahora);
    ASSERT_EQ(indice.viajes.size(), 1u);
    const ViajeGuardado& raiz = indice.viajes[0];
    EXPECT_EQ(raiz.nombre, nombre);  // taken as given, never trimmed or defaulted
    EXPECT_EQ(raiz.creado, ahora);
    EXPECT_TRUE(raiz.enLaRaiz);
    EXPECT_FALSE(raiz.terminado);
    EXPECT_EQ(indice.abierto, raiz.id);
    EXPECT_EQ(indice.elAbierto(), raiz);
    EXPECT_EQ(carpetas.carpeta(raiz), carpetas.base);
    // Written: a second reading gives the same trip, not a new root.
    EXPECT_EQ(carpetas.lista("otro", Fecha{0}), indice);
  }
}

TEST_F(Indice, TheIndexIsCodedWithEveryEntryKeyAndReadAsStored) {
  MisViajes indice{{viaje(1, 10.5, true, true)}, std::nullopt};
  carpetas.guardar(indice);
  // The text is compared whole, so key order counts too. With nothing open the "abierto" key is
  // left out instead of being written as null.
  EXPECT_EQ(abierto(),
            R"({"viajes":[{"id":"00000000-0000-4000-8000-000000000001","nombre":"Viaje 1","creado":10.5,)"
            R"("terminado":true,"enLaRaiz":true}]})");
  indice.abierto = uuid(1);
  carpetas.guardar(indice);
  EXPECT_EQ(carpetas.lista("x", Fecha{0}), indice);

  struct Caso {
    const char* prueba;
    const char* json;
    MisViajes esperado;
    // The trip shown, which may differ from the stored id: an open id of 9 that names no trip is
    // kept as 9, while elAbierto gives trip 2.
    std::optional<Uuid> elAbierto;
  };
  const Caso casos[] = {
      {"an empty list stays empty, and nothing is open", R"({"viajes":[]})", {}, std::nullopt},
      {"an open id that names no trip stays; the first trip shows",
       R"({"viajes":[{"id":"00000000-0000-4000-8000-000000000002","nombre":"Viaje 2","creado":5},)"
       R"({"id":"00000000-0000-4000-8000-000000000003","nombre":"Viaje 3","creado":6}],)"
       R"("abierto":"00000000-0000-4000-8000-000000000009"})",
       {{viaje(2, 5), viaje(3, 6)}, uuid(9)},
       uuid(2)},
      {"an entry without the two flags is in progress outside the root; ids read in any case",
       R"({"viajes":[{"id":"00000000-0000-4000-8000-00000000000a","nombre":"Viaje 10","creado":7}],)"
       R"("abierto":"00000000-0000-4000-8000-00000000000A"})",
       {{viaje(10, 7)}, uuid(10)},
       uuid(10)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prueba);
    sellar(c.json);
    const MisViajes leido = carpetas.lista("no se usa", Fecha{0});
    EXPECT_EQ(leido, c.esperado);
    const auto elAbierto = leido.elAbierto();
    EXPECT_EQ(elAbierto ? std::optional<Uuid>(elAbierto->id) : std::nullopt, c.elAbierto);
  }
}

// An index that does not read is an error, never a missing index: nothing is made or written.
TEST_F(Indice, AnIndexThatDoesNotReadIsAnErrorAndStaysAsItWas) {
  const auto sinCambio = [&](const Bytes& antes) { EXPECT_EQ(pruebas::leer(fichero), antes); };
  sellar(R"({"viajes":[{"id":"no-es-un-uuid","nombre":"x","creado":1}]})");
  Bytes antes = pruebas::leer(fichero);
  EXPECT_FALLO(carpetas.lista("x", Fecha{0}), ErrorJSON::valorNoValido);
  sinCambio(antes);
  // The first lacks a trip's id and the second the list itself; a missing list is an error, unlike
  // the empty one accepted above.
  for (const char* json : {R"({"viajes":[{"nombre":"x","creado":1}]})", R"({"abierto":null})"}) {
    sellar(json);
    EXPECT_FALLO(carpetas.lista("x", Fecha{0}), ErrorJSON::faltaClave);
  }
  sellar("{no es json");
  EXPECT_FALLO(carpetas.lista("x", Fecha{0}), ErrorJSON::malFormado);

  const CarpetasDeViajes otraLlave{carpetas.base, carpetas.aparato, Cifrado::desdeBytes(Bytes(32, 4))};
  antes = pruebas::leer(fichero);
  EXPECT_FALLO(otraLlave.lista("x", Fecha{0}), ErrorCifrado::noSeAbre);
  sinCambio(antes);
  // Only an unknown mark is reported as a foreign format. The right mark with too few bytes after
  // it fails to open, the same error as a wrong key.
  pruebas::escribir(fichero, "SIREL0 not a box");
  EXPECT_FALLO(carpetas.lista("x", Fecha{0}), ErrorCifrado::formatoDesconocido);
  pruebas::escribir(fichero, "SIREL1 short");
  EXPECT_FALLO(carpetas.lista("x", Fecha{0}), ErrorCifrado::noSeAbre);

  // Something that is there but cannot be read must not pass for a missing index, or a new root
  // trip would take the place of the stored list.
  fs::remove(fichero);
  fs::create_directory(fichero);
  EXPECT_FALLO(carpetas.lista("x", Fecha{0}), ErrorDeFichero::noSeLee);
  EXPECT_TRUE(fs::is_directory(fichero));
}

TEST_F(Indice, ARootTripThatCannotBeWrittenIsThrownAndNoIndexIsLeft) {
  // Each pass starts with no index, so the failure hits the first write lista makes for the new
  // root trip. ConFallos ends with the pass and does not reach the next one.
  for (const Operacion operacion : {Operacion::escribir, Operacion::renombrar}) {
    FalloEnLaVez fallo(operacion, 1, ENOSPC);
    ConFallos con(fallo);
    EXPECT_FALLO(carpetas.lista("x", Fecha{0}), ErrorDeFichero::noSeEscribe);
    EXPECT_FALSE(fs::exists(fichero));
  }
  pruebas::escribir(t / "ocupado", "a file where the base folder goes");
  const CarpetasDeViajes bloqueadas{t / "ocupado" / "nube", t / "aparato", carpetas.cifrado};
  EXPECT_FALLO(bloqueadas.lista("x", Fecha{0}), ErrorDeFichero::noSeCrea);
}

TEST_F(Indice, EachTripHasItsTwoFolders) {
  const ViajeGuardado raiz = viaje(1, 0, false, true);
  // The hexadecimal letters show that the folder name carries the id in upper case.
  ViajeGuardado otro = viaje(0xABCDEF, 0);
  otro.nombre = "../../etc";  // names never reach a path
  EXPECT_EQ(carpetas.carpeta(raiz), t / "nube");
  EXPECT_EQ(carpetas.carpetaDelAparato(raiz), t / "aparato");
  EXPECT_EQ(carpetas.carpeta(otro), t / "nube" / "viajes" / "00000000-0000-4000-8000-000000ABCDEF");
  EXPECT_EQ(carpetas.carpetaDelAparato(otro), t / "aparato" / "viajes" / "00000000-0000-4000-8000-000000ABCDEF");
  EXPECT_FALSE(fs::exists(t / "nube"));  // resolving touches nothing
}

TEST(ListasDeViajes, InProgressAndPastTripsNewestFirstWithTiesInStoredOrder) {
  // Trips 1 and 4 were both created at 100 and keep their stored order after 7 and 3, so the sort
  // must be stable; the same holds for 2 and 5 among the past ones.
  const MisViajes indice{{viaje(1, 100), viaje(2, 300, true), viaje(3, 200), viaje(4, 100), viaje(5, 300, true),
                          viaje(6, 50, true), viaje(7, 400)},
                         std::nullopt};
  EXPECT_EQ(ids(indice.enCurso()), (std::vector<Uuid>{uuid(7), uuid(3), uuid(1), uuid(4)}));
  EXPECT_EQ(ids(indice.pasados()), (std::vector<Uuid>{uuid(2), uuid(5), uuid(6)}));
  // With no open id the first stored trip is shown, not the newest, which is 7.
  EXPECT_EQ(indice.elAbierto()->id, uuid(1));
  EXPECT_EQ(MisViajes({indice.viajes, uuid(5)}).elAbierto()->id, uuid(5));
  EXPECT_EQ(MisViajes{}.elAbierto(), std::nullopt);
  EXPECT_TRUE(MisViajes{}.enCurso().empty());
}

TEST_F(Indice, ANewTripIsNamedOpenedGivenItsFolderAndWritten) {
  struct Caso {
    const char* prueba;
    const char* nombre;
    const char* guardado;
  };
  const Caso casos[] = {
      {"white space and a line break around the name go", "  Japón \t\n", "Japón"},
      {"a blank name takes the core's text", " \n ", "Viaje nuevo"},
      {"an empty name too", "", "Viaje nuevo"},
  };
  MisViajes indice = carpetas.lista("Raíz", Fecha{1});
  // The same index grows through the cases, so each new trip must go to the end and take over as
  // the open one.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prueba);
    const MisViajes antes = indice;
    const ViajeGuardado nuevo = carpetas.nuevo(c.nombre, indice, Fecha{50});
    EXPECT_EQ(nuevo.nombre, c.guardado);
    EXPECT_EQ(nuevo.creado, Fecha{50});
    EXPECT_FALSE(nuevo.terminado || nuevo.enLaRaiz);
    std::vector<ViajeGuardado> esperados = antes.viajes;
    esperados.push_back(nuevo);
    EXPECT_EQ(indice, (MisViajes{esperados, nuevo.id}));
    EXPECT_TRUE(fs::is_directory(carpetas.carpeta(nuevo)));
    // The device folder is not made here, so a deletion has to accept that a trip may lack it.
    EXPECT_FALSE(fs::exists(carpetas.carpetaDelAparato(nuevo)));
    EXPECT_EQ(carpetas.lista("x", Fecha{0}), indice);
  }
}

TEST_F(Indice, ANewTripThatFailsKeepsOrChangesTheIndexAsItsStepSays) {
  MisViajes indice = carpetas.lista("Raíz", Fecha{1});
  const MisViajes escrito = indice;
  {  // the folder cannot be made: nothing changes
    pruebas::escribir(t / "nube" / "viajes", "a file where the trips' folder goes");
    EXPECT_FALLO(carpetas.nuevo("Roma", indice, Fecha{2}), ErrorDeFichero::noSeCrea);
    EXPECT_EQ(indice, escrito);
    EXPECT_EQ(carpetas.lista("x", Fecha{0}), escrito);
    fs::remove(t / "nube" / "viajes");
  }
  {  // the index cannot be written: the caller's value holds the new trip, open
    // The folder is made and the value changed by now, so only the index file is left behind: it
    // lists the root trip alone while the caller's value has two.
    FalloEnLaVez fallo(Operacion::renombrar, 1, ENOSPC);
    ConFallos con(fallo);
    EXPECT_FALLO(carpetas.nuevo("Roma", indice, Fecha{2}), ErrorDeFichero::noSeEscribe);
  }
  ASSERT_EQ(indice.viajes.size(), 2u);
  EXPECT_EQ(indice.viajes[1].nombre, "Roma");
  EXPECT_EQ(indice.abierto, indice.viajes[1].id);
  EXPECT_EQ(carpetas.lista("x", Fecha{0}), escrito);
}

// A base folder holding the root trip's eight names, two other trips and things of others.
struct ConViajes : Indice {
  ViajeGuardado raiz = viaje(1, 10, false, true);
  ViajeGuardado roma = viaje(2, 20);
  ViajeGuardado oslo = viaje(3, 30);
  MisViajes indice{{raiz, roma, oslo}, roma.id};
  // Lies beside both trees and is the target of the links made in SetUp, so a deletion that
  // followed a link would show here.
  Ruta fuera = t / "fuera";
  std::set<std::string> deFuera;

  void SetUp() override {
    for (const char* n : {"viaje.sirel", "destinos.sirel", "cuaderno.sirel"}) poner(t / "nube" / n, n);
    for (const char* n : {"tiques", "carteles"}) poner(t / "nube" / n / "uno.jpg", n);
    for (const char* n : {"diario", "fotos-sitios", "planos"}) poner(t / "aparato" / n / "x" / "y", n);
    // The root trip's folder is the base itself, shared with files like these, so its deletion
    // cannot simply remove the folder.
    poner(t / "nube" / "notas.sirel", "not the trip's");
    poner(t / "aparato" / "ajustes", "not the trip's");
    for (const ViajeGuardado& v : {roma, oslo}) {
      poner(carpetas.carpeta(v) / "viaje.sirel", "v");
      poner(carpetas.carpeta(v) / "tiques" / "1.jpg", "t");
      poner(carpetas.carpetaDelAparato(v) / "planos" / "1", "p");
    }
    poner(fuera / "foto.jpg", "outside");
    fs::create_directory_symlink(fuera, carpetas.carpeta(roma) / "enlace");
    fs::create_symlink(fuera / "foto.jpg", t / "nube" / "tiques" / "enlace.jpg");
    carpetas.guardar(indice);
    deFuera = todoEn(fuera);
  }
  // Everything as SetUp made it, the index included.
  void reiniciar() {
    fs::remove_all(t.ruta());
    fs::create_directories(t.ruta());
    // Must be restored before SetUp, which writes it to disk; an earlier deletion has changed it.
    indice = MisViajes{{raiz, roma, oslo}, roma.id};
    SetUp();
  }
  std::set<std::string> todo() {
    std::set<std::string> a = todoEn(t / "nube"), b = todoEn(t / "aparato");
    // The prefix keeps the trees apart, since both hold paths such as "viajes/" and an id.
    for (const auto& x : b) a.insert("aparato:" + x);
    return a;
  }
  void fueraIntacto() {
    EXPECT_EQ(todoEn(fuera), deFuera);
    EXPECT_EQ(pruebas::leer(fuera / "foto.jpg"), plataforma::base::bytesDe("outside"));
  }
};

std::set<std::string> sin(std::set<std::string> todo, const std::vector<std::string>& prefijos) {
  // The slash limits a prefix to whole path parts: "tiques" removes "tiques/uno.jpg" but would
  // leave a "tiques-2" alone.
  std::erase_if(todo, [&](const std::string& p) {
    for (const auto& x : prefijos)
      if (p == x || p.starts_with(x + "/")) return true;
    return false;
  });
  return todo;
}

TEST_F(ConViajes, DeletingATripRemovesWhatItOwnsAndNothingElse) {
  const std::string idRoma = roma.id.texto(), idOslo = oslo.id.texto();
  const std::vector<std::string> ochoNombres{"viaje.sirel",    "destinos.sirel",       "cuaderno.sirel",
                                             "tiques",         "carteles",             "aparato:diario",
                                             "aparato:fotos-sitios", "aparato:planos"};
  struct Caso {
    const char* prueba;
    Uuid id;
    std::vector<std::string> quitados;
    std::vector<Uuid> quedan;
    std::optional<Uuid> abierto;
  };
  // In the second case the open trip is deleted and the two left, created at 10 and 30, are both
  // in progress, so oslo opens.
  const Caso casos[] = {
      {"the root trip: exactly its eight names", raiz.id, ochoNombres, {roma.id, oslo.id}, roma.id},
      {"another trip: its two folders, links inside removed and not followed",
       roma.id,
       {"viajes/" + idRoma, "aparato:viajes/" + idRoma},
       {raiz.id, oslo.id},
       oslo.id},  // the open trip went: the newest in progress opens
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prueba);
    reiniciar();
    const std::set<std::string> antes = todo();
    carpetas.borrar(c.id, indice);
    // Equality of the whole sets catches a file removed by mistake as well as one left over.
    EXPECT_EQ(todo(), sin(antes, c.quitados));
    EXPECT_EQ(ids(indice.viajes), c.quedan);
    EXPECT_EQ(indice.abierto, c.abierto);
    EXPECT_EQ(carpetas.lista("x", Fecha{0}), indice);
    fueraIntacto();
  }
  {
    SCOPED_TRACE("what is missing is skipped");
    reiniciar();
    for (const char* n : {"destinos.sirel", "carteles"}) fs::remove_all(t / "nube" / n);
    fs::remove_all(t / "aparato");
    fs::remove_all(carpetas.carpetaDelAparato(oslo));
    carpetas.borrar(raiz.id, indice);
    carpetas.borrar(oslo.id, indice);
    // Deleting oslo takes its own folder but not the "viajes" folder around it. Roma is untouched
    // and stays open, as neither deleted trip was the open one.
    EXPECT_EQ(todo(), (std::set<std::string>{"notas.sirel", "viajes", "viajes.sirel", "viajes/" + idRoma,
                                             "viajes/" + idRoma + "/enlace", "viajes/" + idRoma + "/tiques",
                                             "viajes/" + idRoma + "/tiques/1.jpg",
                                             "viajes/" + idRoma + "/viaje.sirel"}));
    EXPECT_EQ(ids(indice.viajes), std::vector<Uuid>{roma.id});
    EXPECT_EQ(indice.abierto, roma.id);
  }
}

TEST_F(ConViajes, DeletingMovesTheOpenTripOnlyWhenItWasTheOneDeleted) {
  struct Caso {
    const char* prueba;
    MisViajes indice;
    Uuid borrado;
    std::optional<Uuid> abierto;
  };
  const ViajeGuardado viejo = viaje(4, 5), nuevo = viaje(5, 50), fin1 = viaje(6, 60, true), fin2 = viaje(7, 70, true);
  // Trips in progress come before finished ones. Of viejo at 5, nuevo at 50 and oslo at 30, nuevo
  // opens; when only finished trips are left, fin1 opens for being stored first, although fin2 is
  // newer.
  const Caso casos[] = {
      {"the newest in progress opens", {{viejo, roma, nuevo, oslo}, roma.id}, roma.id, nuevo.id},
      {"every other finished: the first left in stored order", {{fin1, roma, fin2}, roma.id}, roma.id, fin1.id},
      {"the last trip: nothing open", {{roma}, roma.id}, roma.id, std::nullopt},
      {"another trip open stays open", {{roma, oslo}, oslo.id}, roma.id, oslo.id},
      {"an open id naming no trip stays", {{roma, oslo}, uuid(99)}, roma.id, uuid(99)},
      {"nothing open stays so", {{roma, oslo}, std::nullopt}, roma.id, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prueba);
    // borrar works from the value it is given: the file on disk lists other trips, and several of
    // these have no folders at all.
    MisViajes i = c.indice;
    carpetas.borrar(c.borrado, i);
    EXPECT_EQ(i.abierto, c.abierto);
    EXPECT_EQ(i.viajes.size(), c.indice.viajes.size() - 1);
  }
}

TEST_F(ConViajes, DeletingAnIdNotInTheIndexRemovesAndWritesNothing) {
  const std::set<std::string> antes = todo();
  const MisViajes copia = indice;
  FalloEnLaVez cuenta(Operacion::abrir, 1000000);
  ConFallos con(cuenta);
  carpetas.borrar(uuid(77), indice);
  EXPECT_EQ(indice, copia);
  EXPECT_EQ(todo(), antes);
  EXPECT_EQ(cuenta.vistas(Operacion::quitar), 0);
  EXPECT_EQ(cuenta.vistas(Operacion::renombrar), 0);
  EXPECT_EQ(cuenta.vistas(Operacion::abrir), 0);
}

// The n-th removal failing stops the deletion there: the index (the caller's and the file) is
// as before, what went stays gone, and deleting again finishes it.
TEST_F(ConViajes, AFailingRemovalStopsTheDeletionWithTheIndexUnchanged) {
  for (const ViajeGuardado& v : {raiz, roma}) {
    // Has no upper bound because the number of removals depends on the files: the loop ends with
    // the first deletion that finishes before reaching removal vez, once every earlier one has
    // been made to fail.
    for (int vez = 1;; ++vez) {
      SCOPED_TRACE((v.enLaRaiz ? "root, removal " : "trip, removal ") + std::to_string(vez));
      reiniciar();
      const std::set<std::string> antes = todo();
      const Bytes indiceEnDisco = pruebas::leer(fichero);
      const MisViajes copia = indice;
      FalloEnLaVez fallo(Operacion::quitar, vez, EIO);
      bool fallado = false;
      {
        ConFallos con(fallo);
        try {
          carpetas.borrar(v.id, indice);
        } catch (const plataforma::ficheros::FalloDeFichero& e) {
          EXPECT_EQ(e.caso(), ErrorDeFichero::noSeBorra);
          fallado = true;
        }
      }
      if (!fallado) break;
      // The trip stays listed until its files are gone, which is what lets it be deleted again.
      // Were the index changed first, a failure would leave files that no trip names.
      EXPECT_EQ(indice, copia);
      EXPECT_EQ(pruebas::leer(fichero), indiceEnDisco);
      const std::set<std::string> quedan = todo();
      EXPECT_TRUE(std::ranges::includes(antes, quedan));
      // Each removal takes one path, so when the third fails exactly two are missing.
      EXPECT_EQ(antes.size() - quedan.size(), static_cast<std::size_t>(vez - 1));
      fueraIntacto();
      carpetas.borrar(v.id, indice);
      EXPECT_EQ(ids(indice.viajes).size(), 2u);
      EXPECT_EQ(carpetas.lista("x", Fecha{0}), indice);
    }
  }
}

TEST_F(ConViajes, AFailingIndexWriteLeavesTheCallersIndexChanged) {
  const Bytes indiceEnDisco = pruebas::leer(fichero);
  {
    FalloEnLaVez fallo(Operacion::renombrar, 1, ENOSPC);
    ConFallos con(fallo);
    // The rename belongs to the index write, which comes after the removals. The caller's value
    // has dropped the trip and opened oslo, while the file still lists a trip whose folder is
    // gone.
    EXPECT_FALLO(carpetas.borrar(roma.id, indice), ErrorDeFichero::noSeEscribe);
  }
  EXPECT_EQ(ids(indice.viajes), (std::vector<Uuid>{raiz.id, oslo.id}));
  EXPECT_EQ(indice.abierto, oslo.id);
  EXPECT_EQ(pruebas::leer(fichero), indiceEnDisco);
  EXPECT_FALSE(fs::exists(carpetas.carpeta(roma)));
}

// Killed (SIGKILL) at a random moment of its removals, a deletion leaves the index listing the
// trip and nothing but the trip's own things removed; deleting again finishes it.
TEST_F(ConViajes, ADeletionKilledPartWayIsFinishedByTheNextOne) {
  struct Matar final : Inyector {
    // Kills the process just before removal vez takes place, so exactly vez - 1 have been done.
    // SIGKILL cannot be caught, so no destructor or handler gets to tidy up.
    int vez, vistas = 0;
    explicit Matar(int v) : vez(v) {}
    Decision antes(Operacion operacion, const Ruta&) override {
      if (operacion == Operacion::quitar && ++vistas == vez) ::raise(SIGKILL);
      return {};
    }
  };
  // The deleted trip owns at least this many files, so whatever removal is drawn from 1 to 300 is
  // sure to be reached.
  constexpr int kFicheros = 300;
  std::mt19937 azar(20261227);
  for (const bool esRaiz : {false, true, false, true}) {
    const int vez = std::uniform_int_distribution<int>(1, kFicheros)(azar);
    SCOPED_TRACE((esRaiz ? "root trip killed at removal " : "trip killed at removal ") + std::to_string(vez));
    reiniciar();
    const ViajeGuardado& v = esRaiz ? raiz : roma;
    for (int i = 0; i < kFicheros; ++i)
      poner(carpetas.carpetaDelAparato(v) / "fotos-sitios" / std::to_string(i % 7) / std::to_string(i),
                        "f");
    const std::set<std::string> antes = todo();
    // The child deletes in the same folders but changes only its own copy of indice, so the
    // parent's still holds the list from before the deletion.
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
      rlimit sinCore{};
      ::setrlimit(RLIMIT_CORE, &sinCore);
      Matar matar(vez);
      ConFallos con(matar);
      // The child must not return into the test runner or destroy the temporary folder the parent
      // still needs, hence the catch and _exit. Ending this way also fails the signal check below,
      // so a deletion that was not killed is noticed.
      try {
        carpetas.borrar(v.id, indice);
      } catch (...) {
      }
      ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);

    const std::set<std::string> quedan = todo();
    EXPECT_TRUE(std::ranges::includes(antes, quedan));
    EXPECT_EQ(antes.size() - quedan.size(), static_cast<std::size_t>(vez - 1));
    // Read from disk as a new process would do, and this value, not the one in memory, is used to
    // finish the deletion.
    MisViajes leido = carpetas.lista("x", Fecha{0});
    EXPECT_EQ(leido, indice);
    fueraIntacto();

    carpetas.borrar(v.id, leido);
    const std::vector<std::string> suyos =
        esRaiz ? std::vector<std::string>{"viaje.sirel", "destinos.sirel", "cuaderno.sirel", "tiques", "carteles",
                                          "aparato:diario", "aparato:fotos-sitios", "aparato:planos"}
               : std::vector<std::string>{"viajes/" + v.id.texto(), "aparato:viajes/" + v.id.texto()};
    EXPECT_EQ(todo(), sin(antes, suyos));
    EXPECT_EQ(leido.viajes.size(), 2u);
    EXPECT_EQ(carpetas.lista("x", Fecha{0}), leido);
    fueraIntacto();
  }
}

}  // namespace
