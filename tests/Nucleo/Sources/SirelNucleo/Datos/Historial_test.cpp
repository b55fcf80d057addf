/*
 * Exercises an encrypted store of notes, notebooks and tombstones that lives in memory and is
 * saved whole to one file. A changing call alters memory first, then merges the file if its
 * fingerprint is not the one last seen, then writes; a failure in the later steps therefore leaves
 * the change in memory for the next write. `juntar` stops after the merge in memory, and `cargar`
 * replaces memory with the file. Many tests open a second `Historial` on the same path, either to
 * act as another writer or to prove what really reached the disk. The last ones run two writers at
 * once, in two processes and in two threads.
 */
#include "SirelNucleo/Datos/Historial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <thread>

#include "Plataforma/ficheros/Coordinacion.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/ficheros/Fallos.h"
#include "Plataforma/texto/Plegado.h"
#include "soporte/Crecimiento.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::Huella;
using plataforma::ficheros::huellaDe;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;
using plataforma::tiempo::Fecha;
namespace fs = std::filesystem;

// A different seed gives a key that does not open the file, which is how the tests stand in for
// somebody else's data.
Cifrado cifradoDe(std::uint8_t semilla) { return Cifrado::desdeBytes(Bytes(32, semilla)); }

// A fixed id per small number, so that tables can name notes "1", "2"…
Uuid id(int n) {
  // 36 characters of UUID text and the terminator. The number is zero-padded to twelve digits, so
  // 50 ends in `000000000050` and ids sort as their numbers do, which the expected tombstone lists
  // rely on.
  char t[37];
  std::snprintf(t, sizeof t, "00000000-0000-4000-8000-%012d", n);
  return *Uuid::desdeTexto(t);
}

// With the default date all notes tie, so their expected order comes from the order of the saves
// and not from the dates.
Nota nota(int n, std::string texto, double fecha = 0) {
  Nota x;
  x.id = id(n);
  x.fecha = Fecha{fecha};
  x.texto = std::move(texto);
  x.origen = Nota::Origen::aparato;
  return x;
}

// Section 51 gets the name "seccion 51"; section ids share the number space of notes and
// notebooks, so the tests keep them apart by range.
Libreta libreta(int n, std::string nombre, std::vector<int> secciones = {}) {
  Libreta l{id(n), std::move(nombre), "azul", {}};
  for (int s : secciones) l.secciones.push_back(Seccion{id(s), "seccion " + std::to_string(s)});
  return l;
}

// Keeps the order of the notes, so comparing the result checks the sorting as well as the
// contents.
std::vector<Uuid> idsDe(const std::vector<Nota>& notas) {
  std::vector<Uuid> ids;
  for (const Nota& n : notas) ids.push_back(n.id);
  return ids;
}

std::vector<Uuid> ids(std::initializer_list<int> numeros) {
  std::vector<Uuid> v;
  for (int n : numeros) v.push_back(id(n));
  return v;
}

// The pointer leads into the vector passed in and is null when the id is absent. With a temporary
// vector it may be used only within the same full expression.
const Nota* buscarNota(const std::vector<Nota>& notas, int n) {
  for (const Nota& x : notas)
    if (x.id == id(n)) return &x;
  return nullptr;
}

// The notes file opened and parsed.
Json documentoDe(const fs::path& f, const Cifrado& c) {
  return plataforma::json::analizar(plataforma::base::textoDe(c.abrir(pruebas::leer(f))));
}

// Writes a file behind the store's back, with whatever key and text the test needs, valid or not.
// The open stores find out at their next write, because the fingerprint has changed.
void sellar(const fs::path& f, const Cifrado& c, std::string_view texto) {
  plataforma::ficheros::crearCarpetas(f.parent_path());
  plataforma::ficheros::escribirAtomico(f, c.cerrar(plataforma::base::bytesDe(texto)));
}

// Overwrites the file in place past its first bytes, with other bytes of the same length, and
// puts its modification time back: the fingerprint stays as it was.
void corromperSinQueSeNote(const fs::path& f) {
  // The ASSERT macros return from this helper only, not from the test that called it.
  struct stat antes {};
  ASSERT_EQ(::stat(f.c_str(), &antes), 0);
  // The fingerprint takes in the first `kCabeza` bytes, so the garbage has to start after them.
  constexpr auto kDesde = static_cast<off_t>(plataforma::ficheros::Huella::kCabeza);
  ASSERT_GT(antes.st_size, kDesde);
  Bytes basura(static_cast<std::size_t>(antes.st_size - kDesde), 0x5a);
  // Opened without truncating or replacing, so the file keeps its inode and its length.
  const int fd = ::open(f.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, basura.data(), basura.size(), kDesde), static_cast<ssize_t>(basura.size()));
  ::close(fd);
  // The times go back with their nanoseconds. The change time cannot be restored this way, so the
  // fingerprint must not depend on it.
  const struct timespec tiempos[2] = {antes.st_atim, antes.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), tiempos, 0), 0);
}

// The members are built in the order they are declared: the path needs the folder, and the store
// needs the path and the key. Reordering them would hand the store unbuilt members. The folder
// `datos` does not exist until a test saves something.
class HistorialTest : public ::testing::Test {
 protected:
  pruebas::CarpetaTemporal carpeta;
  fs::path fichero = carpeta / "datos" / "historial.sirel";
  Cifrado cifrado = cifradoDe(7);
  Historial historial{fichero, cifrado};
};

// --- Loading, saving and the file ------------------------------------------------------------

TEST_F(HistorialTest, AbsentFileLoadsEmptyWithoutCreatingAnythingAndFirstSaveCreatesIt) {
  // Saving before any `cargar` is allowed: the store starts empty and creates the file by itself.
  historial.guardar(nota(9, "antes de cargar"));
  historial.cargar();  // the file has it now, so cargar takes it
  ASSERT_EQ(historial.notas().size(), 1u);

  // Two missing levels of folders: loading must create neither, and the first save must create
  // both.
  pruebas::CarpetaTemporal otra;
  Historial vacio(otra / "no" / "hay" / "historial.sirel", cifrado);
  vacio.cargar();
  EXPECT_TRUE(vacio.notas().empty());
  EXPECT_TRUE(vacio.libretas().empty());
  EXPECT_FALSE(fs::exists(otra / "no"));

  vacio.guardar(nota(1, "Hola"));
  EXPECT_TRUE(fs::exists(otra / "no" / "hay" / "historial.sirel"));
}

TEST_F(HistorialTest, ASaveThatFailsAtAnyStepLeavesTheFileAsItWas) {
  historial.guardar(nota(1, "guardada"));
  const auto antes = pruebas::leer(fichero);
  // Each round breaks a different step of the atomic write with a full disk error, for as long as
  // `con` is in scope. The failed note 2 stays in the memory of `historial`, so what the file
  // holds is checked through its bytes and a fresh store.
  for (auto operacion : {plataforma::ficheros::Operacion::escribir, plataforma::ficheros::Operacion::sincronizar,
                         plataforma::ficheros::Operacion::renombrar}) {
    SCOPED_TRACE(static_cast<int>(operacion));
    plataforma::ficheros::FalloEnLaVez fallo(operacion, 1, ENOSPC, 10);
    plataforma::ficheros::ConFallos con(fallo);
    EXPECT_FALLO(historial.guardar(nota(2, "no llega")), plataforma::ficheros::ErrorDeFichero::noSeEscribe);
  }
  EXPECT_EQ(pruebas::leer(fichero), antes);
  Historial otro(fichero, cifrado);
  otro.cargar();
  EXPECT_EQ(idsDe(otro.notas()), (std::vector<Uuid>{id(1)}));
  // Two entries are the notes file and its lock; a third would be a temporary file left behind by
  // a failed write.
  EXPECT_EQ(std::distance(fs::directory_iterator(fichero.parent_path()), fs::directory_iterator()), 2);  // and its lock
}

TEST_F(HistorialTest, WritesTheObjectFormWithSortedTombstonesAndWholeSecondDates) {
  // 86400.75 seconds is one day and a fraction after the start of 2001, so the file says
  // `2001-01-02T00:00:00Z` and reading it back gives 86400 exactly.
  Nota a = nota(1, "primera", 86400.75);  // the fraction is lost in the file
  historial.guardar(a);
  historial.guardarLibreta(libreta(50, "Trabajo", {51}));
  // Given as 30, 20 and expected as 20, 30, both in the file and in a store that reads it.
  historial.borrar(std::vector<Uuid>{id(30), id(20)});

  const Json doc = documentoDe(fichero, cifrado);
  // The keys are compared as a list because their order in the document counts too; sorted by
  // name, `borradas` would come first.
  std::vector<std::string> claves;
  for (const auto& [clave, valor] : doc.items()) claves.push_back(clave);
  EXPECT_EQ(claves, (std::vector<std::string>{"notas", "libretas", "borradas"}));
  EXPECT_EQ(doc["notas"][0]["fecha"], "2001-01-02T00:00:00Z");
  EXPECT_EQ(doc["borradas"], Json::parse(R"(["00000000-0000-4000-8000-000000000020","00000000-0000-4000-8000-000000000030"])"));
  EXPECT_EQ(doc["libretas"][0]["nombre"], "Trabajo");

  Historial otro(fichero, cifrado);
  otro.cargar();
  ASSERT_EQ(otro.notas().size(), 1u);
  EXPECT_EQ(otro.notas()[0].fecha, Fecha{86400});
  EXPECT_EQ(otro.libretas(), historial.libretas());
  EXPECT_EQ(otro.borradas(), ids({20, 30}));
}

TEST_F(HistorialTest, TheFileIsAlwaysMemoryEncodedWhole) {
  // A save re-encodes only the notes that changed: after every kind of change, the file must
  // still be exactly the whole document encoded afresh.
  const auto comprobar = [&](const char* tras) {
    // Encodes the store's present contents from scratch and compares the text with the opened
    // file. It holds only when memory has just been written, so a bare `juntar` needs an
    // `escribir` before it.
    const Contenido memoria{historial.notas(), historial.libretas(), historial.borradas()};
    EXPECT_EQ(plataforma::base::textoDe(cifrado.abrir(pruebas::leer(fichero))),
              plataforma::json::codificar(memoria, plataforma::json::Fechas::iso8601))
        << tras;
  };
  historial.guardarLibreta(libreta(50, "L", {51, 52}));
  for (int n = 1; n <= 4; ++n) historial.guardar(nota(n, "nota " + std::to_string(n), n));
  comprobar("saving");
  historial.guardar(nota(2, "cambiada", 2));
  comprobar("replacing");
  historial.mover(id(1), id(50), id(51));
  comprobar("moving");
  historial.ponerTitulo("A mano", id(3));
  comprobar("a title by hand");
  // Only the notebook is saved here, yet note 1 was in section 51 and loses it, so that note has
  // to be encoded again as well.
  historial.guardarLibreta(libreta(50, "L", {52}));
  comprobar("a notebook losing a section");
  historial.mover(id(4), id(50), id(52));
  // Deleting the notebook also changes the notes inside it, 1 and 4, though neither is passed in.
  historial.borrarLibreta(id(50));
  comprobar("deleting a notebook");
  historial.borrar(id(2));
  comprobar("deleting");
  {
    // The other store writes note 5 and buries note 3, so the next save of `historial` has to
    // merge before it encodes.
    Historial otro(fichero, cifrado);
    otro.cargar();
    Nota suya = nota(5, "suya", 5);
    suya.mejorado = "mejor";
    otro.guardar(suya);
    otro.borrar(id(3));
  }
  historial.guardar(nota(6, "tras otro escritor", 6));
  comprobar("merging another writer's copy");
  historial.cargar();
  historial.guardar(nota(7, "tras cargar", 7));
  comprobar("loading");
  // Both copies of id 8 are kept, so an id alone does not tell which encoded text belongs to which
  // note.
  historial.juntar({{nota(8, "una copia", 9), nota(8, "otra copia", 8)}, {}, std::nullopt});
  historial.escribir();
  comprobar("an id held twice");
  // Date 99 puts note 10 ahead of the rest and shifts both copies of id 8, so their former
  // positions do not identify them either.
  historial.juntar({{nota(10, "la más nueva", 99)}, {}, std::nullopt});
  historial.escribir();
  comprobar("an id held twice, after a merge");
}

TEST_F(HistorialTest, ReadsTheOlderBareListAndRewritesItAsAnObject) {
  // The older form is an array of notes with no place for notebooks or tombstones; both must come
  // out empty instead of failing.
  sellar(fichero, cifrado,
         R"([{"id":"00000000-0000-4000-8000-000000000001","fecha":"2024-01-01T10:00:00Z","texto":"vieja","origen":"aparato"}])");
  historial.cargar();
  EXPECT_EQ(idsDe(historial.notas()), ids({1}));
  EXPECT_TRUE(historial.libretas().empty());
  EXPECT_TRUE(historial.borradas().empty());

  historial.guardar(nota(2, "nueva", 0));
  const Json doc = documentoDe(fichero, cifrado);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["notas"].size(), 2u);
  // An empty tombstone list is written as `[]` and not left out.
  EXPECT_EQ(doc["borradas"], Json::array());
}

TEST_F(HistorialTest, SavingPutsTheNoteFirstAndReplacesByIdKeepingItsNotebook) {
  // All three dates are equal, so the result 3, 2, 1 shows that a save puts its note at the front.
  historial.guardar(nota(1, "a"));
  historial.guardar(nota(2, "b"));
  historial.guardar(nota(3, "c"));
  EXPECT_EQ(idsDe(historial.notas()), ids({3, 2, 1}));

  // `guardar` replaces the text but takes notebook and section from the stored note; only `mover`
  // changes them. A caller holding an old copy of a note therefore cannot undo a move.
  historial.guardarLibreta(libreta(50, "L", {51}));
  historial.mover(id(1), id(50), id(51));
  Nota otra = nota(1, "a otra vez");
  otra.libreta = id(60);  // the stored notebook and section win
  otra.seccion.reset();
  historial.guardar(otra);
  const auto notas = historial.notas();
  EXPECT_EQ(idsDe(notas), ids({1, 3, 2}));
  EXPECT_EQ(notas[0].texto, "a otra vez");
  EXPECT_EQ(notas[0].libreta, id(50));
  EXPECT_EQ(notas[0].seccion, id(51));
}

TEST_F(HistorialTest, TitlesFollowTheTextUnlessSetByHand) {
  // The proposed title is the first sentence without its full stop.
  historial.guardar(nota(1, "Comprar pan mañana. Y leche."));
  EXPECT_EQ(historial.notas()[0].titulo, "Comprar pan mañana");

  Nota cambiada = nota(1, "Llamar al dentista");
  cambiada.titulo = "lo que traiga";  // a title brought by the new copy is not used
  historial.guardar(cambiada);
  EXPECT_EQ(historial.notas()[0].titulo, "Llamar al dentista");

  // From here the title is one set by hand, trimmed, and the next save with another text must
  // leave it alone.
  historial.ponerTitulo("  Mío  ", id(1));
  EXPECT_EQ(historial.notas()[0].titulo, "Mío");
  historial.guardar(nota(1, "Otro texto"));
  EXPECT_EQ(historial.notas()[0].titulo, "Mío");

  // A text with neither letters nor digits yields no title at all, rather than an empty one.
  historial.guardar(nota(2, "… ¿? !!"));
  EXPECT_EQ(historial.notas()[0].titulo, std::nullopt);
  // A title that comes with a note not yet stored is kept; one that comes with a replacement, as
  // above, is not.
  Nota conTitulo = nota(3, "texto cualquiera");
  conTitulo.titulo = "Propio";
  historial.guardar(conTitulo);
  EXPECT_EQ(historial.notas()[0].titulo, "Propio");
}

TEST_F(HistorialTest, DeletingRecordsTombstonesAndAlwaysWrites) {
  historial.guardar(nota(1, "a"));
  historial.guardar(nota(2, "b"));
  // A changed fingerprint is the proof that the file was written again, even when memory looks the
  // same.
  auto antes = huellaDe(fichero);
  // The tombstone is recorded although no note matches, because another writer may still bring a
  // note with that id.
  historial.borrar(id(99));  // no note has it
  EXPECT_NE(huellaDe(fichero), antes);
  EXPECT_EQ(historial.borradas(), ids({99}));
  EXPECT_EQ(historial.notas().size(), 2u);

  antes = huellaDe(fichero);
  // An empty list adds no tombstone and still writes.
  historial.borrar(std::vector<Uuid>{});
  EXPECT_NE(huellaDe(fichero), antes);

  historial.borrar(std::vector<Uuid>{id(1), id(2)});
  EXPECT_TRUE(historial.notas().empty());
  EXPECT_EQ(historial.borradas(), ids({1, 2, 99}));
}

TEST_F(HistorialTest, DeletingEverythingBuriesNotebooksToo) {
  historial.guardar(nota(1, "a"));
  historial.guardarLibreta(libreta(50, "L"));
  // Notes and notebooks go into one tombstone list. `borrarLibreta`, in contrast, leaves no
  // tombstone.
  historial.borrarTodo();
  EXPECT_TRUE(historial.notas().empty());
  EXPECT_TRUE(historial.libretas().empty());
  EXPECT_EQ(historial.borradas(), ids({1, 50}));
}

TEST_F(HistorialTest, ADeletedIdStaysDeletedWhenSavedAgain) {
  // Another writer deleted the note before this one saved it: the tombstone wins at once, not
  // only at the next merge somebody happens to make.
  historial.borrar(id(1));
  // Saving a buried id does not throw: the note is dropped from memory and from the file, and the
  // next save goes on as usual.
  historial.guardar(nota(1, "otra vez"));
  historial.guardar(nota(2, "viva"));
  EXPECT_EQ(idsDe(historial.notas()), ids({2}));
  historial.guardarLibreta(libreta(50, "L"));
  historial.borrarTodo();
  historial.guardarLibreta(libreta(50, "L otra vez"));
  EXPECT_TRUE(historial.libretas().empty());

  const Json doc = documentoDe(fichero, cifrado);
  EXPECT_EQ(doc["notas"], Json::array());
  EXPECT_EQ(doc["libretas"], Json::array());
}

TEST_F(HistorialTest, SearchIgnoresCaseAndDiacriticsInTheThreeTexts) {
  Nota a = nota(1, "nada que ver");
  a.mejorado = "Mañana vamos a CÁDIZ";
  Nota b = nota(2, "Reunión con Íñigo");
  Nota c = nota(3, "otra");
  c.traduccion = "Straße";
  Nota d = nota(4, "sin nada");
  d.titulo = "Cadiz";  // titles are not searched
  for (const Nota& n : {a, b, c, d}) historial.guardar(n);

  // All dates are equal, so the hits come in reverse order of saving: "nada" is in notes 1 and 4
  // and gives 4, 1. Spaces and tabs around the query are trimmed, and a query left blank returns
  // every note. Folding also turns "ß" into "ss", so "strasse" finds note 3.
  const struct {
    const char* consulta;
    std::vector<Uuid> halladas;
  } casos[] = {
      {"cadiz", ids({1})},
      {" \t cádiz\t", ids({1})},
      {"REUNION con inigo", ids({2})},
      {"strasse", ids({3})},
      {"nada", ids({4, 1})},
      {"   ", ids({4, 3, 2, 1})},
      {"", ids({4, 3, 2, 1})},
      {"\ncadiz", {}},  // line breaks are not trimmed
      {"no está", {}},
  };
  for (const auto& caso : casos) EXPECT_EQ(idsDe(historial.buscar(caso.consulta)), caso.halladas) << caso.consulta;
}

// Each search after a change sees the notes as they are now, whatever earlier searches read.
TEST_F(HistorialTest, SearchFollowsEveryChangeAfterEarlierSearches) {
  // Searches and changes alternate on purpose: each search may leave folded texts behind, and the
  // next change must not let a stale one answer.
  const auto halladas = [&](const char* consulta) { return idsDe(historial.buscar(consulta)); };
  historial.guardar(nota(1, "El gato duerme", 10));
  historial.guardar(nota(2, "El perro ladra", 20));
  EXPECT_EQ(halladas("gato"), ids({1}));

  historial.guardar(nota(1, "El ratón corre", 10));  // its text changed
  EXPECT_EQ(halladas("gato"), ids({}));
  EXPECT_EQ(halladas("raton"), ids({1}));

  Nota conMejora = nota(2, "El perro ladra", 20);
  conMejora.mejorado = "Un gato, en realidad";
  historial.guardar(conMejora);
  EXPECT_EQ(halladas("gato"), ids({2}));
  historial.ponerTitulo("Gato", id(2));  // titles are not searched; the texts stay found
  EXPECT_EQ(halladas("gato"), ids({2}));

  historial.borrar(id(2));
  EXPECT_EQ(halladas("gato"), ids({}));

  Contenido otro;  // merged in: a note that sorts between, another with a translation
  // Note 1 has date 10 and note 2 is already deleted, so the merged order is 4 (30), 3 (15), 1
  // (10). Note 4 is found only through its translation.
  otro.notas = {nota(3, "Otro gato", 15), nota(4, "nada", 30)};
  otro.notas[1].traduccion = "a cat, un gato";
  historial.juntar(otro);
  EXPECT_EQ(halladas("gato"), ids({4, 3}));
  EXPECT_EQ(halladas("raton"), ids({1}));

  // A file that holds one id twice, with other texts: each copy is found by its own text.
  Contenido doble;
  doble.notas = {nota(5, "un loro verde", 5), nota(5, "una tortuga", 5)};
  sellar(fichero, cifrado, plataforma::json::codificar(doble, plataforma::json::Fechas::iso8601));
  // Loading replaces memory, so the notes about the cat are gone, and the two copies of id 5 stay
  // side by side.
  historial.cargar();
  ASSERT_EQ(historial.buscar("loro").size(), 1U);
  EXPECT_EQ(historial.buscar("loro")[0].texto, "un loro verde");
  EXPECT_EQ(historial.buscar("tortuga")[0].texto, "una tortuga");
  EXPECT_EQ(halladas("gato"), ids({}));
  // The save takes out both stored copies of id 5 and leaves the new note alone.
  historial.guardar(nota(5, "un pájaro", 5));  // one copy left, with a new text
  EXPECT_EQ(halladas("loro"), ids({}));
  EXPECT_EQ(halladas("tortuga"), ids({}));
  EXPECT_EQ(halladas("pajaro"), ids({5}));
}

// A search reads texts folded once, not folded again at every query: it costs about what
// finding the query in the folded texts costs: about one and a half finds, in processor time,
// where folding them all again would add two more. The figure itself is bench/historial's.
TEST(HistorialBusqueda, CostsAboutAFindInTheFoldedTexts) {
  pruebas::CarpetaTemporal carpeta;
  Historial historial(carpeta / "historial.sirel", cifradoDe(3));
  // Accents, tildes and capitals are mixed in so that folding has real work to do on every text.
  const char* const palabras[] = {"mañana", "reunión", "Cádiz", "después", "información", "de", "la", "que",
                                  "ÁRBOL", "niños", "también", "el", "en", "y", "proyecto", "cliente"};
  Contenido contenido;
  std::vector<std::string> plegados;
  for (int n = 0; n < 2000; ++n) {
    std::string texto;
    // Picks 60 words per note by a fixed formula over the 16 in the list, so each run measures the
    // same texts. Note 0 starts with entries 0, 4 and 10: "mañana información también".
    for (int p = 0; p < 60; ++p) texto.append(p ? " " : "").append(palabras[(n * 7 + p * 3 + p * p) % std::size(palabras)]);
    Nota x = nota(n, texto, n);
    // Every third note carries a second text, which makes 2000 + 667 = 2667 folded texts to look
    // through.
    if (n % 3 == 0) x.mejorado = texto + " mejorado";
    plegados.push_back(plataforma::texto::plegarSinLocale(x.texto));
    if (x.mejorado) plegados.push_back(plataforma::texto::plegarSinLocale(*x.mejorado));
    contenido.notas.push_back(std::move(x));
  }
  // A merge fills memory without writing the file 2000 times. The search after it runs before the
  // clock starts, so the first folding is not measured.
  historial.juntar(contenido);
  (void)historial.buscar("primera");
  // Adding up the hits gives the loop a visible result, so the optimiser cannot remove the finds
  // being timed.
  std::size_t enSuelo = 0;
  const double razon = pruebas::razonDeTiempos(
      [&] {
        // The word is in none of the texts, so each one is read to its end, and neither side
        // spends time gathering hits.
        for (const std::string& p : plegados) enSuelo += std::string_view(p).find("ornitorrinco") != std::string_view::npos;
      },
      [&] { EXPECT_TRUE(historial.buscar("ORNITORRINCO").empty()); }, 4);
  // The limit lies between the two costs: about 1.5 finds when the folded texts are reused, about
  // 3.5 if they were folded again.
  EXPECT_LT(razon, 2.5) << "a search took " << razon << " times a find in the folded texts";
  EXPECT_EQ(enSuelo, 0U);
}

// --- The merge -------------------------------------------------------------------------------

TEST(HistorialJuntar, MemoryWinsTombstonesSpreadAndDatesOrder) {
  // `memoria` and `otro` are merged in that order; the last three fields are what the store must
  // hold afterwards, in that exact order.
  struct Caso {
    const char* nombre;
    Contenido memoria;
    Contenido otro;
    std::vector<Uuid> notas;
    std::vector<Uuid> libretas;
    std::vector<Uuid> borradas;
  };
  // An empty list is not the same as `std::nullopt`: the first is a current copy with nothing
  // deleted, the second an older one that knows no tombstones.
  const std::vector<Uuid> ninguna;
  const Caso casos[] = {
      {"new notes are added and all sorted newest first",
       {{nota(1, "m1", 10), nota(2, "m2", 30)}, {}, ninguna},
       {{nota(3, "o3", 20), nota(4, "o4", 40)}, {}, ninguna},
       ids({4, 2, 3, 1}), {}, {}},
      {"equal dates keep memory's note first",
       {{nota(1, "m1", 10)}, {}, ninguna},
       {{nota(2, "o2", 10)}, {}, ninguna},
       ids({1, 2}), {}, {}},
      {"the other side's tombstone removes memory's note",
       {{nota(1, "m1", 10), nota(2, "m2", 20)}, {}, ninguna},
       {{nota(1, "m1", 10)}, {}, ids({1})},
       ids({2}), {}, ids({1})},
      {"memory's tombstone keeps the other's note out",
       {{nota(1, "m1", 10)}, {}, ids({2})},
       {{nota(2, "o2", 20)}, {}, ninguna},
       ids({1}), {}, ids({2})},
      {"an older-form copy adds notes and touches no tombstone",
       {{nota(1, "m1", 10)}, {libreta(50, "L")}, ids({9})},
       {{nota(2, "o2", 20), nota(9, "vuelve", 30)}, {}, std::nullopt},
       ids({2, 1}), ids({50}), ids({9})},
      {"the other's new notebooks come after memory's, unsorted; buried ones go",
       {{}, {libreta(52, "M")}, ninguna},
       {{}, {libreta(54, "Z"), libreta(51, "A"), libreta(52, "otra M"), libreta(53, "B")}, ids({53})},
       {}, ids({52, 54, 51}), ids({53})},
      {"a buried notebook of memory goes too",
       {{}, {libreta(51, "A"), libreta(52, "B")}, ninguna},
       {{}, {}, ids({51})},
       {}, ids({52}), ids({51})},
  };
  // In the older-form case, for example, note 9 has the newest date, 30, and would come first, but
  // memory's tombstone for 9 keeps it out and leaves 2, 1.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    pruebas::CarpetaTemporal t;
    Historial h(t / "h.sirel", cifradoDe(1));
    // The first merge goes into an empty store and only serves to set up memory.
    h.juntar(c.memoria);
    h.juntar(c.otro);
    EXPECT_EQ(idsDe(h.notas()), c.notas);
    std::vector<Uuid> libretas;
    for (const Libreta& l : h.libretas()) libretas.push_back(l.id);
    EXPECT_EQ(libretas, c.libretas);
    EXPECT_EQ(h.borradas(), c.borradas);
    EXPECT_FALSE(fs::exists(t / "h.sirel"));  // a merge writes nothing
  }
}

TEST(HistorialJuntar, TheCopyInMemoryStaysWhole) {
  pruebas::CarpetaTemporal t;
  Historial h(t / "h.sirel", cifradoDe(1));
  Nota mia = nota(1, "mío", 10);
  mia.titulo = "Mío";
  mia.libreta = id(50);
  Libreta miLibreta = libreta(50, "Mía", {51});
  h.juntar({{mia}, {miLibreta}, std::nullopt});

  Nota suya = nota(1, "suyo", 99);  // newer, yet memory's copy wins
  suya.titulo = "Suyo";
  // The notebooks are not blended: memory keeps its name and its section 51, and sections 52 and
  // 53 are not added.
  h.juntar({{suya}, {libreta(50, "Suya", {52, 53})}, std::nullopt});
  ASSERT_EQ(h.notas().size(), 1u);
  EXPECT_EQ(h.notas()[0], mia);
  EXPECT_EQ(h.libretas(), std::vector<Libreta>{miLibreta});
}

// --- Other writers ---------------------------------------------------------------------------

TEST_F(HistorialTest, ASaveTakesInAnotherWritersChangesFirst) {
  historial.guardar(nota(1, "mía", 10));
  historial.guardar(nota(2, "se borrará", 20));

  // From here on the file moves ahead of `historial`, whose memory still has note 2 and knows
  // nothing of note 3 or notebook 50.
  Historial otro(fichero, cifrado);
  otro.cargar();
  otro.guardar(nota(3, "suya", 30));
  otro.borrar(id(2));
  otro.guardarLibreta(libreta(50, "Suya"));

  // The save merges first: note 3 comes in, the tombstone takes note 2 out of memory, and the
  // dates 40, 30 and 10 give 4, 3, 1. Writing without the merge would lose note 3 and bring note 2
  // back.
  historial.guardar(nota(4, "otra mía", 40));
  EXPECT_EQ(idsDe(historial.notas()), ids({4, 3, 1}));
  EXPECT_EQ(historial.libretas().size(), 1u);
  EXPECT_EQ(historial.borradas(), ids({2}));

  Historial tercero(fichero, cifrado);
  tercero.cargar();
  EXPECT_EQ(idsDe(tercero.notas()), ids({4, 3, 1}));
  EXPECT_EQ(tercero.borradas(), ids({2}));
}

TEST_F(HistorialTest, TheFileIsReadOnlyWhenItsFingerprintChanged) {
  historial.guardar(nota(1, "a"));
  // Garbage that keeps the fingerprint: not read, so the save succeeds and mends the file.
  corromperSinQueSeNote(fichero);
  // Had the store opened the file, the garbage would have made this save throw. It writes the
  // whole of memory instead, so note 1 survives too.
  historial.guardar(nota(2, "b"));
  Historial otro(fichero, cifrado);
  otro.cargar();
  EXPECT_EQ(idsDe(otro.notas()), ids({2, 1}));
}

TEST_F(HistorialTest, AnUnreadableFileIsNeverOverwritten) {
  historial.guardar(nota(1, "a"));
  // Properly sealed but with another key, and with a new fingerprint, so the next write has to try
  // to open it.
  sellar(fichero, cifradoDe(8), R"({"notas":[],"libretas":[]})");  // somebody else's key
  const Bytes ajeno = pruebas::leer(fichero);

  EXPECT_FALLO(historial.guardar(nota(2, "b")), ErrorCifrado::noSeAbre);
  // If the first failure had recorded the fingerprint, this call would take the file as already
  // seen and write over it.
  EXPECT_FALLO(historial.borrar(id(1)), ErrorCifrado::noSeAbre);  // and again: no fingerprint taken
  EXPECT_EQ(pruebas::leer(fichero), ajeno);
  EXPECT_EQ(idsDe(historial.notas()), ids({2}));  // memory keeps its changes

  // Once the file is readable again, the next write merges it and stores what memory kept.
  sellar(fichero, cifrado, R"({"notas":[],"libretas":[],"borradas":[]})");
  // The merge finds nothing in the file, so what is stored is what memory kept through both
  // failures: note 2 and the tombstone of note 1, plus the new note 3.
  historial.guardar(nota(3, "c"));
  Historial otro(fichero, cifrado);
  otro.cargar();
  EXPECT_EQ(idsDe(otro.notas()), ids({3, 2}));
  EXPECT_EQ(otro.borradas(), ids({1}));
}

TEST_F(HistorialTest, AFileRemovedByAnotherWriterIsWrittenAfreshFromMemory) {
  historial.guardar(nota(1, "a"));
  // A missing file means there is nothing to merge, not that its notes were deleted.
  fs::remove(fichero);
  historial.guardar(nota(2, "b"));
  Historial otro(fichero, cifrado);
  otro.cargar();
  EXPECT_EQ(idsDe(otro.notas()), ids({2, 1}));
}

TEST_F(HistorialTest, IncorporatingMergesTheOtherStoresMemoryAndWrites) {
  historial.guardar(nota(1, "mía", 10));
  pruebas::CarpetaTemporal t;
  Historial otro(t / "otro.sirel", cifradoDe(9));
  // Note 3 and its tombstone arrive together, and the tombstone wins. Tombstone 77 matches no note
  // and has to be carried over all the same.
  otro.juntar({{nota(1, "suya", 50), nota(2, "suya 2", 20), nota(3, "borrada", 30)},
               {libreta(50, "Suya")},
               ids({3, 77})});
  historial.incorporar(otro);
  // Note 1 keeps memory's copy with date 10, not the other's with date 50, so it sorts after note
  // 2, dated 20.
  EXPECT_EQ(idsDe(historial.notas()), ids({2, 1}));
  EXPECT_EQ(historial.notas()[1].texto, "mía");
  EXPECT_EQ(historial.borradas(), ids({3, 77}));
  EXPECT_EQ(historial.libretas().size(), 1u);
  EXPECT_FALSE(fs::exists(t / "otro.sirel"));  // the other store is neither read nor written
  EXPECT_EQ(otro.notas().size(), 2u);

  Historial leido(fichero, cifrado);
  leido.cargar();
  EXPECT_EQ(idsDe(leido.notas()), ids({2, 1}));

  historial.incorporar(historial);  // itself: no deadlock, nothing new
  EXPECT_EQ(idsDe(historial.notas()), ids({2, 1}));
}

// --- Failures --------------------------------------------------------------------------------

TEST_F(HistorialTest, LoadFailuresLeaveMemoryAsItWas) {
  historial.guardar(nota(1, "en memoria"));
  // The expected errors belong to different enum types, so each case carries its own check as a
  // function instead of a value to compare.
  const struct {
    const char* nombre;
    std::function<void()> preparar;
    std::function<void()> comprobar;
  } casos[] = {
      {"empty file", [&] { pruebas::escribir(fichero, ""); },
       [&] { EXPECT_FALLO(historial.cargar(), ErrorCifrado::formatoDesconocido); }},
      {"other key", [&] { sellar(fichero, cifradoDe(8), "[]"); },
       [&] { EXPECT_FALLO(historial.cargar(), ErrorCifrado::noSeAbre); }},
      {"not JSON", [&] { sellar(fichero, cifrado, "{"); },
       [&] { EXPECT_FALLO(historial.cargar(), ErrorJSON::malFormado); }},
      {"object without notebooks", [&] { sellar(fichero, cifrado, R"({"notas":[]})"); },
       [&] { EXPECT_FALLO(historial.cargar(), ErrorJSON::faltaClave); }},
      {"a list with a broken note",
       [&] { sellar(fichero, cifrado, R"([{"id":"00000000-0000-4000-8000-000000000001","texto":"x"}])"); },
       [&] { EXPECT_FALLO(historial.cargar(), ErrorJSON::tipoEquivocado); }},
      {"a folder", [&] { fs::remove(fichero); fs::create_directories(fichero); },
       [&] { EXPECT_FALLO(historial.cargar(), ErrorDeFichero::noSeLee); }},
  };
  // The cases reuse one path and depend on their order: the folder case comes last because the
  // earlier ones need to write a plain file there.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.preparar();
    c.comprobar();
    EXPECT_EQ(idsDe(historial.notas()), ids({1}));
  }
}

TEST_F(HistorialTest, AnObjectWithoutTombstonesReads) {
  // `borradas` may be missing from the object, whereas a missing `libretas` is an error, as the
  // cases above show.
  sellar(fichero, cifrado, R"({"notas":[],"libretas":[{"id":"00000000-0000-4000-8000-000000000050","nombre":"L","color":"rojo","secciones":[]}]})");
  historial.cargar();
  EXPECT_EQ(historial.libretas().size(), 1u);
  EXPECT_TRUE(historial.borradas().empty());
}

TEST_F(HistorialTest, WriteFailuresKeepTheChangeForTheNextWrite) {
  // A plain file stands where the store needs a folder, so the failure comes before there is
  // anything to write into.
  pruebas::escribir(carpeta / "datos", "un fichero donde va la carpeta");
  EXPECT_FALLO(historial.guardar(nota(1, "a")), ErrorDeFichero::noSeCrea);
  EXPECT_EQ(idsDe(historial.notas()), ids({1}));

  fs::remove(carpeta / "datos");
  Nota rara = nota(2, "b");
  // JSON has no form for NaN, so the save fails while encoding and no file appears.
  rara.marcas = std::vector<double>{1.0, std::nan("")};
  EXPECT_FALLO(historial.guardar(rara), ErrorJSON::noFinito);
  EXPECT_FALSE(fs::exists(fichero));

  // Deleting note 2 takes the value that cannot be encoded out of memory. The same call then
  // writes note 1, pending since the first failure.
  historial.borrar(id(2));
  Historial otro(fichero, cifrado);
  otro.cargar();
  EXPECT_EQ(idsDe(otro.notas()), ids({1}));
}

TEST_F(HistorialTest, OpensTellsWhetherAFileOpensWithAKey) {
  // An absent file counts as one that opens, since nothing in it contradicts the key.
  EXPECT_TRUE(Historial::seAbre(carpeta / "nada", cifrado));
  historial.guardar(nota(1, "a"));
  EXPECT_TRUE(Historial::seAbre(fichero, cifrado));
  EXPECT_FALSE(Historial::seAbre(fichero, cifradoDe(8)));
  pruebas::escribir(carpeta / "basura", "cualquier cosa");
  EXPECT_FALSE(Historial::seAbre(carpeta / "basura", cifrado));
  sellar(carpeta / "no-json", cifrado, "no es json");
  EXPECT_TRUE(Historial::seAbre(carpeta / "no-json", cifrado));  // the JSON is not looked at
}

// --- Notebooks and sections ------------------------------------------------------------------

TEST_F(HistorialTest, SavingNotebooksTrimsRefusesBlanksAndReplacesInPlace) {
  // Names lose line breaks at their ends as well as spaces, unlike search queries, where a line
  // break is kept.
  historial.guardarLibreta(libreta(50, "  Trabajo \n"));
  historial.guardarLibreta(libreta(60, "Casa"));
  ASSERT_EQ(historial.libretas().size(), 2u);
  EXPECT_EQ(historial.libretas()[0].nombre, "Trabajo");

  const auto antes = huellaDe(fichero);
  // A name that is blank once trimmed is ignored without an error and without a write, hence the
  // equal fingerprints.
  historial.guardarLibreta(libreta(70, " \t\n "));
  EXPECT_EQ(historial.libretas().size(), 2u);
  EXPECT_EQ(huellaDe(fichero), antes);

  Libreta renombrada = libreta(50, "Oficina", {51});
  renombrada.color = "verde";
  renombrada.secciones[0].nombre = " con espacios ";  // section names are kept as they are
  historial.guardarLibreta(renombrada);
  ASSERT_EQ(historial.libretas().size(), 2u);
  // The renamed notebook stays at position 0; unlike notes, notebooks do not move to the front
  // when saved.
  EXPECT_EQ(historial.libretas()[0], renombrada);
  EXPECT_EQ(historial.libretas()[1].nombre, "Casa");
}

TEST_F(HistorialTest, ANotebookThatLosesASectionTakesItFromItsNotesOnly) {
  // A note of another notebook naming the same section id, as a merge may leave it.
  Nota ajena = nota(3, "en otra libreta, con la seccion 51");
  // This pairing is put in through `juntar`, because `mover` drops a section that does not belong
  // to the target notebook.
  ajena.libreta = id(60);
  ajena.seccion = id(51);
  historial.juntar({{ajena}, {libreta(50, "L", {51, 52}), libreta(60, "M")}, std::nullopt});
  historial.guardar(nota(1, "en 51"));
  historial.guardar(nota(2, "en 52"));
  historial.mover(id(1), id(50), id(51));
  historial.mover(id(2), id(50), id(52));

  // Section 51 disappears from notebook 50. Note 1 loses the section and keeps the notebook; note
  // 3 names the same section but sits in notebook 60, so it is left alone.
  historial.guardarLibreta(libreta(50, "L", {52}));
  const auto notas = historial.notas();
  EXPECT_EQ(buscarNota(notas, 1)->libreta, id(50));
  EXPECT_EQ(buscarNota(notas, 1)->seccion, std::nullopt);
  EXPECT_EQ(buscarNota(notas, 2)->seccion, id(52));
  EXPECT_EQ(buscarNota(notas, 3)->seccion, id(51));
}

TEST_F(HistorialTest, DeletingANotebookDetachesItsNotesWithoutATombstone) {
  historial.guardarLibreta(libreta(50, "L", {51}));
  historial.guardar(nota(1, "a"));
  historial.mover(id(1), id(50), id(51));
  // The notes stay and only lose their notebook and section. Without a tombstone, another writer's
  // copy can bring the notebook back, as the next test shows.
  historial.borrarLibreta(id(50));
  EXPECT_TRUE(historial.libretas().empty());
  ASSERT_EQ(historial.notas().size(), 1u);
  EXPECT_EQ(historial.notas()[0].libreta, std::nullopt);
  EXPECT_EQ(historial.notas()[0].seccion, std::nullopt);
  EXPECT_TRUE(historial.borradas().empty());

  const auto antes = huellaDe(fichero);
  // Unlike `mover`, this writes even when the id is unknown.
  historial.borrarLibreta(id(99));
  EXPECT_NE(huellaDe(fichero), antes);
}

TEST_F(HistorialTest, ADeletedNotebookComesBackFromAnotherWritersCopyButNotItsNotes) {
  historial.guardarLibreta(libreta(50, "L"));
  historial.guardar(nota(1, "a"));
  historial.mover(id(1), id(50), std::nullopt);

  Historial otro(fichero, cifrado);
  otro.cargar();
  // This rewrites the file with notebook 50 still in it and note 1 still inside, under a
  // fingerprint `historial` has not seen.
  otro.guardar(nota(2, "b"));

  // The merge before the write finds notebook 50 in the file and no tombstone against it, so it
  // returns. Note 1 exists on both sides, and memory's copy, already detached, wins.
  historial.borrarLibreta(id(50));
  EXPECT_EQ(historial.libretas().size(), 1u);
  EXPECT_EQ(buscarNota(historial.notas(), 1)->libreta, std::nullopt);
}

TEST_F(HistorialTest, NotesOfANotebookAndSection) {
  historial.guardarLibreta(libreta(50, "L", {51}));
  for (int n : {1, 2, 3}) historial.guardar(nota(n, "nota"));
  historial.mover(id(1), id(50), id(51));
  historial.mover(id(2), id(50), std::nullopt);
  // A notebook without a section asks for all its notes, whatever their section, so note 1 appears
  // in the first two rows. No notebook asks for the loose notes, and a section without a notebook
  // matches nothing.
  const struct {
    std::optional<Uuid> libreta, seccion;
    std::vector<Uuid> notas;
  } casos[] = {
      {id(50), std::nullopt, ids({2, 1})},
      {id(50), id(51), ids({1})},
      {std::nullopt, std::nullopt, ids({3})},
      {std::nullopt, id(51), {}},
      {id(99), std::nullopt, {}},
  };
  for (const auto& c : casos) EXPECT_EQ(idsDe(historial.notas(c.libreta, c.seccion)), c.notas);
}

TEST_F(HistorialTest, MovingANote) {
  historial.guardarLibreta(libreta(50, "L", {51}));
  historial.guardarLibreta(libreta(60, "M", {61}));
  historial.guardar(nota(1, "a"));
  // Reads the place afresh each time and returns it by value, so a result does not change with
  // later moves.
  const auto donde = [&] {
    const Nota n = historial.notas()[0];
    return std::pair(n.libreta, n.seccion);
  };
  historial.mover(id(1), id(50), id(51));
  EXPECT_EQ(donde(), std::pair(std::optional(id(50)), std::optional(id(51))));
  // Section 51 belongs to notebook 50, so the note does move to 60 but arrives without a section.
  historial.mover(id(1), id(60), id(51));  // a section of another notebook
  EXPECT_EQ(donde(), std::pair(std::optional(id(60)), std::optional<Uuid>()));
  historial.mover(id(1), id(60), id(61));

  const auto antes = huellaDe(fichero);
  historial.mover(id(1), id(99), std::nullopt);  // unknown notebook: nothing at all
  // An unknown target or note stops the move before the write, which the unchanged fingerprint
  // confirms.
  historial.mover(id(98), id(50), std::nullopt);  // unknown note
  EXPECT_EQ(donde(), std::pair(std::optional(id(60)), std::optional(id(61))));
  EXPECT_EQ(huellaDe(fichero), antes);

  historial.mover(id(1), std::nullopt, id(61));  // a section without a notebook is ignored
  EXPECT_EQ(donde(), std::pair(std::optional<Uuid>(), std::optional<Uuid>()));
}

TEST_F(HistorialTest, SettingATitleByHand) {
  historial.guardar(nota(1, "Algo que decir"));
  historial.ponerTitulo("  Compra  ", id(1));
  EXPECT_EQ(historial.notas()[0].titulo, "Compra");
  // A blank title clears the stored one, leaving it absent rather than empty.
  historial.ponerTitulo(" \n ", id(1));
  EXPECT_EQ(historial.notas()[0].titulo, std::nullopt);
  const auto antes = huellaDe(fichero);
  historial.ponerTitulo("X", id(2));
  EXPECT_EQ(huellaDe(fichero), antes);
  // An absent title is proposed afresh at the next save.
  historial.guardar(nota(1, "Nuevo texto"));
  EXPECT_EQ(historial.notas()[0].titulo, "Nuevo texto");
}

// --- Real concurrent writers -----------------------------------------------------------------

// Saves its notes `desde`..`desde+cuantas-1`, and deletes every fifth one it wrote and the
// matching note of the other writer (which may not exist yet: its tombstone keeps it out).
void escritor(const fs::path& fichero, int desde, int otro, int cuantas) {
  // Each writer has a store of its own, so the two share nothing but the file and its lock, and
  // they need the same key to merge each other's notes.
  Historial h(fichero, cifradoDe(7));
  h.cargar();
  for (int i = 0; i < cuantas; ++i) {
    h.guardar(nota(desde + i, "nota " + std::to_string(desde + i), desde + i));
    // With `desde` 1000 and `otro` 2000, the round `i` = 4 deletes 1002, which this writer has
    // saved, and 2003, which the other may not have reached.
    if (i % 5 == 4) h.borrar(std::vector<Uuid>{id(desde + i - 2), id(otro + i - 1)});
  }
}

// Works out the survivors without the store. With 1000 and 2000, the round `i` = 4 removes 1002
// and 2003 for one writer and 2002 and 1003 for the other, so six of every ten notes remain: 60
// when `cuantas` is 50.
std::set<Uuid> esperadas(int a, int b, int cuantas) {
  std::set<Uuid> quedan;
  for (int i = 0; i < cuantas; ++i) quedan.insert({id(a + i), id(b + i)});
  for (int i = 4; i < cuantas; i += 5)
    for (Uuid x : {id(a + i - 2), id(b + i - 1), id(b + i - 2), id(a + i - 1)}) quedan.erase(x);
  return quedan;
}

void comprobarFinal(const fs::path& fichero, int a, int b, int cuantas) {
  Historial final(fichero, cifradoDe(7));
  final.cargar();
  const std::vector<Uuid> todas = idsDe(final.notas());
  const std::set<Uuid> halladas(todas.begin(), todas.end());
  // The set drops repeated ids, so equal sizes prove that no note is stored twice.
  EXPECT_EQ(todas.size(), halladas.size());
  EXPECT_EQ(halladas, esperadas(a, b, cuantas));
  // Each writer buries two ids in every full group of five, which makes 40 tombstones for 50
  // rounds. None may be lost, even when its note never arrived.
  EXPECT_EQ(final.borradas().size(), 4u * (cuantas / 5));
}

TEST(HistorialConcurrente, TwoProcessesLoseNoNoteAndResurrectNoDeletion) {
  pruebas::CarpetaTemporal t;
  const fs::path f = t / "historial.sirel";
  constexpr int kCuantas = 50;
  // The fork comes before either side opens its store, so parent and child do not inherit one from
  // each other.
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  // The child reports only through its exit status, because a failure noted in its memory would
  // not reach the parent's test run. It leaves by `_exit`, which skips destructors and exit
  // handlers, so it does not unwind the test state it copied.
  if (hijo == 0) {
    int salida = 0;
    try {
      escritor(f, 1000, 2000, kCuantas);
    } catch (...) {
      salida = 1;
    }
    ::_exit(salida);
  }
  escritor(f, 2000, 1000, kCuantas);
  int estado = 0;
  // The file is final only once the child has ended, so the wait has to come before the check.
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFEXITED(estado));
  ASSERT_EQ(WEXITSTATUS(estado), 0);
  comprobarFinal(f, 1000, 2000, kCuantas);
}

// Kept apart from the test with processes because a lock owned by a process, such as a POSIX
// record lock, does not hold back another thread of that same process.
TEST(HistorialConcurrente, TwoStoresInOneProcessExcludeEachOther) {
  pruebas::CarpetaTemporal t;
  const fs::path f = t / "historial.sirel";
  constexpr int kCuantas = 30;
  std::thread uno([&] { escritor(f, 1000, 2000, kCuantas); });
  escritor(f, 2000, 1000, kCuantas);
  // Both writers must be done before the file is checked. With 30 rounds each, 60 notes are saved,
  // 24 are buried and 36 remain.
  uno.join();
  comprobarFinal(f, 1000, 2000, kCuantas);
}

}  // namespace
