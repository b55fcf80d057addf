/*
 * Moves a device's sealed notes, audio and listed files between real temporary folders and checks
 * what arrives. The fixture fills the source under the device's own key; a test may first put
 * notes at the destination under another key, then runs the move and compares bytes, folder
 * snapshots and both key stores. The key that opens the destination's notes decides the path
 * taken: the same key means a byte-for-byte copy, the shared one means opening and sealing again,
 * and an unknown one stops the move. The last test stands apart and covers reading a file while a
 * writer holds its lock.
 */
#include "SirelNucleo/Datos/Mudanza.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <thread>

#include "Plataforma/ficheros/Coordinacion.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;
namespace fs = std::filesystem;

// Three different keys of 32 bytes. A file sealed with one does not open with another, so opening
// a result also shows which key sealed it.
const Bytes kPropia(32, 0x11);
const Bytes kCompartida(32, 0x22);
const Bytes kAjena(32, 0x33);

// Pads n to twelve digits, so id(7) ends in 000000000007 and the text is always 36 characters plus
// the terminator. n must not be negative: the sign would take a digit's place, the text would stop
// being a UUID and the dereference would have no value.
Uuid id(int n) {
  char t[37];
  std::snprintf(t, sizeof t, "00000000-0000-4000-8000-%012d", n);
  return *Uuid::desdeTexto(t);
}

// Text and title both derive from n, so comparing whole notes also shows whether their contents
// got mixed up.
Nota nota(int n, double fecha) {
  Nota x;
  x.id = id(n);
  x.fecha = Fecha{fecha};
  x.texto = "nota " + std::to_string(n);
  x.titulo = "Nota " + std::to_string(n);
  return x;
}

// Keeps the order of the notes, so comparing the result with a list checks the sorting as well as
// the membership.
std::vector<Uuid> idsDe(const std::vector<Nota>& notas) {
  std::vector<Uuid> ids;
  for (const Nota& n : notas) ids.push_back(n.id);
  return ids;
}

// Every file under a folder, by relative path, with its bytes.
std::map<std::string, Bytes> foto(const fs::path& carpeta) {
  std::map<std::string, Bytes> todo;
  // A folder that does not exist gives an empty snapshot instead of an exception.
  if (!fs::exists(carpeta)) return todo;
  for (const auto& e : fs::recursive_directory_iterator(carpeta)) {
    const std::string nombre = fs::relative(e.path(), carpeta).string();
    // is_regular_file follows links, hence the second check: a link is recorded as '/', like a
    // folder, and its target is not read. Empty folders therefore show up in a comparison too.
    todo[nombre] = e.is_regular_file() && !e.is_symlink() ? pruebas::leer(e.path()) : Bytes{'/'};
  }
  return todo;
}

Bytes abrir(const Bytes& llave, const fs::path& f) { return Cifrado::desdeBytes(llave).abrir(pruebas::leer(f)); }

// The device's data: a notes store, an audio folder and two more sealed files, all sealed with
// the device's own key.
class MudanzaTest : public ::testing::Test {
 protected:
  // The order of the members matters: each path is built from one above it, and both key stores
  // must exist before mudanza is given them. Being first, the temporary folder is also destroyed
  // last, after the store that writes in it.
  pruebas::CarpetaTemporal t;
  fs::path origen = t / "origen";
  fs::path audios = origen / "Audios";
  fs::path destino = t / "destino";
  AlmacenDeLlavesEnMemoria llaves;
  AlmacenDeLlavesEnMemoria compartida;
  std::unique_ptr<Historial> actual;
  Mudanza mudanza{llaves, compartida};
  // The middle name is not created by SetUp, so a full move also covers a listed file that is
  // missing.
  const std::vector<std::string> listados{"archivos/lista.sirel", "archivos/falta.archivo", "plantillas.sirel"};

  void SetUp() override {
    llaves.guardar(kPropia, "historial");
    actual = std::make_unique<Historial>(origen / "historial.sirel", Cifrado::desdeBytes(kPropia));
    actual->guardar(nota(1, 100));
    actual->guardar(nota(2, 200));
    // Note 9 was never saved; deleting it still leaves its id in borradas, which gives the move a
    // deletion to carry over.
    actual->borrar(id(9));
    sellar(audios / "uno.audio", "audio uno");
    sellar(audios / "dos.audio", "audio dos");
    sellar(origen / "archivos" / "lista.sirel", "índice");
    sellar(origen / "plantillas.sirel", "plantillas");
  }

  // Seals with the device's key unless told otherwise. Passing another key gives a file that is
  // well formed but that the device cannot open.
  void sellar(const fs::path& f, std::string_view claro, const Bytes& llave = kPropia) {
    plataforma::ficheros::crearCarpetas(f.parent_path());
    pruebas::escribir(f, Cifrado::desdeBytes(llave).cerrar(plataforma::base::bytesDe(claro)));
  }

  // Notes written at the destination by another device, sealed with `llave`.
  void notasAjenas(const Bytes& llave) {
    Historial otro(destino / "historial.sirel", Cifrado::desdeBytes(llave));
    // The date 150 falls between the device's notes at 100 and 200, so a merged list has to come
    // out as 2, 3, 1, newest first. Simply appending the note would give another order.
    otro.guardar(nota(3, 150));
  }
};

TEST_F(MudanzaTest, IntoAnEmptyFolderCopiesEverythingAsItIs) {
  const auto antes = foto(origen);
  // The destination has no notes yet, so the device's key stays in use and the files need no
  // re-sealing. The false means the key is not shared, which is why the shared store is still
  // empty at the end.
  auto hecho = mudanza.moverTodo(*actual, audios, destino, false, listados, origen);

  EXPECT_EQ(hecho.llevados, (std::vector<std::string>{"archivos/lista.sirel", "plantillas.sirel"}));
  EXPECT_EQ(hecho.historial->fichero(), destino / "historial.sirel");
  EXPECT_EQ(hecho.historial->notas(), actual->notas());
  EXPECT_EQ(hecho.historial->borradas(), std::vector<Uuid>{id(9)});
  // A second store reads the file from disk, so the check does not rest on what the returned one
  // holds in memory.
  Historial releido(destino / "historial.sirel", Cifrado::desdeBytes(kPropia));
  releido.cargar();
  EXPECT_EQ(releido.notas(), actual->notas());

  // Nothing re-sealed: byte for byte.
  for (const char* f : {"Audios/uno.audio", "Audios/dos.audio", "archivos/lista.sirel", "plantillas.sirel"})
    EXPECT_EQ(pruebas::leer(destino / f), pruebas::leer(origen / f)) << f;
  EXPECT_FALSE(fs::exists(destino / "archivos" / "falta.archivo"));

  EXPECT_EQ(llaves.leer("historial"), kPropia);
  EXPECT_EQ(compartida.leer("historial"), std::nullopt);
  EXPECT_EQ(foto(origen), antes);  // the source is never touched, not even by a lock file
}

TEST_F(MudanzaTest, SharingPutsTheKeyIntoTheSharedStore) {
  // With true the device's key is added to the shared store; the device's own store keeps it as
  // well.
  auto nuevo = mudanza.mover(*actual, audios, destino, true);
  EXPECT_EQ(idsDe(nuevo->notas()), (std::vector<Uuid>{id(2), id(1)}));
  EXPECT_EQ(compartida.leer("historial"), kPropia);
  EXPECT_EQ(llaves.leer("historial"), kPropia);
  // Without `desde` nothing listed is copied.
  EXPECT_FALSE(fs::exists(destino / "plantillas.sirel"));
  // The names are passed this time but the folder to take them from is not, and that alone is
  // enough for none to be carried.
  EXPECT_TRUE(mudanza.moverTodo(*actual, audios, t / "otro", false, listados, std::nullopt).llevados.empty());
  EXPECT_FALSE(fs::exists(t / "otro" / "plantillas.sirel"));
}

TEST_F(MudanzaTest, IntoAFolderOfTheSharedKeyMergesAndReSealsEverything) {
  compartida.guardar(kCompartida, "historial");
  notasAjenas(kCompartida);
  // The device's key does not open these notes, so the shared one is tried and returned.
  EXPECT_EQ(mudanza.llaveQueAbre(destino / "historial.sirel"), kCompartida);

  // The source is sealed with kPropia and the destination with kCompartida, so each file has to be
  // opened with the first and sealed with the second. The checks below open the results with
  // kCompartida only.
  auto hecho = mudanza.moverTodo(*actual, audios, destino, false, listados, origen);
  EXPECT_EQ(idsDe(hecho.historial->notas()), (std::vector<Uuid>{id(2), id(3), id(1)}));
  Historial releido(destino / "historial.sirel", Cifrado::desdeBytes(kCompartida));
  releido.cargar();
  EXPECT_EQ(idsDe(releido.notas()), (std::vector<Uuid>{id(2), id(3), id(1)}));

  EXPECT_EQ(plataforma::base::textoDe(abrir(kCompartida, destino / "Audios" / "uno.audio")), "audio uno");
  EXPECT_EQ(plataforma::base::textoDe(abrir(kCompartida, destino / "Audios" / "dos.audio")), "audio dos");
  EXPECT_EQ(plataforma::base::textoDe(abrir(kCompartida, destino / "archivos" / "lista.sirel")), "índice");
  EXPECT_EQ(plataforma::base::textoDe(abrir(kCompartida, destino / "plantillas.sirel")), "plantillas");
  EXPECT_EQ(hecho.llevados, (std::vector<std::string>{"archivos/lista.sirel", "plantillas.sirel"}));

  // The device's key is now the one that opens the destination.
  EXPECT_EQ(llaves.leer("historial"), kCompartida);
  EXPECT_EQ(compartida.leer("historial"), kCompartida);
}

TEST_F(MudanzaTest, AnUnknownKeyStopsTheMoveBeforeAnythingIsWritten) {
  // Neither store holds kAjena, so no key at hand can open the destination's notes.
  notasAjenas(kAjena);
  const auto antes = foto(destino);
  // No shared key at all, then a shared key that does not open the notes either.
  EXPECT_FALLO(mudanza.moverTodo(*actual, audios, destino, true, listados, origen), ErrorDeMudanza::otraLlave);
  compartida.guardar(kCompartida, "historial");
  EXPECT_FALLO(mudanza.mover(*actual, audios, destino, true), ErrorDeMudanza::otraLlave);

  // The snapshot covers names as well as bytes, so a new folder or a half-copied file would show
  // up here. Both calls asked for sharing, yet the key stores are as they were too.
  EXPECT_EQ(foto(destino), antes);
  EXPECT_EQ(llaves.leer("historial"), kPropia);
  EXPECT_EQ(compartida.leer("historial"), kCompartida);
  EXPECT_FALSE(errorDescription(ErrorDeMudanza::otraLlave).empty());
  EXPECT_TRUE(errorDescription(ErrorDeMudanza::otraLlave).starts_with("Esa carpeta tiene notas cifradas"));
}

TEST_F(MudanzaTest, FilesAlreadyThereAreNeverOverwritten) {
  fs::create_directories(destino / "Audios");
  // Plain text, not sealed data, so that any copy written over it would be noticed.
  pruebas::escribir(destino / "Audios" / "uno.audio", "ya estaba");
  pruebas::escribir(destino / "plantillas.sirel", "ya estaba");
  auto hecho = mudanza.moverTodo(*actual, audios, destino, false, listados, origen);
  EXPECT_EQ(plataforma::base::textoDe(pruebas::leer(destino / "Audios" / "uno.audio")), "ya estaba");
  EXPECT_EQ(plataforma::base::textoDe(pruebas::leer(destino / "plantillas.sirel")), "ya estaba");
  EXPECT_EQ(pruebas::leer(destino / "Audios" / "dos.audio"), pruebas::leer(audios / "dos.audio"));
  // Only files actually copied are reported: plantillas.sirel was already there and is left out.
  EXPECT_EQ(hecho.llevados, std::vector<std::string>{"archivos/lista.sirel"});

  // Run again, nothing doubles and nothing is copied twice.
  auto otraVez = mudanza.moverTodo(*actual, audios, destino, false, listados, origen);
  EXPECT_TRUE(otraVez.llevados.empty());
  EXPECT_EQ(otraVez.historial->notas(), actual->notas());
}

TEST_F(MudanzaTest, OnlyRegularVisibleAudioFilesAreCopied) {
  // The shared key at the destination forces re-sealing, so each file picked up has to be opened
  // first.
  compartida.guardar(kCompartida, "historial");
  notasAjenas(kCompartida);
  // None of these is a sealed audio file; re-sealing any of them would fail the move.
  fs::create_directories(audios / "subcarpeta");
  pruebas::escribir(audios / "subcarpeta" / "x.audio", "suelto");
  pruebas::escribir(audios / ".DS_Store", "del sistema");
  pruebas::escribir(audios / ".uno.audio.a1b2c3", "temporal a medias");
  // The target of this link is a sealed file that does open with the device's key, so picking it
  // up would show as an extra name in the set below.
  fs::create_symlink(origen / "plantillas.sirel", audios / "enlace.audio");

  mudanza.mover(*actual, audios, destino, false);
  std::set<std::string> copiados;
  for (const auto& e : fs::directory_iterator(destino / "Audios")) copiados.insert(e.path().filename().string());
  EXPECT_EQ(copiados, (std::set<std::string>{"dos.audio", "uno.audio"}));
}

TEST_F(MudanzaTest, AnEmptyOrMissingAudioFolderCreatesNone) {
  fs::remove_all(audios);
  mudanza.mover(*actual, audios, destino, false);
  EXPECT_FALSE(fs::exists(destino / "Audios"));
  // Brings the audio folder back with nothing but a subfolder in it, which counts as having no
  // audio: the destination folder is not made in advance.
  fs::create_directories(audios / "solo-una-carpeta");
  mudanza.mover(*actual, audios, destino, false);
  EXPECT_FALSE(fs::exists(destino / "Audios"));
  EXPECT_TRUE(fs::exists(destino / "historial.sirel"));
}

TEST_F(MudanzaTest, AListedFileThatDoesNotOpenFailsTheMoveWithoutChangingTheKeys) {
  compartida.guardar(kCompartida, "historial");
  notasAjenas(kCompartida);
  // Re-sealing has to open this file with the device's key, which fails. It is the last listed
  // name, so lista.sirel has already been copied by then.
  sellar(origen / "plantillas.sirel", "de otra llave", kAjena);
  EXPECT_FALLO(mudanza.moverTodo(*actual, audios, destino, true, listados, origen), ErrorCifrado::noSeAbre);
  // The destination uses kCompartida, but the device takes that key over only when the move
  // succeeds. Switching earlier would leave it unable to open its own source notes.
  EXPECT_EQ(llaves.leer("historial"), kPropia);
  // What was copied before the failure stays.
  EXPECT_EQ(plataforma::base::textoDe(abrir(kCompartida, destino / "archivos" / "lista.sirel")), "índice");
  EXPECT_FALSE(fs::exists(destino / "plantillas.sirel"));
}

TEST_F(MudanzaTest, ListedNamesCannotLeaveTheirFolders) {
  // One level deeper than the source, so that a climbing name would reach a new place.
  const fs::path lejos = t / "lejos" / "destino";
  pruebas::escribir(t / "secreto", "fuera de origen");
  // Climbing directly, climbing out through a subfolder, an empty name and an absolute path. The
  // last matters because joining a folder with an absolute path drops the folder altogether.
  const std::vector<std::string> malos{"../secreto", "archivos/../../secreto", "", (t / "secreto").string()};
  auto hecho = mudanza.moverTodo(*actual, audios, lejos, false, malos, origen);
  EXPECT_TRUE(hecho.llevados.empty());
  EXPECT_FALSE(fs::exists(t / "lejos" / "secreto"));
  // The parent's snapshot holds all that the destination's does plus the entry for the
  // destination, hence the one.
  EXPECT_EQ(foto(t / "lejos").size(), foto(lejos).size() + 1);  // only the destination itself
}

TEST_F(MudanzaTest, LinksAtEitherEndAreNeitherReadNorWrittenThrough) {
  // Somebody else's files beside the two folders: a private sealed file and two folders.
  const fs::path fuera = t / "fuera";
  // Sealed with the device's key, so following a link here would succeed and leave a visible copy;
  // a failed opening cannot hide it.
  sellar(fuera / "privado.sirel", "privado");
  sellar(fuera / "carpeta" / "lista.sirel", "otra lista");
  fs::create_directories(fuera / "escrito");
  const auto antes = foto(fuera);

  // A listed file that is a link, a listed folder that is one, and a destination folder that is
  // one.
  fs::remove(origen / "plantillas.sirel");
  fs::create_symlink(fuera / "privado.sirel", origen / "plantillas.sirel");
  fs::remove_all(origen / "archivos");
  fs::create_symlink(fuera / "carpeta", origen / "archivos");
  // An ordinary source file; here the link is on the writing side, where notas leads out of the
  // destination.
  sellar(origen / "notas" / "uno.sirel", "nota suelta");
  fs::create_directories(destino);
  fs::create_symlink(fuera / "escrito", destino / "notas");
  const std::vector<std::string> nombres{"plantillas.sirel", "archivos/lista.sirel", "notas/uno.sirel"};

  // Re-sealing or not, nothing passes through a link.
  for (const bool otraLlave : {false, true}) {
    SCOPED_TRACE(otraLlave ? "re-sealed" : "as it is");
    if (otraLlave) {
      // The first pass left notes that open with the device's key. They have to go before the
      // shared-key notes are written, or the second pass would not re-seal.
      fs::remove_all(destino / "historial.sirel");
      compartida.guardar(kCompartida, "historial");
      notasAjenas(kCompartida);
    }
    auto hecho = mudanza.moverTodo(*actual, audios, destino, false, nombres, origen);
    EXPECT_TRUE(hecho.llevados.empty());
    // symlink_status looks at the entry itself, so a link copied as a link would be caught even if
    // its target were missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(destino / "plantillas.sirel")));
    EXPECT_FALSE(fs::exists(destino / "archivos" / "lista.sirel"));
    EXPECT_TRUE(fs::is_symlink(destino / "notas"));
    EXPECT_EQ(foto(fuera), antes);
    // The rest of the move went ahead.
    EXPECT_TRUE(fs::exists(destino / "Audios" / "uno.audio"));
    EXPECT_TRUE(fs::exists(destino / "historial.sirel"));
  }
}

TEST_F(MudanzaTest, ALinkInPlaceOfTheDestinationsNotesOrAudioFailsTheMove) {
  const fs::path fuera = t / "fuera";
  sellar(fuera / "privado.sirel", "privado");
  fs::create_directories(fuera / "audios");
  const auto antes = foto(fuera);
  for (const char* nombre : {"historial.sirel", "Audios"}) {
    SCOPED_TRACE(nombre);
    // remove_all deletes the link of the previous round and not what it points to, so the outside
    // folder stays intact between rounds.
    fs::remove_all(destino);
    fs::create_directories(destino);
    fs::create_symlink(fuera / (std::string(nombre) == "Audios" ? "audios" : "privado.sirel"), destino / nombre);
    // Caught by hand because both the case and the system's error number are checked. ELOOP is the
    // POSIX error for a path that meets a link it may not follow.
    try {
      (void)mudanza.mover(*actual, audios, destino, false);
      ADD_FAILURE() << "the move went through the link";
    } catch (const plataforma::ficheros::FalloDeFichero& fallo) {
      EXPECT_EQ(fallo.caso(), plataforma::ficheros::ErrorDeFichero::noSeLee);
      EXPECT_EQ(fallo.estado(), ELOOP);
    }
    EXPECT_EQ(foto(fuera), antes);
    EXPECT_EQ(llaves.leer("historial"), kPropia);
  }
}

TEST_F(MudanzaTest, ANotesFileThatCannotBeReadCountsAsAbsentForTheKey) {
  fs::create_directories(destino / "historial.sirel");  // exists, but a plain read fails
  // The folder in place of the notes gives the same answer as the missing path below: the device's
  // own key.
  EXPECT_EQ(mudanza.llaveQueAbre(destino / "historial.sirel"), kPropia);
  EXPECT_EQ(mudanza.llaveQueAbre(t / "nada" / "historial.sirel"), kPropia);
  // A device without a key yet gets one made.
  llaves.borrar("historial");
  // The new key is also saved, so the device store must return the very same bytes afterwards.
  const BytesSecretos nueva = mudanza.llaveQueAbre(t / "nada" / "historial.sirel");
  EXPECT_EQ(nueva.size(), 32u);
  EXPECT_EQ(llaves.leer("historial"), nueva);
  // A stored key of the wrong size is the cipher's error.
  llaves.guardar(Bytes(16, 1), "historial");
  EXPECT_FALLO(mudanza.llaveQueAbre(t / "nada" / "historial.sirel"), ErrorCifrado::formatoDesconocido);
}

TEST(Ficheros, ReadsUnderTheWritersLockWhenThereIsOne) {
  namespace fich = plataforma::ficheros;
  pruebas::CarpetaTemporal t;
  const fs::path f = t / "historial.sirel";
  pruebas::escribir(f, "primero");
  EXPECT_EQ(plataforma::base::textoDe(Ficheros::leer(f)), "primero");
  EXPECT_FALSE(fs::exists(fich::rutaDelCerrojo(f)));  // no lock file is made for a file without one

  std::atomic<bool> leido = false;
  // The writer holds the lock before the reader starts, so the reader has to wait. Reading without
  // waiting would give "primero".
  std::optional<fich::Cerrojo> escritor = fich::Cerrojo::tomar(f, fich::Acceso::exclusivo);
  std::thread lector([&] {
    EXPECT_EQ(plataforma::base::textoDe(Ficheros::leer(f)), "segundo");
    leido = true;
  });
  // Gives the reader time to reach the lock. A thread that starts late cannot make the next check
  // fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_FALSE(leido);
  fich::escribirAtomico(f, plataforma::base::bytesDe("segundo"));
  // The lock is released only after the new text is in place, so the waiting reader finds
  // "segundo". Joining comes next, before the flag is checked and the folder goes away.
  escritor.reset();
  lector.join();
  EXPECT_TRUE(leido);
  EXPECT_FALLO(Ficheros::leer(t / "no-hay"), fich::ErrorDeFichero::noExiste);
}

}  // namespace
