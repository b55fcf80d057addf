/*
 * Exercises the folder that keeps a recording under way on disk: one sealed state file plus
 * numbered sealed chunks, from which the recording can be picked up after a stop. The tests make a
 * folder with nueva, hand plain audio files to guardarTrozo, and then compare the directory itself
 * with what leer, trozos and abrir report. The rule running through them is that a plain file goes
 * away once its chunk is sealed under its final name, and that a retry neither loses nor doubles a
 * chunk. Failures are provoked with a file size limit, an injector, hard links and a killed child
 * process.
 */
#include "SirelNucleo/Funciones/CarpetaDeGrabacion.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <mutex>
#include <csignal>
#include <limits>
#include <random>
#include <set>

#include "Plataforma/ficheros/Fallos.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "soporte/Matar.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::Ruta;
using plataforma::tiempo::Fecha;
namespace fs = std::filesystem;

// The key is the same on each call, so a test can open or forge files in the folder without going
// through CarpetaDeGrabacion.
Cifrado cifradoDePrueba() { return Cifrado::desdeBytes(pruebas::hex(std::string(64, '7'))); }

const Uuid kId = *Uuid::desdeTexto("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
// The fraction .25 is exact in binary, so the instant can be compared for equality after a trip
// through the JSON text.
constexpr Fecha kInicio{789'000'000.25};

// Keeps the order it is given, so that a comparison also checks the order of trozos.
std::vector<std::string> nombres(const std::vector<Ruta>& rutas) {
  std::vector<std::string> lista;
  for (const auto& r : rutas) lista.push_back(r.filename().string());
  return lista;
}

// Sorted, because a directory iterator promises no order.
std::vector<std::string> nombresEn(const Ruta& carpeta) {
  std::vector<std::string> lista;
  for (const auto& e : fs::directory_iterator(carpeta)) lista.push_back(e.path().filename().string());
  std::sort(lista.begin(), lista.end());
  return lista;
}

struct Grabacion : ::testing::Test {
  pruebas::CarpetaTemporal t;
  // Built from t, which must therefore stay declared before it. The folder is not created here;
  // one test relies on it still being absent.
  Ruta padre = t / "Grabaciones";
  Cifrado cifrado = cifradoDePrueba();

  // A plain chunk file beside the recordings, with `texto` in it.
  Ruta claro(const std::string& nombre, std::string_view texto) {
    const Ruta ruta = t / nombre;
    pruebas::escribir(ruta, texto);
    return ruta;
  }
};

TEST_F(Grabacion, ANewRecordingHasAFreshStateInItsUuidFolder) {
  const auto g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es-ES", kId);
  EXPECT_EQ(g.carpeta(), padre / "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(g.id(), kId);
  EXPECT_EQ(nombresEn(g.carpeta()), std::vector<std::string>{"estado.sirel"});
  const GrabacionEnCurso esperada{kInicio, "es-ES", {}, {}, std::nullopt};
  EXPECT_EQ(g.leer(), esperada);
  // The state is the plain coding: numeric instant, marks left out while absent.
  EXPECT_EQ(plataforma::base::textoDe(cifrado.abrir(pruebas::leer(g.carpeta() / "estado.sirel"))),
            R"({"inicio":789000000.25,"idioma":"es-ES","frases":[],"segmentos":[]})");
  EXPECT_FALSE(g.tieneAlgo());
  // A folder name that is not a UUID gives no id.
  EXPECT_EQ(CarpetaDeGrabacion(t / "abc", cifrado).id(), std::nullopt);
}

TEST_F(Grabacion, ChunksAreNumberedSealedAndListedInPlayingOrder) {
  const auto g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", kId);
  std::vector<std::string> esperados;
  // Ten chunks take the number to two digits, where the zero padding is what keeps chunk 10 after
  // chunk 9 in name order.
  for (int i = 1; i <= 10; ++i) {
    const Ruta plano = claro("plano.m4a", "audio " + std::to_string(i));
    g.guardarTrozo(plano);
    EXPECT_FALSE(fs::exists(plano));  // handed over: the plain file is gone
    esperados.push_back(CarpetaDeGrabacion::nombreDeTrozo(i));
  }
  EXPECT_EQ(esperados.front(), "trozo-000001.sirel");
  EXPECT_EQ(esperados.back(), "trozo-000010.sirel");
  const auto trozos = g.trozos();
  EXPECT_EQ(nombres(trozos), esperados);
  EXPECT_EQ(plataforma::base::textoDe(g.abrir(trozos[2])), "audio 3");
  // Sealing adds 34 bytes, so the 7 bytes of this text take 41 on disk.
  EXPECT_EQ(pruebas::leer(trozos[2]).size(), std::string("audio 3").size() + 34);  // sealed whole
  EXPECT_TRUE(g.tieneAlgo());
  EXPECT_FALLO(CarpetaDeGrabacion(g.carpeta(), Cifrado::desdeBytes(Cifrado::llaveNueva())).abrir(trozos[0]),
               ErrorCifrado::noSeAbre);
}

TEST(NombreDeTrozo, HasAtLeastSixDigitsSoNameOrderIsNumberOrderOnlyUpTo999999) {
  EXPECT_EQ(CarpetaDeGrabacion::nombreDeTrozo(999999), "trozo-999999.sirel");
  EXPECT_EQ(CarpetaDeGrabacion::nombreDeTrozo(1000000), "trozo-1000000.sirel");
  // As text, 1000000 falls between 100000 and 100001: the dot sorts before the digit 0, and at the
  // sixth digit 0 sorts before 1. Past six digits, name order therefore stops being playing order.
  EXPECT_LT(std::string("trozo-100000.sirel"), CarpetaDeGrabacion::nombreDeTrozo(1000000));
  EXPECT_LT(CarpetaDeGrabacion::nombreDeTrozo(1000000), std::string("trozo-100001.sirel"));
  EXPECT_EQ(CarpetaDeGrabacion::nombreDeTrozo(std::numeric_limits<std::int64_t>::max()),
            "trozo-9223372036854775807.sirel");
}

TEST_F(Grabacion, AnyEntryNamedTrozoCountsAsAChunk) {
  const auto g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", kId);
  // The next number is the count of such entries plus one. This file counts as one although it has
  // no number, so the first real chunk becomes 2; the hidden file is not counted.
  pruebas::escribir(g.carpeta() / "trozo-x", "?");
  pruebas::escribir(g.carpeta() / ".oculto", "?");
  EXPECT_TRUE(g.tieneAlgo());
  g.guardarTrozo(claro("p", "uno"));
  EXPECT_EQ(nombres(g.trozos()), (std::vector<std::string>{"trozo-000002.sirel", "trozo-x"}));
}

TEST_F(Grabacion, AFreshStateOverAnOldFolderKeepsItsChunksAndTheirNumbering) {
  auto g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", kId);
  g.guardarTrozo(claro("p", "uno"));
  g.apuntar({"hola"}, {});
  // The new state replaces the old one, phrases included, but the sealed chunk stays and still
  // counts, so the next one takes number 2 instead of writing over number 1.
  g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio.mas(5), "en", kId);
  EXPECT_EQ(g.leer(), (GrabacionEnCurso{kInicio.mas(5), "en", {}, {}, std::nullopt}));
  g.guardarTrozo(claro("p", "dos"));
  EXPECT_EQ(nombres(g.trozos()), (std::vector<std::string>{"trozo-000001.sirel", "trozo-000002.sirel"}));
}

TEST_F(Grabacion, ApuntarReplacesBothListsAndMarcarKeepsMarksApart) {
  const auto g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", kId);
  g.apuntar({"uno"}, {{0, 1, "uno"}});
  g.apuntar({"dos", "tres"}, {{1, 2, "dos"}});
  auto estado = g.leer();
  EXPECT_EQ(estado->frases, (std::vector<std::string>{"dos", "tres"}));
  EXPECT_EQ(estado->segmentos, (std::vector<Segmento>{{1, 2, "dos"}}));
  // Absent marks and an empty list of marks are different states, and the next step moves from one
  // to the other.
  EXPECT_EQ(estado->marcas, std::nullopt);

  // A mark that is not finite is not stored, yet the call still creates the list.
  g.marcar(std::numeric_limits<double>::infinity());
  EXPECT_EQ(g.leer()->marcas, std::vector<double>{});  // unchanged, but now present
  // 12.5 is too close to 12.0 and is dropped, while 13.0, a whole unit away, is kept. 2.0 comes
  // last but is listed first, so marks are held in ascending order.
  for (double m : {12.0, 12.5, 13.0, 2.0}) g.marcar(m);
  EXPECT_EQ(g.leer()->marcas, (std::vector<double>{2.0, 12.0, 13.0}));
  EXPECT_EQ(g.leer()->frases.size(), 2u);
}

TEST_F(Grabacion, WithoutAStateApuntarAndMarcarDoNothing) {
  // Built with the constructor and not with nueva, so there is neither a folder nor a state. Both
  // calls must leave the disk untouched, even the parent folder.
  const CarpetaDeGrabacion g(padre / kId.texto(), cifrado);
  g.apuntar({"hola"}, {});
  g.marcar(1);
  EXPECT_EQ(g.leer(), std::nullopt);
  EXPECT_FALSE(fs::exists(padre));
}

TEST_F(Grabacion, AStateThatDoesNotReadFailsAndIsLeftAsItWas) {
  const auto g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", kId);
  const Ruta estado = g.carpeta() / "estado.sirel";
  const struct {
    const char* caso;
    plataforma::base::Bytes bytes;
  } casos[] = {
      {"another key", Cifrado::desdeBytes(Cifrado::llaveNueva()).cerrar(pruebas::leer(estado))},
      {"not sealed", plataforma::base::bytesDe(R"({"inicio":1})")},
      {"no phrases", cifrado.cerrar(plataforma::base::bytesDe(R"({"inicio":1,"idioma":"es","segmentos":[]})"))},
  };
  // Both apuntar and marcar change an existing state, so they have to read it first. If a failed
  // read were taken for a missing or empty state, they would write over data that may still be
  // recoverable.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    pruebas::escribir(estado, c.bytes);
    EXPECT_THROW(g.leer(), plataforma::base::FalloBase);
    EXPECT_THROW(g.apuntar({"x"}, {}), plataforma::base::FalloBase);
    EXPECT_THROW(g.marcar(1), plataforma::base::FalloBase);
    EXPECT_EQ(pruebas::leer(estado), c.bytes);
    EXPECT_TRUE(g.tieneAlgo());  // never taken for empty
  }
  // The same three kinds of damage again, now with the exact error: a wrong key, bytes that are
  // not in the sealed format, and a state that opens and parses but lacks a member.
  pruebas::escribir(estado, Cifrado::desdeBytes(Cifrado::llaveNueva()).cerrar(plataforma::base::bytesDe("{}")));
  EXPECT_FALLO(g.leer(), ErrorCifrado::noSeAbre);
  pruebas::escribir(estado, "{}");
  EXPECT_FALLO(g.leer(), ErrorCifrado::formatoDesconocido);
  pruebas::escribir(estado, cifrado.cerrar(plataforma::base::bytesDe(R"({"inicio":1,"idioma":"es","segmentos":[]})")));
  EXPECT_FALLO(g.leer(), plataforma::json::ErrorJSON::faltaClave);
}

// A folder is kept when it holds a phrase, a chunk or a state that this key cannot open. The UUIDs
// are created out of order, so the expected list also shows that the result follows the folder
// names and not the order of creation.
TEST_F(Grabacion, PendientesKeepsWhatCanBeRecoveredAndClearsTheRest) {
  const Cifrado otra = Cifrado::desdeBytes(Cifrado::llaveNueva());
  const auto vacia = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", *Uuid::desdeTexto("10000000-0000-4000-8000-000000000000"));
  const auto conFrase = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", *Uuid::desdeTexto("40000000-0000-4000-8000-000000000000"));
  conFrase.apuntar({"hola"}, {});
  const auto conTrozo = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", *Uuid::desdeTexto("30000000-0000-4000-8000-000000000000"));
  conTrozo.guardarTrozo(claro("p", "audio"));
  // A chunk without a state is still audio worth recovering, so this folder must survive the
  // sweep.
  fs::remove(conTrozo.carpeta() / "estado.sirel");
  // Its state cannot be opened with the fixture's key, so nothing tells that it is empty, and it
  // has to be kept.
  const auto otraLlave = CarpetaDeGrabacion::nueva(padre, otra, kInicio, "es", *Uuid::desdeTexto("20000000-0000-4000-8000-000000000000"));
  fs::create_directory(padre / "50000000-0000-4000-8000-000000000000");  // empty folder
  pruebas::escribir(padre / "suelto.txt", "?");                          // stray plain file
  // Links are removed themselves; what they point to stays.
  const Ruta fuera = t / "fuera";
  fs::create_directory(fuera);
  pruebas::escribir(fuera / "mio.txt", "no es una grabacion");
  fs::create_directory_symlink(fuera, padre / "enlace-a-carpeta");
  fs::create_symlink(fuera / "mio.txt", padre / "enlace-a-fichero");

  const auto pendientes = CarpetaDeGrabacion::pendientes(padre, cifrado);
  std::vector<Ruta> carpetas;
  for (const auto& p : pendientes) carpetas.push_back(p.carpeta());
  EXPECT_EQ(carpetas, (std::vector<Ruta>{otraLlave.carpeta(), conTrozo.carpeta(), conFrase.carpeta()}));
  EXPECT_EQ(nombresEn(padre), (std::vector<std::string>{"20000000-0000-4000-8000-000000000000",
                                                        "30000000-0000-4000-8000-000000000000",
                                                        "40000000-0000-4000-8000-000000000000"}));
  EXPECT_FALSE(fs::exists(vacia.carpeta()));
  // Following the links while clearing would have deleted this file.
  EXPECT_EQ(nombresEn(fuera), std::vector<std::string>{"mio.txt"});
  EXPECT_EQ(pendientes[1].leer(), std::nullopt);
  EXPECT_EQ(nombres(pendientes[1].trozos()), std::vector<std::string>{"trozo-000001.sirel"});

  pendientes[1].borrar();
  EXPECT_FALSE(fs::exists(conTrozo.carpeta()));
  // Asking about a parent that does not exist gives an empty list and does not create it.
  EXPECT_EQ(CarpetaDeGrabacion::pendientes(t / "no-hay", cifrado).size(), 0u);
  EXPECT_FALSE(fs::exists(t / "no-hay"));
}

TEST_F(Grabacion, AChunkThatCannotBeReadChangesNothing) {
  const auto g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", kId);
  EXPECT_FALLO(g.guardarTrozo(t / "no-existe.m4a"), ErrorDeFichero::noExiste);
  EXPECT_TRUE(g.trozos().empty());
  // The folder must exist: it is not made for a chunk.
  const CarpetaDeGrabacion sinCarpeta(padre / "otra", cifrado);
  const Ruta plano = claro("p", "audio");
  EXPECT_FALLO(sinCarpeta.guardarTrozo(plano), ErrorDeFichero::noSeEscribe);
  // The audio exists nowhere else at this point, so a failed call must leave it in place.
  EXPECT_TRUE(fs::exists(plano));
  EXPECT_FALSE(fs::exists(padre / "otra"));
}

// Files may not grow beyond `limite` bytes while it lives, so that a write fails part way
// (whatever the user, root included).
class LimiteDeTamano {
 public:
  // Going over the limit raises SIGXFSZ, which ends the process by default. Ignoring the signal
  // first turns that into an ordinary write error that the code under test can report.
  explicit LimiteDeTamano(rlim_t limite) {
    ::getrlimit(RLIMIT_FSIZE, &antes_);
    senal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit nuevo = antes_;
    // Lowers the soft limit alone; an unprivileged process could not raise the hard one again, and
    // the destructor could not restore it.
    nuevo.rlim_cur = limite;
    ::setrlimit(RLIMIT_FSIZE, &nuevo);
  }
  // The limit goes back before the signal handler, so there is no moment when the low limit is in
  // force and the signal could end the process. Both settings belong to the whole process, hence
  // the narrow scopes around its use.
  ~LimiteDeTamano() {
    ::setrlimit(RLIMIT_FSIZE, &antes_);
    std::signal(SIGXFSZ, senal_);
  }

 private:
  rlimit antes_{};
  void (*senal_)(int) = nullptr;
};

TEST_F(Grabacion, AFailedChunkWriteKeepsThePlainFileForAnotherTry) {
  const auto g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", kId);
  g.guardarTrozo(claro("p", "primero"));
  // Eight times the limit set below, so the sealed chunk cannot fit and its write is cut short.
  const std::string audio(8192, 'a');
  const Ruta plano = claro("segundo.m4a", audio);
  {
    SCOPED_TRACE("the write stops part way");
    LimiteDeTamano limite(1024);
    EXPECT_FALLO(g.guardarTrozo(plano), ErrorDeFichero::noSeEscribe);
  }
  {
    SCOPED_TRACE("the rename fails: a folder holds the chunk's name");
    const Ruta primero = g.carpeta() / "trozo-000001.sirel";
    const Ruta ocupado = g.carpeta() / "trozo-000002.sirel";
    // Numbers come from counting entries. With the first chunk moved away, the folder made next is
    // the single one counted, so the next number is 2, exactly the name it occupies, and a file
    // cannot be renamed over a directory.
    fs::rename(primero, t / "aparte");
    fs::create_directory(ocupado);  // the only entry: the next name is its own
    EXPECT_FALLO(g.guardarTrozo(plano), ErrorDeFichero::noSeEscribe);
    EXPECT_TRUE(fs::is_empty(ocupado));
    fs::remove(ocupado);
    fs::rename(t / "aparte", primero);
  }
  // Nothing half-written under a final name, no temporary left, the audio still there.
  EXPECT_EQ(nombresEn(g.carpeta()), (std::vector<std::string>{"estado.sirel", "trozo-000001.sirel"}));
  EXPECT_EQ(pruebas::leer(plano), plataforma::base::bytesDe(audio));
  // After both failures the same file goes in as chunk 2, so the failed tries used up no number.
  g.guardarTrozo(plano);
  EXPECT_FALSE(fs::exists(plano));
  EXPECT_EQ(plataforma::base::textoDe(g.abrir(g.carpeta() / "trozo-000002.sirel")), audio);
}

// Fails the first operation of one kind on a file whose name holds `parte` (a temporary's
// name holds its final name), so that the state's write and the chunk's can fail apart.
class FalloEnFichero final : public plataforma::ficheros::Inyector {
 public:
  // The last argument is how many bytes are let through before the error, which makes a write that
  // stops part way; 0 fails it outright.
  FalloEnFichero(plataforma::ficheros::Operacion operacion, std::string parte, std::size_t escritos)
      : operacion_(operacion), parte_(std::move(parte)), escritos_(escritos) {}
  // Consulted before a file operation takes place. An empty decision lets it go ahead; the other
  // one makes it fail with EIO.
  plataforma::ficheros::Decision antes(plataforma::ficheros::Operacion operacion, const Ruta& ruta) override {
    std::lock_guard<std::mutex> l(mutex_);
    if (hecho_ || operacion != operacion_ || ruta.filename().string().find(parte_) == std::string::npos) return {};
    // Latched, so that just the first match fails and later operations in the same scope run
    // normally.
    hecho_ = true;
    return {EIO, escritos_};
  }
  // Lets a test tell a failure that was handled from one that was never triggered.
  bool hecho() const {
    std::lock_guard<std::mutex> l(mutex_);
    return hecho_;
  }

 private:
  plataforma::ficheros::Operacion operacion_;
  std::string parte_;
  std::size_t escritos_;
  mutable std::mutex mutex_;
  bool hecho_ = false;
};

// Sealing a chunk also rewrites the state, which records the chunk's origin, so a failure in
// either file must undo the whole step. Each case starts from the same folder and the same plain
// file, which also shows that the failure before it left nothing behind.
TEST_F(Grabacion, AChunkWhoseWriteFlushOrRenameFailsLeavesNothingUnderItsNameAndKeepsTheAudio) {
  using plataforma::ficheros::Operacion;
  const auto g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", kId);
  g.guardarTrozo(claro("p", "primero"));
  g.apuntar({"hola"}, {});
  const auto estadoAntes = g.leer();
  const std::string audio(8192, 'a');
  const Ruta plano = claro("segundo.m4a", audio);
  const struct {
    const char* caso;
    Operacion operacion;
    std::size_t escritos;
    const char* fichero;  // the one whose operation fails
  } casos[] = {
      {"the write fails", Operacion::escribir, 0, "trozo-"},
      {"the write stops part way", Operacion::escribir, 1000, "trozo-"},
      {"the flush fails", Operacion::sincronizar, 0, "trozo-"},
      {"the rename fails", Operacion::renombrar, 0, "trozo-"},
      {"the state's write fails", Operacion::escribir, 0, "estado"},
      {"the state's write stops part way", Operacion::escribir, 20, "estado"},
      {"the state's rename fails", Operacion::renombrar, 0, "estado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // A new injector for each case, since one fires a single time.
    FalloEnFichero fallo(c.operacion, c.fichero, c.escritos);
    {
      // The injector is in place just for this call; the checks after the scope use the files
      // undisturbed.
      plataforma::ficheros::ConFallos con(fallo);
      EXPECT_FALLO(g.guardarTrozo(plano), ErrorDeFichero::noSeEscribe);
    }
    // Without this, a case whose operation or file name no longer matched anything could go
    // unnoticed.
    EXPECT_TRUE(fallo.hecho());
    EXPECT_EQ(nombresEn(g.carpeta()), (std::vector<std::string>{"estado.sirel", "trozo-000001.sirel"}));
    EXPECT_EQ(pruebas::leer(plano), plataforma::base::bytesDe(audio));
    EXPECT_EQ(g.leer(), estadoAntes);
  }
  g.guardarTrozo(plano);  // the same file, tried again
  EXPECT_FALSE(fs::exists(plano));
  EXPECT_EQ(nombres(g.trozos()), (std::vector<std::string>{"trozo-000001.sirel", "trozo-000002.sirel"}));
  EXPECT_EQ(plataforma::base::textoDe(g.abrir(g.carpeta() / "trozo-000002.sirel")), audio);
}

// The state of a stop between the chunk's rename and the plain file's removal: the chunk is
// sealed and the very same plain file (same inode, time, size, bytes) is still there. A hard
// link keeps it while guardarTrozo removes its name.
Ruta sellarSinQuitar(const CarpetaDeGrabacion& g, const Ruta& plano) {
  const Ruta copia = plano.parent_path() / (plano.filename().string() + ".enlace");
  // A second name for the same inode. A copy would have another inode and so would not pass for
  // the file that was sealed. It stands in the same folder because a hard link cannot cross file
  // systems.
  fs::create_hard_link(plano, copia);
  g.guardarTrozo(plano);
  // Brings the original name back on the untouched inode, with its old time, size and bytes.
  fs::rename(copia, plano);
  return plano;
}

TEST_F(Grabacion, APlainFileSealedBeforeAStopIsRemovedAndNotSealedTwice) {
  auto g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", kId);
  g.guardarTrozo(claro("p.m4a", "primero"));
  const Ruta plano = sellarSinQuitar(g, claro("p.m4a", "segundo"));
  ASSERT_TRUE(fs::exists(plano));
  // What happens between the stop and the retry keeps the origin: the text, a mark, another
  // handle on the folder.
  g.apuntar({"hola"}, {});
  g.marcar(3);
  // The new handle has nothing in memory from the earlier call, so the origin must come from the
  // state on disk.
  g = CarpetaDeGrabacion(g.carpeta(), cifrado);

  // This call recognises the file as chunk 2 and just removes it; sealing it again would give a
  // third chunk with the same audio.
  g.guardarTrozo(plano);
  EXPECT_FALSE(fs::exists(plano));
  EXPECT_EQ(nombres(g.trozos()), (std::vector<std::string>{"trozo-000001.sirel", "trozo-000002.sirel"}));
  EXPECT_EQ(plataforma::base::textoDe(g.abrir(g.trozos()[1])), "segundo");
  EXPECT_EQ(g.leer()->frases, std::vector<std::string>{"hola"});
  EXPECT_EQ(g.leer()->marcas, std::vector<double>{3});

  // The next file is a chunk of its own.
  g.guardarTrozo(claro("p.m4a", "tercero"));
  // The same name again but a new file, so it must be sealed and not mistaken for the one before.
  EXPECT_EQ(g.trozos().size(), 3u);
}

TEST_F(Grabacion, ANewPlainFileUnderTheLastOnesNameIsANewChunk) {
  const auto g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", kId);
  const std::string silencio(4096, '\0');
  struct Caso {
    const char* nombre;
    std::function<void(const Ruta&)> rehacer;  // what the recorder writes under the name next
  };
  // Each rewrite differs from the sealed file in at least the trait its name gives. If
  // guardarTrozo took one of them for the sealed file, it would delete audio that was never
  // stored.
  const Caso casos[] = {
      {"the same size, other bytes", [&](const Ruta& r) { pruebas::escribir(r, std::string(4096, '\1')); }},
      {"the same bytes written again, later",
       [&](const Ruta& r) {
         const auto antes = fs::last_write_time(r);
         fs::remove(r);
         pruebas::escribir(r, silencio);
         // The time is set by hand because the new file may be given the freed inode and be
         // written within the same clock tick, which would leave nothing to tell the two apart.
         fs::last_write_time(r, antes + std::chrono::seconds(1));
       }},
      {"the same bytes, another file",
       [&](const Ruta& r) {
         // Both files exist until the rename, so the new one is certain to have a different inode.
         const Ruta otro = r.parent_path() / "otro";
         pruebas::escribir(otro, silencio);
         fs::rename(otro, r);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const Ruta plano = sellarSinQuitar(g, claro("p.wav", silencio));
    const std::size_t antes = g.trozos().size();
    c.rehacer(plano);
    // Read now, since guardarTrozo removes the file.
    const Bytes nuevo = pruebas::leer(plano);
    g.guardarTrozo(plano);
    EXPECT_FALSE(fs::exists(plano));
    ASSERT_EQ(g.trozos().size(), antes + 1);
    EXPECT_EQ(g.abrir(g.trozos().back()), nuevo);
  }
}

TEST_F(Grabacion, StatesWithoutTheOriginReadAndReadersOfTheRecordingAloneReadTheNewOnes) {
  // A state as written before chunks kept their origin.
  const auto g = CarpetaDeGrabacion(padre / kId.texto(), cifrado);
  fs::create_directories(g.carpeta());
  const GrabacionEnCurso vieja{kInicio, "es", {"uno"}, {{0, 1, "uno"}}, std::vector<double>{2}};
  // Written through the type of the recording alone, so the JSON has no origin member.
  FicheroCifrado<GrabacionEnCurso>(g.carpeta() / "estado.sirel", cifrado).guardar(vieja);
  EXPECT_EQ(g.leer(), vieja);
  EXPECT_TRUE(g.tieneAlgo());

  g.guardarTrozo(claro("p", "audio"));
  EXPECT_EQ(g.leer(), vieja);
  const std::string texto = plataforma::base::textoDe(cifrado.abrir(pruebas::leer(g.carpeta() / "estado.sirel")));
  const std::string comoAntes = plataforma::json::codificar(vieja);  // the recording's members, in order
  // Drops the closing brace of the old text and goes on with the origin, so the test requires the
  // old members first and unchanged. Just the start is compared, as more members follow the name.
  const std::string conOrigen = comoAntes.substr(0, comoAntes.size() - 1) + R"(,"origenDelTrozo":{"trozo":1,"nombre":"p",)";
  EXPECT_TRUE(texto.starts_with(conOrigen)) << texto;
  // A reader that knows just the recording's members has to pass over the extra one.
  EXPECT_EQ(FicheroCifrado<GrabacionEnCurso>(g.carpeta() / "estado.sirel", cifrado).leer(), vieja);

  // An origin that does not read is no origin: the state reads, the next chunk goes in.
  auto json = plataforma::json::analizar(texto);
  // A string where an object belongs. A damaged origin costs no more than the recognition of a
  // repeated file, so it must not make the whole state unreadable.
  json["origenDelTrozo"] = "roto";
  fichero_cifrado::cerrarYEscribir(g.carpeta() / "estado.sirel", cifrado, plataforma::json::texto(json));
  EXPECT_EQ(g.leer(), vieja);
  g.guardarTrozo(claro("p", "más"));
  EXPECT_EQ(g.trozos().size(), 2u);
}

// What the recorder of the test hands over as chunk `n`: sizes vary so a short file shows.
std::string contenidoDe(int n) { return std::string(64 * 1024 + (n % 7) * 4099, static_cast<char>('a' + n % 26)) + std::to_string(n); }

// Kills a recorder at a random moment, fifty times over, and compares what it reported through a
// pipe with what is on disk. Then it hands over the plain file left behind, as a restarted
// recorder would.
TEST_F(Grabacion, AKilledRecorderLeavesEveryReturnedChunkWholeAndNoneHalfWritten) {
  // A new seed on each run; the trace prints it, so the delays of a failing run can be drawn
  // again.
  const unsigned semilla = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(semilla));
  std::mt19937 azar(semilla);
  std::uniform_int_distribution<int> espera(0, 60'000);  // microseconds
  int devueltosEnTotal = 0;
  int yaSellados = 0;
  for (int vuelta = 0; vuelta < 50; ++vuelta) {
    SCOPED_TRACE("round " + std::to_string(vuelta));
    const auto g = CarpetaDeGrabacion::nueva(padre, cifrado, kInicio, "es", Uuid::nuevo());
    const Ruta plano = t / ("plano-" + std::to_string(vuelta));
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    // The callback runs in the child process and has no end of its own; the kill stops it at
    // whatever step it has reached.
    ASSERT_TRUE(pruebas::matarAlRato(std::chrono::microseconds(espera(azar)), [&] {
      ::close(tubo[0]);
      for (int n = 1;; ++n) {
        // Handed over whole, under the same name every time.
        pruebas::escribir(plano.string() + ".nuevo", contenidoDe(n));
        // The rename makes the plain file appear whole or not at all. Written in place, a kill
        // could leave half of it under that name, and the restart below would seal the fragment as
        // a chunk.
        fs::rename(plano.string() + ".nuevo", plano);
        g.guardarTrozo(plano);
        // Reported after guardarTrozo returns, so a number in the pipe means that chunk must be on
        // disk.
        if (::write(tubo[1], &n, sizeof n) != sizeof n) throw std::runtime_error("pipe");
      }
    }));
    ::close(tubo[1]);
    int devuelto = 0;
    // The read ends when no write end is open, which is why the parent closes its own copy first.
    // The last number read is the count of returned chunks: 1, 2, 3 and then end of file gives 3.
    for (int n = 0; ::read(tubo[0], &n, sizeof n) == sizeof n;) devuelto = n;
    ::close(tubo[0]);
    devueltosEnTotal += devuelto;

    // Every chunk whose write returned is there and whole; at most the one being written when
    // the recorder died is there too, and then whole as well.
    const auto trozos = g.trozos();
    ASSERT_GE(trozos.size(), static_cast<std::size_t>(devuelto));
    // The one extra chunk is the case where the kill fell after the rename but before the number
    // reached the pipe.
    ASSERT_LE(trozos.size(), static_cast<std::size_t>(devuelto) + 1);
    for (std::size_t i = 0; i < trozos.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      EXPECT_EQ(trozos[i].filename(), CarpetaDeGrabacion::nombreDeTrozo(n));
      EXPECT_EQ(plataforma::base::textoDe(g.abrir(trozos[i])), contenidoDe(n));
    }
    // What was found again is what the next start gives back.
    if (!trozos.empty()) {
      EXPECT_TRUE(g.tieneAlgo());
    }
    // The recorder starts again with the plain file it had: sealed already or not, each chunk
    // is there once, in order.
    if (fs::exists(plano)) {
      // With three chunks on disk, the plain file holds either the third, which is just removed,
      // or the fourth, which is sealed now. The count therefore stays or grows by one.
      g.guardarTrozo(plano);
      EXPECT_FALSE(fs::exists(plano));
      const auto despues = g.trozos();
      ASSERT_GE(despues.size(), trozos.size());
      ASSERT_LE(despues.size(), trozos.size() + 1);
      for (std::size_t i = 0; i < despues.size(); ++i) {
        EXPECT_EQ(plataforma::base::textoDe(g.abrir(despues[i])), contenidoDe(static_cast<int>(i) + 1))
            << "chunk " << i + 1;
      }
      // The count did not change, so the plain file had been sealed before the kill.
      if (despues.size() == trozos.size()) ++yaSellados;
    }
  }
  // Printed and not asserted, because hitting that short interval depends on timing.
  std::cout << "rounds stopped after a chunk was sealed and before its plain file went: " << yaSellados << "\n";
  // Not a vacuous run: the recorder got chunks through in most rounds.
  EXPECT_GT(devueltosEnTotal, 0);
}

}  // namespace
