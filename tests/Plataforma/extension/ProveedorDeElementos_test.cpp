/*
 * Loads files through a provider and checks what its completion handler receives: a temporary copy
 * that lives only while the handler runs, or an error. The handler runs on another thread, so each
 * test passes in one from an Entrega, which notes the arguments and the state of the file, and
 * waits on it before looking at the results. Other tests cover the types a provider holds, the
 * removal of copies left by a killed process, and a handler that lets go of the provider itself.
 */
#include "Plataforma/extension/ProveedorDeElementos.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "Plataforma/ficheros/Ficheros.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::extension::ProveedorDeElementos;
using plataforma::extension::TipoUniforme;
using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::FalloDeFichero;
namespace fs = std::filesystem;

// What one completion handler saw, waited for from the test's thread. The handler holds it, so
// it outlives the provider's thread.
struct Entrega : std::enable_shared_from_this<Entrega> {
  // Guards the fields below while the handler writes them. Once esperar() has returned, the
  // handler writes no more and the tests read them without the lock.
  std::mutex cerrojo;
  std::condition_variable aviso;
  bool hecha = false;
  std::optional<fs::path> ruta;
  // Starts as the opposite of what a delivered copy should report, so a value that was not written
  // does not pass for a right one.
  bool abiertoEnSitio = true;
  std::exception_ptr error;
  bool existiaDurante = false;
  plataforma::base::Bytes contenido;
  std::thread::id hilo;

  // Captures a shared pointer to the object itself, so an Entrega has to be made with make_shared;
  // on one that no shared_ptr owns, shared_from_this() throws.
  ProveedorDeElementos::Manejador manejador() {
    return [yo = shared_from_this()](const std::optional<fs::path>& r, bool enSitio, std::exception_ptr e) {
      yo->anotar(r, enSitio, e);
    };
  }
  void anotar(const std::optional<fs::path>& r, bool enSitio, std::exception_ptr e) {
    {
      std::lock_guard<std::mutex> guarda(cerrojo);
      ruta = r;
      abiertoEnSitio = enSitio;
      error = e;
      hilo = std::this_thread::get_id();
      // The file is read here, inside the handler, because the copy is gone once the handler has
      // returned.
      if (r && fs::exists(*r)) {
        existiaDurante = true;
        contenido = pruebas::leer(*r);
      }
      // Set under the lock, so a waiting thread cannot check it and fall asleep between the change
      // and the notice.
      hecha = true;
    }
    aviso.notify_all();
  }
  void esperar() {
    std::unique_lock<std::mutex> l(cerrojo);
    // The condition covers a handler that finished before the wait began and wake-ups without
    // cause. There is no time limit: a handler that is not called leaves the test waiting.
    aviso.wait(l, [this] { return hecha; });
  }
};

// Needs a non-null error, since rethrowing a null pointer is undefined. An exception of another
// type is not caught here and fails the test that asked.
ErrorDeFichero casoDe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const FalloDeFichero& f) {
    return f.caso();
  }
}

TEST(ProveedorDeElementos, ConformsToTheTypesOfItsFileName) {
  EXPECT_TRUE(ProveedorDeElementos("/x/voz.M4A").tieneElementoDeTipo("public.audio"));
  EXPECT_FALSE(ProveedorDeElementos("/x/voz.m4a").tieneElementoDeTipo("public.movie"));
  EXPECT_TRUE(ProveedorDeElementos("/x/clip.mov").tieneElementoDeTipo("public.movie"));
  EXPECT_FALSE(ProveedorDeElementos("/x/factura.pdf").tieneElementoDeTipo("public.audio"));
  // The types come from the list given by hand, and the provider answers for both of them.
  const ProveedorDeElementos ambos("/x/raro.bin", {TipoUniforme::pelicula(), TipoUniforme::audio()});
  EXPECT_TRUE(ambos.tieneElementoDeTipo("public.movie"));
  EXPECT_TRUE(ambos.tieneElementoDeTipo("public.audio"));
}

TEST(ProveedorDeElementos, DeliversATemporaryCopyOnAThreadOfItsOwnAndDeletesItAfter) {
  pruebas::CarpetaTemporal carpeta;
  const plataforma::base::Bytes bytes = pruebas::hex("00 01 02 fe ff");
  pruebas::escribir(carpeta / "Voz Nueva.m4a", bytes);
  auto entregada = std::make_shared<Entrega>();
  Entrega& entrega = *entregada;
  {
    ProveedorDeElementos proveedor(carpeta / "Voz Nueva.m4a");
    proveedor.cargarRepresentacionDeFichero("public.audio", entrega.manejador());
    entrega.esperar();
    EXPECT_EQ(proveedor.cargasPedidas(), std::vector<std::string>{"public.audio"});
  }  // waits for the load's thread, and so for the copy's removal
  ASSERT_TRUE(entrega.ruta);
  EXPECT_NE(entrega.hilo, std::this_thread::get_id());
  EXPECT_FALSE(entrega.abiertoEnSitio);
  EXPECT_FALSE(entrega.error);
  EXPECT_EQ(entrega.ruta->filename(), "Voz Nueva.m4a");
  EXPECT_NE(entrega.ruta->parent_path(), carpeta.ruta());
  EXPECT_TRUE(entrega.existiaDurante);
  // Compares the bytes noted inside the handler; by now the copy itself no longer exists.
  EXPECT_EQ(entrega.contenido, bytes);
  EXPECT_FALSE(fs::exists(*entrega.ruta));
  // The folder made for the copy goes too, not only the file in it.
  EXPECT_FALSE(fs::exists(entrega.ruta->parent_path()));
  EXPECT_EQ(pruebas::leer(carpeta / "Voz Nueva.m4a"), bytes);  // the original stays
}

// The copy is the owner's alone whatever the original's mode. A process killed while its handler
// runs leaves its copy, in a folder named with its process id: the next load removes it, and
// nothing that may be in use (a live process's folder, a locked one) or that is not such a
// folder.
TEST(ProveedorDeElementos, CopiesAreTheOwnersAloneAndThoseOfAKilledLoadGo) {
  pruebas::CarpetaTemporal carpeta, temporal;
  const char* antes = std::getenv("TMPDIR");
  // The value is copied because a later setenv may invalidate the pointer from getenv. Afterwards
  // the pointer only tells whether the variable was set.
  const std::string tmpdirAntes = antes ? antes : "";
  ::setenv("TMPDIR", temporal.ruta().c_str(), 1);
  pruebas::escribir(carpeta / "voz.m4a", "audio");
  // Readable by group and others and executable by its owner, so that a copy which took over the
  // original's mode would show in the check of modo below.
  fs::permissions(carpeta / "voz.m4a", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);

  // The child starts a load and kills itself from the handler, so no destructor gets to remove the
  // copy. The pause() keeps its main thread, and with it the provider, in place until the signal
  // arrives.
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    ProveedorDeElementos proveedor(carpeta / "voz.m4a");
    proveedor.cargarRepresentacionDeFichero("public.audio", [](const std::optional<fs::path>&, bool, std::exception_ptr) {
      ::kill(::getpid(), SIGKILL);  // killed while the copy is there
    });
    ::pause();
    ::_exit(0);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  // The child must have died by the signal; an ordinary exit would not set up the leftover this
  // test is about.
  ASSERT_TRUE(WIFSIGNALED(estado));
  const auto nombres = [&] {
    std::set<std::string> n;
    for (const auto& e : fs::directory_iterator(temporal.ruta())) n.insert(e.path().filename().string());
    return n;
  };
  const std::string muerto = std::to_string(hijo);
  std::string delHijo;
  for (const auto& n : nombres())
    if (n.starts_with("sirel-copia-" + muerto + "-")) delHijo = n;
  ASSERT_FALSE(delHijo.empty());
  // Makes sure there is something to clean up; otherwise the final comparison would prove nothing
  // about removal.
  EXPECT_TRUE(fs::exists(temporal / delHijo / "voz.m4a"));

  // Folders that must survive the next load: one with the id of this live process, one of the dead
  // child that is locked, and one whose name carries no process id.
  const std::set<std::string> quedan{"sirel-copia-" + std::to_string(::getpid()) + "-AbCdEf",
                                     "sirel-copia-" + muerto + "-ENUSO1", "sirel-copia-AbCdEf"};
  for (const auto& n : quedan) fs::create_directory(temporal / n);
  pruebas::escribir(temporal / ("sirel-copia-" + muerto + "-FICHER"), "no es una carpeta");
  // Taken after the folder exists and held to the end of the test, so the folder counts as in use
  // during the load below.
  const plataforma::ficheros::Candado enUso(temporal / ("sirel-copia-" + muerto + "-ENUSO1"));

  auto entregada = std::make_shared<Entrega>();
  fs::perms modo{};
  {
    ProveedorDeElementos proveedor(carpeta / "voz.m4a");
    proveedor.cargarRepresentacionDeFichero(
        "public.audio", [&modo, manejador = entregada->manejador()](const std::optional<fs::path>& r, bool enSitio,
                                                                      std::exception_ptr e) {
          // The mode is read before passing the call on, because manejador wakes the test, which
          // then reads modo. The mask keeps the nine read, write and execute bits.
          if (r) modo = fs::status(*r).permissions() & fs::perms::all;
          manejador(r, enSitio, e);
        });
    entregada->esperar();
  }
  ASSERT_TRUE(entregada->ruta);
  EXPECT_EQ(entregada->contenido, plataforma::base::bytesDe("audio"));
  EXPECT_EQ(modo, fs::perms::owner_read | fs::perms::owner_write);
  // The child's unlocked folder is missing from this set, and so is the one of the load just
  // finished: both must be gone, while the plain file with a matching name stays.
  auto esperados = quedan;
  esperados.insert("sirel-copia-" + muerto + "-FICHER");
  EXPECT_EQ(nombres(), esperados);

  if (antes) ::setenv("TMPDIR", tmpdirAntes.c_str(), 1);
  else ::unsetenv("TMPDIR");
}

TEST(ProveedorDeElementos, NoFileComesWithAnError) {
  pruebas::CarpetaTemporal carpeta;
  struct Caso {
    const char* que;
    std::shared_ptr<ProveedorDeElementos> proveedor;
    const char* tipo;
    ErrorDeFichero error;
  };
  pruebas::escribir(carpeta / "voz.m4a", "audio");
  // The folder is given the audio type by hand, so that its case fails on reading and not on the
  // type.
  const Caso casos[] = {
      {"made to deliver none", ProveedorDeElementos::sinFichero({TipoUniforme::audio()}), "public.audio",
       ErrorDeFichero::noExiste},
      {"file gone", std::make_shared<ProveedorDeElementos>(carpeta / "no-esta.m4a"), "public.audio",
       ErrorDeFichero::noExiste},
      {"a folder", std::make_shared<ProveedorDeElementos>(carpeta.ruta(), std::vector{TipoUniforme::audio()}),
       "public.audio", ErrorDeFichero::noSeLee},
      {"type not held", std::make_shared<ProveedorDeElementos>(carpeta / "voz.m4a"), "public.movie",
       ErrorDeFichero::formatoNoAdmitido},
  };
  for (const auto& caso : casos) {
    auto entregada = std::make_shared<Entrega>();
    Entrega& entrega = *entregada;
    caso.proveedor->cargarRepresentacionDeFichero(caso.tipo, entrega.manejador());
    entrega.esperar();
    EXPECT_FALSE(entrega.ruta) << caso.que;
    // Stops before casoDe(), which cannot take a null error.
    ASSERT_TRUE(entrega.error) << caso.que;
    EXPECT_EQ(casoDe(entrega.error), caso.error) << caso.que;
  }
}

TEST(ProveedorDeElementos, AHandlerMayDropTheLastReference) {
  pruebas::CarpetaTemporal carpeta;
  pruebas::escribir(carpeta / "voz.wav", "audio");
  auto proveedor = std::make_shared<ProveedorDeElementos>(carpeta / "voz.wav");
  auto entrega = std::make_shared<Entrega>();
  // Serves as a gate: locked before the load starts, it holds the handler back until the test has
  // dropped its own reference. The same thread locks and unlocks it, as a mutex requires.
  auto soltado = std::make_shared<std::mutex>();
  soltado->lock();
  proveedor->cargarRepresentacionDeFichero(
      "public.audio", [soltado, ultima = proveedor, manejador = entrega->manejador()](
                          const std::optional<fs::path>& r, bool s, std::exception_ptr e) mutable {
        { std::lock_guard<std::mutex> espera(*soltado); }  // until the test has let go of it
        ultima.reset();  // the provider goes, on its own thread
        // Called after the provider was let go, so existiaDurante shows that the copy outlasts the
        // handler's reference to it.
        manejador(r, s, e);
      });
  // Has to come before the unlock; the other way round, the handler could drop its reference first
  // and this would be the last one.
  proveedor.reset();
  soltado->unlock();
  entrega->esperar();
  EXPECT_TRUE(entrega->ruta);
  EXPECT_TRUE(entrega->existiaDurante);
}

}  // namespace
