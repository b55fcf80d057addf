/*
 * Exercises the on-disk store of mountain routes through its public calls, against a real
 * temporary folder and a key store held in memory. A saved route travels as JSON, sealed with the
 * key kept under "montana", into a file named after the route's id; a listing opens those files
 * again and sorts what decodes. The fixture gives each test its own folder, keys and store, so
 * nothing carries over between tests. The later tests damage files, break the key store or kill a
 * saving process, to pin down what is skipped, what is thrown and what survives on disk.
 */
#include "SirelNucleo/Montana/AlmacenDeRecorridos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <iterator>
#include <filesystem>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "soporte/Matar.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::json::ErrorJSON;
using plataforma::tiempo::Fecha;

// Draws a new id on each call, so two routes with the same name still get separate files. Fixes
// are one second, 0.001 degrees of latitude and 20 m of height apart; with `fijos` at 0 the route
// has no points at all.
Recorrido ruta(std::string nombre, double inicio, int fijos = 3) {
  Recorrido r(Uuid::nuevo(), std::move(nombre), Fecha{inicio});
  for (int i = 0; i < fijos; ++i)
    r.meter(PuntoDeRuta{42.0 + i * 0.001, 1.0, 1000.0 + i * 20, Fecha{inicio + i}, 3, 0.5});
  return r;
}

// Reduces routes to their names, in order, so that a failed comparison prints something readable.
std::vector<std::string> nombres(const std::vector<Recorrido>& rs) {
  std::vector<std::string> n;
  for (const Recorrido& r : rs) n.push_back(r.nombre);
  return n;
}

// Member order matters: `almacen` is built from the folder and the key store, so both must be
// declared before it and outlive it.
struct AlmacenDeRecorridosTest : ::testing::Test {
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  AlmacenDeRecorridos almacen{t.ruta(), llaves};

  // Rebuilds the path the store is expected to use, without checking that the file exists.
  std::filesystem::path fichero(const Uuid& id) const { return t / "montana" / (id.texto() + ".sirel"); }
};

TEST_F(AlmacenDeRecorridosTest, WithoutItsFolderListsNothingAndMakesNoKey) {
  EXPECT_EQ(almacen.carpeta(), t / "montana");
  EXPECT_TRUE(almacen.lista().empty());
  // Neither the constructor nor a listing of a missing folder may have side effects: no key is
  // made and the folder is still absent afterwards.
  EXPECT_EQ(llaves.cuantas(), 0u);
  EXPECT_FALSE(std::filesystem::exists(t / "montana"));

  std::filesystem::create_directory(t / "montana");  // an empty folder: the first listing makes the key
  EXPECT_TRUE(almacen.lista().empty());
  ASSERT_TRUE(llaves.leer("montana"));
  EXPECT_EQ(llaves.leer("montana")->size(), 32u);
}

TEST_F(AlmacenDeRecorridosTest, SavedRoutesListLatestStartFirstAndReadBackEqual) {
  // Saved as 9, 11, 10, which is neither ascending nor descending, so the expected order can't
  // come from the order of saving.
  const Recorrido nueve = ruta("09:00", 9 * 3600), once = ruta("11:00", 11 * 3600), diez = ruta("10:00", 10 * 3600);
  for (const Recorrido* r : {&nueve, &once, &diez}) almacen.guardar(*r);
  const auto lista = almacen.lista();
  ASSERT_EQ(lista.size(), 3u);
  EXPECT_EQ(lista[0], once);  // anchors and totals included
  EXPECT_EQ(lista[1], diez);
  EXPECT_EQ(lista[2], nueve);
  // Three saves share one key; a key made per route would give 3 here.
  EXPECT_EQ(llaves.cuantas(), 1u);

  // The file holds the sealed JSON, under the id in upper case.
  const auto sellado = pruebas::leer(fichero(once.id));
  // The six-byte mark stays readable in front of the sealed content.
  EXPECT_EQ(std::string(sellado.begin(), sellado.begin() + 6), "SIREL1");
  // The store's own cipher opens the file, and the decoded route equals the saved one, so the
  // sealed content is the plain JSON with nothing around it.
  const auto claro = almacen.cifrado().abrir(sellado);
  EXPECT_EQ(plataforma::json::decodificar<Recorrido>(std::string(claro.begin(), claro.end())), once);
}

TEST_F(AlmacenDeRecorridosTest, EqualStartsListInFileNameOrder) {
  std::vector<Recorrido> rs;
  // All six start at 500, so the start time can't order them and only the tie-break is left.
  for (int i = 0; i < 6; ++i) rs.push_back(ruta("r" + std::to_string(i), 500));
  for (const Recorrido& r : rs) almacen.guardar(r);
  // The files share one suffix, so sorting by id text is the same as sorting by file name. Six
  // random ids are already in order only once in 720 runs, which makes a missing tie-break show up
  // nearly every time.
  std::sort(rs.begin(), rs.end(), [](const Recorrido& a, const Recorrido& b) { return a.id.texto() < b.id.texto(); });
  EXPECT_EQ(nombres(almacen.lista()), nombres(rs));
}

TEST_F(AlmacenDeRecorridosTest, SavingAgainReplacesTheFileWhole) {
  Recorrido r = ruta("antes", 100);
  almacen.guardar(r);
  r.nombre = "después";
  // A fix without altitude or battery, and then an end time, check that absent and newly set
  // optional values both reach the second version.
  r.meter(PuntoDeRuta{43, 1, std::nullopt, Fecha{200}, 3, std::nullopt});
  r.fin = Fecha{300};
  almacen.guardar(r);
  // Counts every entry in the folder, so a temporary file left behind by the replacement would
  // fail here too.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t / "montana"), {}), 1);
  const auto lista = almacen.lista();
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0], r);
}

TEST_F(AlmacenDeRecorridosTest, WhatIsNotARouteIsLeftOutAndTheRestListed) {
  const Recorrido bueno = ruta("bueno", 10);
  almacen.guardar(bueno);
  // Taken after the first save, so the key already exists and files sealed with `c` can be opened
  // by the store.
  const Cifrado c = almacen.cifrado();
  // A valid cipher with a key the store has never seen: its files are well formed but can't be
  // opened.
  const Cifrado otra = Cifrado::desdeBytes(Cifrado::llaveNueva());
  const auto carpeta = t / "montana";
  const std::string id = Uuid::nuevo().texto();
  // Each case puts one foreign file beside the good route. The first two hold a properly sealed
  // route under a wrong name, so the name alone must exclude them; the others have a proper name
  // and fail on their content.
  struct Caso {
    const char* que;
    std::string nombre;
    plataforma::base::Bytes contenido;
  } casos[] = {
      {"another suffix", id + ".json", c.cerrar(plataforma::base::bytesDe(plataforma::json::codificar(bueno)))},
      {"not a UUID before the suffix", "ruta.sirel", c.cerrar(plataforma::base::bytesDe(plataforma::json::codificar(bueno)))},
      {"sealed with another key", Uuid::nuevo().texto() + ".sirel", otra.cerrar(plataforma::base::bytesDe("{}"))},
      {"not sealed", Uuid::nuevo().texto() + ".sirel", plataforma::base::bytesDe("{\"id\":1}")},
      {"sealed, but not a route", Uuid::nuevo().texto() + ".sirel", c.cerrar(plataforma::base::bytesDe("{\"nombre\":\"x\"}"))},
      {"sealed, but not JSON", Uuid::nuevo().texto() + ".sirel", c.cerrar(plataforma::base::bytesDe("\xff"))},
      {"empty", Uuid::nuevo().texto() + ".sirel", {}},
  };
  for (const Caso& caso : casos) pruebas::escribir(carpeta / caso.nombre, caso.contenido);
  // Its name is that of a route file, so only the check of the entry's type, or the failed read,
  // can keep it out.
  std::filesystem::create_directory(carpeta / (Uuid::nuevo().texto() + ".sirel"));  // a folder
  // A lower-case name is opened under the upper-case one, which this file system tells apart.
  std::string minusculas = Uuid::nuevo().texto();
  // The cast to unsigned char is needed because `tolower` is undefined for negative values other
  // than EOF.
  std::transform(minusculas.begin(), minusculas.end(), minusculas.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  pruebas::escribir(carpeta / (minusculas + ".sirel"), c.cerrar(plataforma::base::bytesDe(plataforma::json::codificar(ruta("minúsculas", 20)))));

  const auto lista = almacen.lista();
  // Nine intruders lie in the folder by now: seven files from the table, the directory and the
  // lower-case name. None may appear, and none may make the listing throw.
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0], bueno);
}

TEST_F(AlmacenDeRecorridosTest, ARouteIsListedWithTheIdItsFileHolds) {
  const Recorrido r = ruta("movido", 10);
  almacen.guardar(r);
  const Uuid otro = Uuid::nuevo();
  // The name now says `otro` while the sealed JSON still says `r.id`; the listing must take the id
  // from the content.
  std::filesystem::rename(fichero(r.id), fichero(otro));
  const auto lista = almacen.lista();
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0].id, r.id);
}

TEST_F(AlmacenDeRecorridosTest, DeletingRemovesOneFileAndKeepsFolderAndKey) {
  const Recorrido a = ruta("a", 1), b = ruta("b", 2);
  almacen.guardar(a);
  almacen.guardar(b);
  // Read before any deletion, to compare at the end: a new key made after the folder empties would
  // differ from this one.
  const auto llave = llaves.leer("montana");
  almacen.borrar(a.id);
  EXPECT_EQ(nombres(almacen.lista()), std::vector<std::string>{"b"});
  almacen.borrar(Uuid::nuevo());  // nothing there: no error, nothing changes
  almacen.borrar(a.id);
  almacen.borrar(b.id);
  EXPECT_TRUE(almacen.lista().empty());
  EXPECT_TRUE(std::filesystem::is_directory(t / "montana"));
  EXPECT_EQ(llaves.leer("montana"), llave);
}

TEST_F(AlmacenDeRecorridosTest, ARouteThatDoesNotEncodeWritesNothing) {
  Recorrido r = ruta("nan", 1);
  almacen.guardar(r);
  // The bytes of the good version, kept to prove that the failed save didn't touch them.
  const auto antes = pruebas::leer(fichero(r.id));
  // The route accepts the NaN altitude and the JSON encoder is what refuses it. Encoding therefore
  // has to finish before the file is opened for writing, or the earlier version would be lost.
  r.meter(PuntoDeRuta{42, 1, std::numeric_limits<double>::quiet_NaN(), Fecha{9}, 3, std::nullopt});
  EXPECT_FALLO(almacen.guardar(r), ErrorJSON::noFinito);
  EXPECT_EQ(pruebas::leer(fichero(r.id)), antes);
}

TEST_F(AlmacenDeRecorridosTest, KeyStoreFailuresAndABadKeyReachTheCaller) {
  almacen.guardar(ruta("a", 1));
  // Replaces the 32-byte key with one of 16 bytes behind the store's back. The same store object
  // notices, so it asks for the key on each call. A key of the wrong size is an error for the
  // caller, unlike a file sealed with another good key, which is just skipped.
  llaves.guardar(plataforma::base::Bytes(16, 7), "montana");
  EXPECT_FALLO(almacen.lista(), ErrorCifrado::formatoDesconocido);
  EXPECT_FALLO(almacen.guardar(ruta("b", 2)), ErrorCifrado::formatoDesconocido);
  // From here on the key store throws when used, and the exception must pass through both calls
  // unchanged, not turn into an empty list.
  llaves.averiar([](const std::string&, const std::string&) { throw std::runtime_error("llavero caído"); });
  EXPECT_THROW(almacen.lista(), std::runtime_error);
  EXPECT_THROW(almacen.guardar(ruta("c", 3)), std::runtime_error);
}

// A saver of a growing route killed at any moment: the file opens as one version it wrote.
TEST_F(AlmacenDeRecorridosTest, AKilledSaverLeavesAnOldOrTheNewVersion) {
  // A new seed each run varies the moments of the kill; the trace prints it so that the same
  // delays can be tried again.
  const unsigned semilla = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(semilla));
  std::mt19937 azar(semilla);
  std::uniform_int_distribution<int> espera(0, 30'000);  // microseconds
  Recorrido base = ruta("creciente", 0, 0);
  almacen.guardar(base);  // the key and the folder exist before the child starts
  // Longest route seen after any kill, used at the end to prove that the test exercised something.
  std::size_t masLarga = 0;
  for (int vuelta = 0; vuelta < 20; ++vuelta) {
    SCOPED_TRACE("round " + std::to_string(vuelta));
    // The lambda runs in the child process and never returns, so the kill is its only end. Its
    // changes to `r` stay there, and the parent sees only what reached the disk.
    ASSERT_TRUE(pruebas::matarAlRato(std::chrono::microseconds(espera(azar)), [&] {
      // Each round starts again from the empty route, so a child killed before its first save
      // leaves the previous round's file in place.
      Recorrido r = base;
      for (int n = 0;; ++n) {
        r.meter(PuntoDeRuta{42.0 + n * 1e-4, 1.0, 1000.0 + n, Fecha{static_cast<double>(n)}, 3, 0.5});
        // The name carries the number of fixes, so a file mixing two versions would contradict
        // itself: with 5 points it must read "creciente 5".
        r.nombre = "creciente " + std::to_string(r.puntos().size());
        almacen.guardar(r);
      }
    }));

    const auto lista = almacen.lista();
    // Stops the test here because `lista[0]` is read next. Exactly one entry also means that a
    // half-written leftover is not listed as a route.
    ASSERT_EQ(lista.size(), 1u) << "the route's file did not open";
    const Recorrido& leido = lista[0];
    EXPECT_EQ(leido.id, base.id);
    // The plain name and an empty list of points must go together, since only the version saved
    // before the first round has either.
    EXPECT_EQ(leido.nombre == "creciente", leido.puntos().empty());
    if (!leido.puntos().empty()) {
      EXPECT_EQ(leido.nombre, "creciente " + std::to_string(leido.puntos().size()));
    }
    // Replaying the same fixes gives the same totals: the version is whole, not mixed.
    Recorrido otra = base;
    for (const PuntoDeRuta& p : leido.puntos()) otra.meter(p);
    otra.nombre = leido.nombre;
    EXPECT_EQ(otra, leido);
    masLarga = std::max(masLarga, leido.puntos().size());
  }
  // If every child died before saving a fix, the checks above would have looked at the empty route
  // alone and proved little.
  EXPECT_GT(masLarga, 0u);
}

}  // namespace
