/*
 * Exercises the journal store against real encrypted files: entries in one file, the shelf of
 * blogs in another, and one file for each attachment. An attachment is written before any entry
 * names it, and saving or deleting an entry then decides which attachment files go. Much of the
 * code guards that order, by making single file operations fail, by running a second process, and
 * by killing a saver at random moments. The rule behind these tests is that a saved entry does not
 * name an attachment whose file is gone. The fixture can open and seal the store's files itself,
 * so a test can look inside them or plant damaged contents.
 */
#include "SirelNucleo/Diario/AlmacenDeDiario.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Plataforma/ficheros/Fallos.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "soporte/Matar.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::Operacion;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;
using plataforma::tiempo::Fecha;
using Tipo = AdjuntoDeDiario::Tipo;

// A missing folder gives an empty set, because the iterator would throw and the store may not have
// made its folder yet.
std::set<std::string> nombresEn(const std::filesystem::path& carpeta) {
  std::set<std::string> nombres;
  if (!std::filesystem::exists(carpeta)) return nombres;
  for (const auto& e : std::filesystem::directory_iterator(carpeta)) nombres.insert(e.path().filename().string());
  return nombres;
}

// Each call makes a new id, so a test that wants to save the same entry again must keep the object
// and not call this twice.
EntradaDeDiario entrada(double fecha, std::string titulo, std::vector<AdjuntoDeDiario> adjuntos = {},
                        std::optional<Uuid> blog = std::nullopt) {
  return EntradaDeDiario(Uuid::nuevo(), Fecha{fecha}, std::move(titulo), "texto", "Lisboa", std::nullopt,
                         std::move(adjuntos), blog);
}

std::vector<std::string> titulos(const std::vector<EntradaDeDiario>& entradas) {
  std::vector<std::string> t;
  for (const auto& e : entradas) t.push_back(e.titulo);
  return t;
}

struct AlmacenDeDiarioTest : ::testing::Test {
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  // Built from the folder and the key store above, which therefore have to be declared first.
  AlmacenDeDiario almacen{t.ruta(), llaves};

  std::filesystem::path diario() const { return t / "diario"; }
  std::filesystem::path entradas() const { return diario() / "entradas.sirel"; }
  std::filesystem::path estanteria() const { return diario() / "blogs.sirel"; }
  std::filesystem::path fichero(const AdjuntoDeDiario& a) const { return diario() / (a.id.texto() + ".adjunto"); }
  // Opens a file with the store's own cipher, so a test can read the JSON as it was stored.
  std::string claro(const std::filesystem::path& f) { return plataforma::base::textoDe(almacen.cifrado().abrir(pruebas::leer(f))); }
  // Seals any text with the right key. What the store then rejects is the contents, not the box
  // around them.
  void sellar(const std::filesystem::path& f, std::string_view texto) {
    std::filesystem::create_directories(f.parent_path());
    pruebas::escribir(f, almacen.cifrado().cerrar(plataforma::base::bytesDe(texto)));
  }
  // Writes the sealed file at once, while no entry names it yet; the test has to save an entry
  // with it.
  AdjuntoDeDiario adjunto(std::string_view bytes, Tipo tipo = Tipo::foto) {
    return almacen.guardarAdjunto(plataforma::base::bytesDe(bytes), tipo);
  }
};

TEST_F(AlmacenDeDiarioTest, NewJournalListsNothingAndLeavesOnlyAKey) {
  EXPECT_EQ(almacen.carpeta(), t / "diario");
  EXPECT_TRUE(almacen.lista().empty());
  EXPECT_FALSE(std::filesystem::exists(diario()));
  // Listing alone created the key, although no folder was made.
  const auto llave = llaves.leer("diario");
  ASSERT_TRUE(llave);
  EXPECT_EQ(llave->size(), 32u);
  EXPECT_EQ(almacen.estanteria("Antes"), EstanteriaDeDiario{});
  EXPECT_FALSE(std::filesystem::exists(diario()));
  // Later calls must find this key again. A new one would leave files sealed before it unreadable.
  EXPECT_EQ(llaves.leer("diario"), llave);
}

TEST_F(AlmacenDeDiarioTest, ListingIsLatestFirstAndStableForEqualDates) {
  for (const auto& [fecha, titulo] : std::vector<std::pair<double, std::string>>{{1, "uno"}, {3, "tres"}, {2, "dos"}}) {
    almacen.guardar(entrada(fecha, titulo));
  }
  EXPECT_EQ(titulos(almacen.lista()), (std::vector<std::string>{"tres", "dos", "uno"}));

  // Equal dates, so only the order of saving can decide between the two.
  const EntradaDeDiario a = entrada(5, "a"), b = entrada(5, "b");
  almacen.guardar(a);
  almacen.guardar(b);
  EXPECT_EQ(titulos(almacen.lista()), (std::vector<std::string>{"a", "b", "tres", "dos", "uno"}));
  almacen.guardar(a);  // re-saved: behind every entry of its date
  EXPECT_EQ(titulos(almacen.lista()), (std::vector<std::string>{"b", "a", "tres", "dos", "uno"}));
  EXPECT_EQ(almacen.lista().size(), 5u);
  // A second store over the same folder and keys gives the same list, so the order survives in the
  // file and not just in the object.
  EXPECT_EQ(AlmacenDeDiario(t.ruta(), llaves).lista(), almacen.lista());
}

TEST_F(AlmacenDeDiarioTest, AttachmentsAreSealedAndDroppedOnesRemovedOnSave) {
  const AdjuntoDeDiario foto = adjunto("jpeg"), video = almacen.guardarAdjunto(plataforma::base::bytesDe("mp4"), Tipo::video, 12.5),
                        voz = adjunto("m4a", Tipo::voz);
  EXPECT_EQ(video.tipo, Tipo::video);
  EXPECT_EQ(video.duracion, 12.5);
  const Bytes sellado = pruebas::leer(fichero(foto));
  EXPECT_EQ(plataforma::base::textoDe(plataforma::base::VistaDeBytes(sellado).first(6)), "SIREL1");
  // Sealing adds 34 bytes, counting the six of the prefix just checked, to the four of "jpeg".
  EXPECT_EQ(sellado.size(), 4u + 34u);
  EXPECT_FALSE(std::filesystem::exists(entradas()));  // attachments alone touch no entry
  EXPECT_EQ((std::filesystem::status(fichero(foto)).permissions() & std::filesystem::perms::all),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  EntradaDeDiario e = entrada(1, "con tres", {foto, video, voz});
  almacen.guardar(e);
  // Leaving the video out of the list and saving is what removes its file; there is no separate
  // call for it.
  e.adjuntos = {foto, voz};
  almacen.guardar(e);
  EXPECT_FALSE(std::filesystem::exists(fichero(video)));
  EXPECT_EQ(almacen.datos(foto), plataforma::base::bytesDe("jpeg"));
  EXPECT_EQ(almacen.datos(voz), plataforma::base::bytesDe("m4a"));
  // A missing file gives no value and does not throw.
  EXPECT_EQ(almacen.datos(video), std::nullopt);
  EXPECT_EQ(almacen.lista(), std::vector<EntradaDeDiario>{e});

  // An entry naming attachments that have no file is saved as it is.
  const EntradaDeDiario sinFicheros = entrada(2, "sin ficheros", {AdjuntoDeDiario(Uuid::nuevo(), Tipo::foto)});
  almacen.guardar(sinFicheros);
  EXPECT_EQ(almacen.lista().front(), sinFicheros);
}

TEST_F(AlmacenDeDiarioTest, BorrarRemovesTheEntryThenItsFilesAndUnknownIdsChangeNothing) {
  // Without an entries file, deleting creates it with an empty list.
  almacen.borrar(Uuid::nuevo());
  EXPECT_EQ(claro(entradas()), "[]");

  const AdjuntoDeDiario foto = adjunto("jpeg"), otra = adjunto("png");
  const EntradaDeDiario a = entrada(1, "a", {foto}), b = entrada(2, "b", {otra});
  almacen.guardar(a);
  almacen.guardar(b);
  almacen.borrar(Uuid::nuevo());
  EXPECT_EQ(titulos(almacen.lista()), (std::vector<std::string>{"b", "a"}));
  almacen.borrar(a.id);
  EXPECT_EQ(almacen.lista(), std::vector<EntradaDeDiario>{b});
  // An exact comparison, so a leftover temporary or the deleted entry's attachment would show as
  // an extra name.
  EXPECT_EQ(nombresEn(diario()), (std::set<std::string>{"entradas.sirel", otra.id.texto() + ".adjunto"}));
}

TEST_F(AlmacenDeDiarioTest, DescartarRemovesOnlyUnreferencedFiles) {
  const AdjuntoDeDiario usado = adjunto("usado"), suelto = adjunto("suelto");
  almacen.guardar(entrada(1, "a", {usado}));
  struct Caso {
    const char* que;
    AdjuntoDeDiario adjunto;
    bool quedaFichero;
  };
  // The order matters: the third case discards the file that the second has just removed, and must
  // pass quietly.
  for (const Caso& c : {Caso{"referenced by a saved entry", usado, true}, Caso{"referenced by none", suelto, false},
                        Caso{"file already gone", suelto, false}}) {
    SCOPED_TRACE(c.que);
    almacen.descartar(c.adjunto);
    EXPECT_EQ(std::filesystem::exists(fichero(c.adjunto)), c.quedaFichero);
  }
}

TEST_F(AlmacenDeDiarioTest, EstaVacia) {
  struct Caso {
    const char* que;
    std::string titulo, texto;
    std::size_t adjuntos;
    bool vacia;
  };
  // Place, country and blog are filled in for every row, so the rows expected to be empty show
  // that these three do not count. A single attachment is enough to make an entry not empty.
  for (const Caso& c : {Caso{"blank title, a line feed, a place", "   ", "\n", 0, true},
                        Caso{"the same with one attachment", "   ", "\n", 1, false},
                        Caso{"a title", "Día 1", "", 0, false}, Caso{"a text", "", " x ", 0, false},
                        Caso{"tabs and no-break space", "\t", "\u00A0\r\n", 0, true}}) {
    SCOPED_TRACE(c.que);
    EntradaDeDiario e = entrada(0, c.titulo);
    e.texto = c.texto;
    e.lugar = "Oporto";
    e.pais = "PT";
    e.blog = Uuid::nuevo();
    for (std::size_t i = 0; i < c.adjuntos; ++i) e.adjuntos.emplace_back(Uuid::nuevo(), Tipo::voz);
    EXPECT_EQ(e.estaVacia(), c.vacia);
  }
}

TEST_F(AlmacenDeDiarioTest, JsonLeavesAbsentOptionalsOutAndReadsThemBack) {
  const Uuid id = *Uuid::desdeTexto("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
  const Uuid ad = *Uuid::desdeTexto("00000000-0000-0000-0000-0000000000ab");
  // Country, blog and duration are absent here, and the JSON must leave their keys out instead of
  // writing null. The empty place is an ordinary string and stays. Ids read in lower case come out
  // in upper case.
  const EntradaDeDiario e(id, Fecha{10.5}, "T", "x", "", std::nullopt, {AdjuntoDeDiario(ad, Tipo::voz)});
  EXPECT_EQ(plataforma::json::codificar(e),
            R"({"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","fecha":10.5,"titulo":"T","texto":"x","lugar":"",)"
            R"("adjuntos":[{"id":"00000000-0000-0000-0000-0000000000AB","tipo":"voz"}]})");
  EntradaDeDiario llena = e;
  // An empty country is present, unlike the absent one above, and has to come back as an empty
  // string.
  llena.pais = "";
  llena.blog = ad;
  llena.adjuntos[0].duracion = 3;
  almacen.guardar(llena);
  EXPECT_EQ(almacen.lista(), std::vector<EntradaDeDiario>{llena});
  // Equal entries must have equal hashes, or hashed containers would treat a copy as another
  // entry.
  EXPECT_EQ(std::hash<EntradaDeDiario>{}(llena), std::hash<EntradaDeDiario>{}(EntradaDeDiario(llena)));
}

TEST_F(AlmacenDeDiarioTest, DamagedEntriesFilesFailEveryOperationAndAreNotRewritten) {
  const AdjuntoDeDiario foto = adjunto("jpeg");
  const EntradaDeDiario e = entrada(1, "a", {foto});
  almacen.guardar(e);
  const Json bueno = Json::parse(claro(entradas()));
  struct Caso {
    const char* que;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*estropear)(Json&);
    ErrorJSON error;
  };
  const Caso casos[] = {
      {"tipo outside the three", [](Json& j) { j[0]["adjuntos"][0]["tipo"] = "audio"; }, ErrorJSON::valorNoValido},
      {"no titulo", [](Json& j) { j[0].erase("titulo"); }, ErrorJSON::faltaClave},
      {"no lugar", [](Json& j) { j[0].erase("lugar"); }, ErrorJSON::faltaClave},
      {"no adjuntos", [](Json& j) { j[0].erase("adjuntos"); }, ErrorJSON::faltaClave},
      {"attachment without id", [](Json& j) { j[0]["adjuntos"][0].erase("id"); }, ErrorJSON::faltaClave},
      {"fecha as text", [](Json& j) { j[0]["fecha"] = "ayer"; }, ErrorJSON::tipoEquivocado},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // A fresh copy on each turn, so the damage of one case does not carry over into the next.
    Json j = bueno;
    c.estropear(j);
    sellar(entradas(), j.dump());
    // Taken after the damage is written: it is the damaged file that must stay, byte for byte,
    // through all five calls.
    const Bytes antes = pruebas::leer(entradas());
    EXPECT_FALLO(almacen.lista(), c.error);
    EXPECT_FALLO(almacen.guardar(entrada(2, "b")), c.error);
    EXPECT_FALLO(almacen.borrar(e.id), c.error);
    EXPECT_FALLO(almacen.descartar(foto), c.error);
    // Asking for the shelf fails as well, so that call also depends on the entries file being
    // readable.
    EXPECT_FALLO(almacen.estanteria("Antes"), c.error);
    EXPECT_EQ(pruebas::leer(entradas()), antes);
    // While the entries cannot be read, nobody can tell whether the attachment is in use, so its
    // file has to stay.
    EXPECT_TRUE(std::filesystem::exists(fichero(foto)));
  }
}

TEST_F(AlmacenDeDiarioTest, ForeignKeysBadKeysAndDamagedBoxesFail) {
  const AdjuntoDeDiario foto = adjunto("jpeg");
  almacen.guardar(entrada(1, "a", {foto}));
  const Bytes antes = pruebas::leer(entradas());

  // An empty key store, so this second journal cannot have the key that sealed the files.
  AlmacenDeLlavesEnMemoria otras;
  const AlmacenDeDiario ajeno(t.ruta(), otras);
  EXPECT_FALLO(ajeno.lista(), ErrorCifrado::noSeAbre);
  EXPECT_FALLO(ajeno.guardar(entrada(2, "b")), ErrorCifrado::noSeAbre);
  EXPECT_FALLO(ajeno.datos(foto), ErrorCifrado::noSeAbre);
  EXPECT_EQ(pruebas::leer(entradas()), antes);

  const plataforma::base::BytesSecretos llave = *llaves.leer("diario");
  // One byte short of the 32 a key needs. The real key is kept above and put back afterwards.
  llaves.guardar(Bytes(31, 7), "diario");
  EXPECT_FALLO(almacen.lista(), ErrorCifrado::formatoDesconocido);
  EXPECT_FALLO(almacen.guardarAdjunto(plataforma::base::bytesDe("x"), Tipo::foto), ErrorCifrado::formatoDesconocido);
  llaves.guardar(llave, "diario");

  // Valid JSON, but never sealed, so it is turned away for its format before any decryption
  // counts.
  pruebas::escribir(entradas(), std::string_view("[]"));
  EXPECT_FALLO(almacen.lista(), ErrorCifrado::formatoDesconocido);
  Bytes sellado = pruebas::leer(fichero(foto));
  // Index 10 lies behind the six-byte prefix. The format is still recognised and the failure comes
  // from authentication, hence another error than the one above.
  sellado[10] ^= 1;
  pruebas::escribir(fichero(foto), sellado);
  EXPECT_FALLO(almacen.datos(foto), ErrorCifrado::noSeAbre);

  llaves.averiar([](const std::string&, const std::string&) { throw std::runtime_error("llavero caído"); });
  // The key store's own exception comes through unchanged, not turned into one of the store's
  // errors.
  EXPECT_THROW(almacen.lista(), std::runtime_error);
  EXPECT_EQ(almacen.datos(AdjuntoDeDiario(Uuid::nuevo(), Tipo::foto)), std::nullopt);  // no file: no key store
}

// The entries file is written before any attachment file goes, so it never names a missing one.
TEST_F(AlmacenDeDiarioTest, FailedWritesKeepAttachmentsAndFailedRemovalsKeepTheSave) {
  const AdjuntoDeDiario foto = adjunto("jpeg"), voz = adjunto("m4a", Tipo::voz);
  EntradaDeDiario e = entrada(1, "a", {foto, voz});
  almacen.guardar(e);
  const std::vector<EntradaDeDiario> antes = almacen.lista();

  struct Caso {
    const char* que;
    Operacion operacion;
    ErrorDeFichero error;
    bool guardada;  // the entries file holds the change
  };
  // The two operations fall on either side of the moment the change takes effect: before the
  // rename the old entries stand, while at the removal the new ones are already in place.
  const Caso casos[] = {
      {"the entries file cannot be renamed into place", Operacion::renombrar, ErrorDeFichero::noSeEscribe, false},
      {"the attachment file cannot be removed", Operacion::quitar, ErrorDeFichero::noSeBorra, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    for (const bool borrando : {false, true}) {
      SCOPED_TRACE(borrando ? "borrar" : "guardar");
      // Undoes what the previous turn changed. The entry is whole again and names both
      // attachments, so `antes` is once more the right state to compare with.
      almacen.guardar(e);
      EntradaDeDiario menos = e;
      menos.adjuntos = {foto};
      {
        // Makes the first operation of this kind fail. The block ends the fault before the checks
        // below, which use the store themselves.
        plataforma::ficheros::FalloEnLaVez fallo(c.operacion, 1);
        plataforma::ficheros::ConFallos con(fallo);
        if (borrando) {
          EXPECT_FALLO(almacen.borrar(e.id), c.error);
        } else {
          EXPECT_FALLO(almacen.guardar(menos), c.error);
        }
      }
      const std::vector<EntradaDeDiario> ahora = almacen.lista();
      // With no write the old list stands. With one, deleting leaves no entry, and saving leaves
      // the entry with the photo alone.
      const std::vector<EntradaDeDiario> esperadas =
          !c.guardada ? antes : borrando ? std::vector<EntradaDeDiario>{} : std::vector<EntradaDeDiario>{menos};
      EXPECT_EQ(ahora, esperadas);
      // Every attachment a saved entry names still has its file.
      for (const auto& x : ahora) {
        for (const auto& a : x.adjuntos) EXPECT_TRUE(std::filesystem::exists(fichero(a))) << a.id.texto();
      }
      EXPECT_TRUE(std::filesystem::exists(fichero(voz)));  // first removal failed, or no write
      // No temporary is left beside the files.
      for (const auto& nombre : nombresEn(diario())) EXPECT_NE(nombre.front(), '.') << nombre;
    }
  }
}

// An attachment made and not yet saved in an entry stays while its maker lives, whatever
// saves run meanwhile, here or in another process; once its maker is gone, the next save
// removes it.
TEST_F(AlmacenDeDiarioTest, AnUnsavedAttachmentStaysWhileItsMakerLives) {
  const AdjuntoDeDiario mio = adjunto("mío");
  almacen.guardar(entrada(1, "otra"));
  EXPECT_TRUE(std::filesystem::exists(fichero(mio)));

  // One pipe for each direction, so each process can wait for a definite point in the other and no
  // sleeps are needed.
  int alPadre[2], alHijo[2];
  ASSERT_EQ(::pipe(alPadre), 0);
  ASSERT_EQ(::pipe(alHijo), 0);
  // The key already exists, made while storing the first attachment. The child inherits it in its
  // copy of the in-memory key store, so both processes can open the same files.
  const pid_t otro = ::fork();
  ASSERT_GE(otro, 0);
  if (otro == 0) {  // makes one of its own, lets the parent save, then ends
    const char listo = 'x';
    try {
      const AdjuntoDeDiario suyo = adjunto("suyo");
      const std::string id = suyo.id.texto();
      if (::write(alPadre[1], id.data(), id.size()) != static_cast<ssize_t>(id.size())) ::_exit(1);
      almacen.guardar(entrada(2, "del otro"));  // its save leaves the parent's attachment
      if (::write(alPadre[1], &listo, 1) != 1) ::_exit(1);
      char seguir = 0;
      // Blocks until the parent has done its save. Ending earlier would make the child's
      // attachment fair game for that save.
      if (::read(alHijo[0], &seguir, 1) != 1) ::_exit(1);
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  std::string suyo(36, '\0');
  // An id's text has 36 characters. So short a pipe write arrives in one piece, and asking for
  // exactly 36 leaves the following signal byte unread.
  ASSERT_EQ(::read(alPadre[0], suyo.data(), suyo.size()), 36);
  char listo = 0;
  // This byte comes after the child's save, so the next check really looks at what that save left
  // behind.
  ASSERT_EQ(::read(alPadre[0], &listo, 1), 1);
  EXPECT_TRUE(std::filesystem::exists(fichero(mio)));
  // Only the id matters for finding the file, so the attachment can be rebuilt from the text sent
  // over.
  const AdjuntoDeDiario delOtro(*Uuid::desdeTexto(suyo), Tipo::foto);
  almacen.guardar(entrada(3, "mientras vive"));
  EXPECT_TRUE(std::filesystem::exists(fichero(delOtro)));

  ASSERT_EQ(::write(alHijo[1], &listo, 1), 1);
  int estado = 0;
  // The child must be gone before the next save, since that save is expected to clear away what it
  // left.
  ASSERT_EQ(::waitpid(otro, &estado, 0), otro);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  for (const int fd : {alPadre[0], alPadre[1], alHijo[0], alHijo[1]}) ::close(fd);
  almacen.guardar(entrada(4, "después"));
  EXPECT_FALSE(std::filesystem::exists(fichero(delOtro)));
  // The same save spares this one: its maker is the parent, which is still running.
  ASSERT_TRUE(std::filesystem::exists(fichero(mio)));

  // Saved in an entry it is named; dropped from it, it goes.
  EntradaDeDiario conMio = entrada(5, "con el mío", {mio});
  almacen.guardar(conMio);
  EXPECT_EQ(almacen.datos(mio), plataforma::base::bytesDe("mío"));
  conMio.adjuntos.clear();
  almacen.guardar(conMio);
  EXPECT_FALSE(std::filesystem::exists(fichero(mio)));
}

TEST_F(AlmacenDeDiarioTest, FailedAttachmentWriteLeavesNoFile) {
  plataforma::ficheros::FalloEnLaVez fallo(Operacion::escribir, 1, ENOSPC);
  {
    plataforma::ficheros::ConFallos con(fallo);
    EXPECT_FALLO(adjunto("jpeg"), ErrorDeFichero::noSeEscribe);
  }
  // Neither the attachment nor a half-written temporary may remain; a folder that was not made
  // passes too.
  EXPECT_EQ(nombresEn(diario()), std::set<std::string>{});
}

// The bytes of attachment number `n`: its number, then padding.
Bytes adjuntoDeVersion(int n) {
  Bytes b = plataforma::base::bytesDe("adjunto " + std::to_string(n) + " ");
  // The length varies with the number, so a file mixed from two versions would not match either.
  // Version 7 has 60,000 + 2 × 1,000 = 62,000 bytes.
  b.resize(60'000 + static_cast<std::size_t>(n % 5) * 1'000, 0x5A);
  return b;
}

// A saver killed at any moment: every file opens as some version, no saved entry names an
// attachment whose file is gone, and the next save leaves no temporary and no unnamed file.
TEST_F(AlmacenDeDiarioTest, AKilledSaverLeavesEveryFileWholeAndNoNamedAttachmentMissing) {
  // Chosen anew for every run and shown on failure, so the same series of waits can be used again.
  const unsigned semilla = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(semilla));
  std::mt19937 azar(semilla);
  std::uniform_int_distribution<int> espera(0, 40'000);  // microseconds
  const std::vector<Uuid> ids = {Uuid::nuevo(), Uuid::nuevo(), Uuid::nuevo()};
  almacen.lista();  // the key exists before the child starts, so parent and child share it
  int nombrados = 0;
  for (int vuelta = 0; vuelta < 30; ++vuelta) {
    SCOPED_TRACE("round " + std::to_string(vuelta));
    // A range of numbers for each round, so versions from different rounds are not confused. The
    // last starts at 29,000,000, well within an int.
    const int desde = vuelta * 1'000'000;
    ASSERT_TRUE(pruebas::matarAlRato(std::chrono::microseconds(espera(azar)), [&] {
      // Has no end of its own; the kill stops it wherever it happens to be.
      for (int n = desde;; ++n) {
        const AdjuntoDeDiario a = almacen.guardarAdjunto(adjuntoDeVersion(n), Tipo::foto);
        // Three ids in rotation, so a later version replaces an entry along with its attachment
        // and the removal of old files is also cut short at times.
        EntradaDeDiario e(ids[static_cast<std::size_t>(n % 3)], Fecha{double(n)}, "v" + std::to_string(n), "",
                          "", std::nullopt, {a});
        almacen.guardar(e);
        almacen.guardarBlog({ids[0], "blog " + std::to_string(n), std::nullopt, Fecha{double(n)}});
        // Deletes the entry just saved, one version in seven, so that kills can fall inside a
        // deletion as well.
        if (n % 7 == 6) almacen.borrar(e.id);
      }
    }));

    for (const EntradaDeDiario& e : almacen.lista()) {
      for (const AdjuntoDeDiario& a : e.adjuntos) {
        ++nombrados;
        const auto bytes = almacen.datos(a);
        ASSERT_TRUE(bytes) << e.titulo << " names an attachment that is not there";
        // The title carries the version: "v12" gives 12, from which the expected bytes are built
        // again. An attachment from another version would not match.
        EXPECT_EQ(*bytes, adjuntoDeVersion(std::stoi(e.titulo.substr(1))));
      }
    }
    // Every attachment file opens whole, named or not; the shelf opens too.
    for (const std::string& nombre : nombresEn(diario())) {
      // Skips the two store files and any temporaries, which a kill may leave behind at this
      // point.
      if (!nombre.ends_with(".adjunto") || nombre.starts_with(".")) continue;
      const auto id = Uuid::desdeTexto(nombre.substr(0, 36));
      ASSERT_TRUE(id) << nombre;
      const auto bytes = almacen.datos(AdjuntoDeDiario(*id, Tipo::foto));
      ASSERT_TRUE(bytes) << nombre;
      // The number starts after the eight characters of "adjunto " and stoi stops at the space
      // behind it. The file thus names its own version, and every byte is compared with that
      // version.
      EXPECT_EQ(*bytes, adjuntoDeVersion(std::stoi(plataforma::base::textoDe(*bytes).substr(8)))) << nombre;
    }
    // The first round may be killed before a shelf was ever written, so a missing file counts as
    // an empty shelf.
    const EstanteriaDeDiario estante = FicheroCifrado<EstanteriaDeDiario>(estanteria(), almacen.cifrado()).leer().value_or(EstanteriaDeDiario{});
    // The child saves its blog under the same id each time, so there is at most one.
    EXPECT_LE(estante.blogs.size(), 1u);
  }
  // Without this, kills that came too early in every round would let the test pass having checked
  // no named attachment.
  EXPECT_GT(nombrados, 0);  // not a vacuous run

  // One more save leaves no temporary and no attachment that no entry names: neither one made
  // for an entry whose save was cut, nor one replaced or deleted whose removal was.
  almacen.guardarBlog({ids[1], "después", std::nullopt, Fecha{1}});
  almacen.guardar(entrada(1, "después"));
  // The names allowed to remain: the two store files, plus the attachments that the saved entries
  // name.
  std::set<std::string> suyos{"entradas.sirel", "blogs.sirel"};
  for (const EntradaDeDiario& e : almacen.lista())
    for (const AdjuntoDeDiario& a : e.adjuntos) suyos.insert(a.id.texto() + ".adjunto");
  pruebas::soloLoNombrado(diario(), suyos);
}

}  // namespace
