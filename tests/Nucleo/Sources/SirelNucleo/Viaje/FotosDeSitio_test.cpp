/*
 * Tests the store that keeps photos of places as encrypted files in one folder. Saving creates a
 * fresh id and a file named after it, reading opens that file with a key held in the key store,
 * and cleaning deletes the photo files that none of the given places refers to. Injected failures
 * of listing, removing and renaming show what remains on disk when a step goes wrong. The tests
 * look at the real folder as well as at the store's answers.
 */
#include "SirelNucleo/Viaje/FotosDeSitio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "Plataforma/ficheros/Fallos.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "soporte/Soporte.h"

namespace {

namespace fs = std::filesystem;
using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::bytesDe;
using plataforma::base::Uuid;
using plataforma::ficheros::ConFallos;
using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::FalloEnLaVez;
using plataforma::ficheros::Operacion;
using pruebas::viaje::uuid;

// Keeps "no list" and "an empty list" apart, as cleaning is tried with both.
Sitio conFotos(std::optional<std::vector<Uuid>> fotos) {
  Sitio s;
  s.id = Uuid::nuevo();
  s.nombre = "Sitio";
  s.fotos = std::move(fotos);
  return s;
}

class AlmacenDeFotosDeSitioTest : public ::testing::Test {
 protected:
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  // The store is built from the folder and the key store, so it must be declared after them; it is
  // then also destroyed first.
  AlmacenDeFotosDeSitio almacen{t.ruta(), llaves};

  fs::path carpeta() const { return t / "fotos-sitios"; }
  // Throws if the folder does not exist, so tests call it once something has created the folder.
  // The set also sorts the names by byte.
  std::set<std::string> nombres() const {
    std::set<std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta())) r.insert(e.path().filename().string());
    return r;
  }
};

// Equal contents are not merged: two saves give two ids and two files. An id without a file reads
// as nullopt, not as an error, and the key that the first save needed has 32 bytes.
TEST_F(AlmacenDeFotosDeSitioTest, EachSaveIsANewIdAndFileAndOpensWhole) {
  EXPECT_EQ(almacen.carpeta(), carpeta());
  const Uuid a = almacen.guardar(bytesDe("misma"));
  const Uuid b = almacen.guardar(bytesDe("misma"));
  EXPECT_NE(a, b);
  EXPECT_EQ(nombres(), (std::set<std::string>{a.texto() + ".foto", b.texto() + ".foto"}));
  EXPECT_EQ(almacen.datos(a), bytesDe("misma"));
  EXPECT_EQ(almacen.datos(uuid(4)), std::nullopt);
  EXPECT_EQ(llaves.leer("fotosSitio")->size(), 32u);
}

// A file is a candidate if its name ends in exactly ".foto", and it stays only if the whole name
// matches a referenced id, case included. So "x.FOTO" and "foto" are left alone, while "otra.foto"
// goes. A reference to a photo that is not there, such as 9, does no harm.
TEST_F(AlmacenDeFotosDeSitioTest, CleaningRows) {
  struct Fila {
    const char* que;
    std::vector<int> guardadas;                         // ids of ".foto" files present
    std::vector<std::string> otros;                     // other files present
    std::vector<std::optional<std::vector<int>>> sitios;  // the places given, by their photo ids
    std::set<std::string> quedan;
  };
  const auto foto = [](int n) { return uuid(n).texto() + ".foto"; };
  // 0xab is used because its text contains letters, without which lowering the case would change
  // nothing.
  std::string minusculas = uuid(0xab).texto();
  std::transform(minusculas.begin(), minusculas.end(), minusculas.begin(), ::tolower);
  const std::vector<Fila> filas = {
      {"no places: every photo goes, other files stay", {1, 2}, {"nota.txt", "x.FOTO", ".oculto.foto.tmp"}, {},
       {"nota.txt", "x.FOTO", ".oculto.foto.tmp"}},
      {"referenced photos stay", {1, 2, 3}, {}, {std::vector<int>{1}, std::nullopt, std::vector<int>{3, 9}},
       {foto(1), foto(3)}},
      {"an empty list protects nothing", {1}, {}, {std::vector<int>{}}, {}},
      {"a lower-case name of a referenced id goes", {}, {minusculas + ".foto"}, {std::vector<int>{0xab}}, {}},
      {"a name that is not an id but ends in .foto goes", {}, {"otra.foto", "foto"}, {}, {"foto"}},
  };
  for (const Fila& f : filas) {
    SCOPED_TRACE(f.que);
    // The rows share one store, so the folder is emptied before each to keep files from an earlier
    // row out of the result.
    fs::remove_all(carpeta());
    fs::create_directories(carpeta());
    for (int n : f.guardadas) pruebas::escribir(carpeta() / foto(n), "x");
    for (const auto& n : f.otros) pruebas::escribir(carpeta() / n, "x");
    std::vector<Sitio> sitios;
    for (const auto& ids : f.sitios) {
      std::optional<std::vector<Uuid>> fotos;
      if (ids) {
        fotos.emplace();
        for (int n : *ids) fotos->push_back(uuid(n));
      }
      sitios.push_back(conFotos(fotos));
    }
    almacen.limpiar(sitios);
    EXPECT_EQ(nombres(), f.quedan);
  }
  EXPECT_EQ(llaves.cuantas(), 0u);  // cleaning needs no key
}

// Failing to list deletes nothing and raises nothing, whereas failing to remove is reported and
// ends the run at that file.
TEST_F(AlmacenDeFotosDeSitioTest, AnUnlistableFolderIsLeftAloneAndAFailingRemovalStopsTheCleaning) {
  almacen.limpiar({});  // no folder: nothing, no error
  EXPECT_FALSE(fs::exists(carpeta()));

  for (int n = 1; n <= 4; ++n) almacen.guardar(bytesDe("f" + std::to_string(n)));
  {
    FalloEnLaVez fallo(Operacion::listar, 1, EACCES);
    ConFallos con(fallo);
    almacen.limpiar({});
  }
  EXPECT_EQ(nombres().size(), 4u);

  const std::set<std::string> antes = nombres();
  {
    // The second removal fails, so of four photos one is gone and three remain.
    FalloEnLaVez fallo(Operacion::quitar, 2, EBUSY);
    ConFallos con(fallo);
    EXPECT_FALLO(almacen.limpiar({}), ErrorDeFichero::noSeBorra);
  }
  // Listing order is byte order: the first went, the second failed, the rest were not examined.
  std::set<std::string> esperado(std::next(antes.begin()), antes.end());
  EXPECT_EQ(nombres(), esperado);

  pruebas::escribir(carpeta() / "encima.foto", "");
  fs::remove_all(carpeta());
  // A plain file where the folder should be cannot be listed, so cleaning leaves it as it is.
  pruebas::escribir(carpeta(), "un fichero en lugar de la carpeta");
  almacen.limpiar({});
  EXPECT_TRUE(fs::is_regular_file(carpeta()));
}

TEST_F(AlmacenDeFotosDeSitioTest, AFailedSaveGivesNoIdAndAPhotoThatDoesNotOpenIsAnError) {
  {
    // Renaming is the step that puts the file in place. When it fails, the error reaches the
    // caller and no partial file is left in the folder.
    FalloEnLaVez fallo(Operacion::renombrar, 1);
    ConFallos con(fallo);
    EXPECT_FALLO(almacen.guardar(bytesDe("x")), ErrorDeFichero::noSeEscribe);
  }
  EXPECT_TRUE(fs::is_directory(carpeta()));  // made first, it stays
  EXPECT_TRUE(nombres().empty());
  const Uuid id = almacen.guardar(bytesDe("y"));
  // Losing the key is not the same as losing the photo: the file is still there, so the result is
  // an error instead of nullopt.
  llaves.borrar("fotosSitio");
  EXPECT_FALLO(almacen.datos(id), ErrorCifrado::noSeAbre);  // a new key opens nothing old
}

}  // namespace
