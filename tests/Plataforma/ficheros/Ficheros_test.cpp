#include "Plataforma/ficheros/Ficheros.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <csignal>
#include <set>
#include <string>
#include <vector>

#include "Plataforma/ficheros/Fallos.h"
#include "soporte/Soporte.h"

namespace {

using namespace plataforma::base;
using namespace plataforma::ficheros;

TEST(Ficheros, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  pruebas::CarpetaTemporal t;
  const Ruta f = t / "doc.sirel";
  escribirAtomico(f, bytesDe("primero"));
  escribirAtomico(f, bytesDe("segundo"));
  EXPECT_EQ(textoDe(leerTodo(f)), "segundo");
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::size_t cuantos = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(t.ruta())) ++cuantos;
  EXPECT_EQ(cuantos, 1u);
}

TEST(Ficheros, FailedAtomicWriteKeepsTheOldFile) {
  pruebas::CarpetaTemporal t;
  const Ruta f = t / "doc.sirel";
  escribirAtomico(f, bytesDe("viejo"));
  // The destination is a folder: the rename fails and the temporary must go.
  const Ruta carpeta = t / "carpeta";
  crearCarpetas(carpeta / "dentro");
  EXPECT_FALLO(escribirAtomico(carpeta, bytesDe("nuevo")), ErrorDeFichero::noSeEscribe);
  EXPECT_TRUE(esCarpeta(carpeta / "dentro"));
  // A folder that does not exist: nothing is made.
  EXPECT_FALLO(escribirAtomico(t / "no" / "doc", bytesDe("x")), ErrorDeFichero::noSeEscribe);
  EXPECT_EQ(textoDe(leerTodo(f)), "viejo");
  std::size_t cuantos = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(t.ruta())) ++cuantos;
  EXPECT_EQ(cuantos, 2u);
}

// A writer killed in the middle of a write leaves its temporary, named with its process id. The
// next write of that file removes it, and nothing that may still be in use: a temporary of a
// live process, one whose lock is held, one of another file, one not named by a process.
TEST(Ficheros, TheNextWriteRemovesTheTemporaryOfAKilledWriter) {
  pruebas::CarpetaTemporal t;
  const Ruta f = t / "notas.sirel";
  escribirAtomico(f, bytesDe("viejo"));

  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {  // killed by the file size limit in the middle of its write
    rlimit limite{};
    ::setrlimit(RLIMIT_CORE, &limite);
    limite.rlim_cur = limite.rlim_max = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limite);
    std::signal(SIGXFSZ, SIG_DFL);
    escribirAtomico(f, Bytes(1 << 20, 7));
    ::_exit(0);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFSIGNALED(estado));
  const auto nombres = [&] {
    std::set<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(t.ruta())) n.insert(e.path().filename().string());
    return n;
  };
  std::string delHijo;
  for (const auto& n : nombres())
    if (n.starts_with(".notas.sirel." + std::to_string(hijo) + ".")) delHijo = n;
  ASSERT_EQ(delHijo.size(), std::string(".notas.sirel.").size() + std::to_string(hijo).size() + 7) << delHijo;

  const std::string muerto = std::to_string(hijo), vivo = std::to_string(::getpid());
  const std::set<std::string> quedan{".notas.sirel." + vivo + ".AbCdEf", ".notas.sirel." + muerto + ".ENUSO1",
                                     ".notas.sirel.AbCdEf", ".otro.sirel." + muerto + ".AbCdEf",
                                     ".notas.sirel." + muerto + ".corto", "notas.sirel"};
  for (const auto& n : quedan)
    if (n != "notas.sirel") pruebas::escribir(t / n, "temporal");
  const Candado enUso(t / (".notas.sirel." + muerto + ".ENUSO1"));
  EXPECT_FALSE(abandonado(t / (".notas.sirel." + muerto + ".ENUSO1"), hijo));
  EXPECT_TRUE(abandonado(t / delHijo, hijo));

  escribirAtomico(f, bytesDe("nuevo"));
  EXPECT_EQ(textoDe(leerTodo(f)), "nuevo");
  EXPECT_EQ(nombres(), quedan);
}

// A process id that no process has now: a child's that has ended and been reaped.
pid_t idDeUnMuerto() {
  const pid_t hijo = ::fork();
  if (hijo == 0) ::_exit(0);
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  return hijo;
}

// The sweep of a store's folder takes what no record names and no writer may still use, and
// nothing else: names of other shapes, links, folders, what a live writer (here or in another
// process) holds.
TEST(Ficheros, TheSweepTakesOnlyWhatNoRecordNamesAndNoLiveWriterHolds) {
  pruebas::CarpetaTemporal t;
  const auto nombres = [&] {
    std::set<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(t.ruta())) n.insert(e.path().filename().string());
    return n;
  };
  const auto id = [] { return uuidNuevo(); };
  const std::string nombrado = id(), suelto = id(), aqui = id(), alla = id(), retenido = id(), enlace = id(),
                    carpeta = id();
  const std::string muerto = std::to_string(idDeUnMuerto()), vivo = std::to_string(::getpid());
  const std::string enUsoTemporal = "." + id() + ".foto." + muerto + ".EnUso1";

  // Another process that holds a lock on one file and is writing a temporary of its own.
  int tubo[2];
  ASSERT_EQ(::pipe(tubo), 0);
  pruebas::escribir(t / (alla + ".foto"), "suyo");
  const pid_t otro = ::fork();
  ASSERT_GE(otro, 0);
  if (otro == 0) {
    const Candado suyo(t / (alla + ".foto"));
    const std::string temporal = "." + id() + ".foto." + std::to_string(::getpid()) + ".AbCdEf";
    pruebas::escribir(t / temporal, "a medias");
    const Candado delTemporal(t / temporal);
    const char listo = 'x';
    if (::write(tubo[1], &listo, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char listo = 0;
  ASSERT_EQ(::read(tubo[0], &listo, 1), 1);
  ::close(tubo[0]);
  ::close(tubo[1]);
  std::string temporalDelOtro;
  for (const auto& n : nombres())
    if (n.ends_with(".foto." + std::to_string(otro) + ".AbCdEf")) temporalDelOtro = n;
  ASSERT_FALSE(temporalDelOtro.empty());

  const std::set<std::string> quedan{
      nombrado + ".foto",                                          // a record names it
      aqui + ".foto",                                              // locked here
      alla + ".foto",                                              // locked by the other process
      retenido + ".foto",                                          // written and held for its list
      temporalDelOtro,                                             // its writer lives
      "." + id() + ".foto." + vivo + ".AbCdEf",                    // this process's
      enUsoTemporal,                                               // its lock is held
      ".lista.sirel." + muerto + ".AbCdEf",                        // not a record's temporary
      "." + id() + ".plano." + muerto + ".AbCdEf",                 // another store's
      "lista.sirel", "notas.txt", id() + ".plano", id() + ".foto.bak",
      "x" + id() + ".foto",
      [&] {  // lower case: not a name the store gives
        std::string n = id() + ".foto";
        for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return n;
      }(),
      enlace + ".foto",   // a link, never followed nor removed
      carpeta + ".foto",  // a folder, in a store of files
  };
  const std::set<std::string> van{suelto + ".foto", "." + suelto + ".foto." + muerto + ".AbCdEf",
                                   "." + nombrado + ".foto." + muerto + ".XyZ123"};
  for (const auto& n : quedan)
    if (n != temporalDelOtro && n != alla + ".foto" && n != retenido + ".foto" && n != enlace + ".foto" &&
        n != carpeta + ".foto")
      pruebas::escribir(t / n, "x");
  for (const auto& n : van) pruebas::escribir(t / n, "x");
  std::filesystem::create_symlink(t / "notas.txt", t / (enlace + ".foto"));
  crearCarpetas(t / (carpeta + ".foto"));
  const Candado enUsoAqui(t / (aqui + ".foto"));
  const Candado enUso(t / enUsoTemporal);
  const Candado paraSuLista = escribirAtomicoRetenido(t / (retenido + ".foto"), bytesDe("nuevo"));

  barrer(t.ruta(), ".foto", Registro::fichero, {nombrado});
  EXPECT_EQ(nombres(), quedan);
  EXPECT_EQ(textoDe(leerTodo(t / (retenido + ".foto"))), "nuevo");
  EXPECT_EQ(textoDe(leerTodo(t / "notas.txt")), "x");

  // Once the other process is gone, what it held goes too.
  ::kill(otro, SIGKILL);
  int estado = 0;
  ASSERT_EQ(::waitpid(otro, &estado, 0), otro);
  barrer(t.ruta(), ".foto", Registro::fichero, {nombrado});
  std::set<std::string> sinElOtro = quedan;
  sinElOtro.erase(alla + ".foto");
  sinElOtro.erase(temporalDelOtro);
  EXPECT_EQ(nombres(), sinElOtro);
}

// In a store whose records are folders, an unnamed one goes only when empty.
TEST(Ficheros, TheSweepOfFoldersTakesOnlyEmptyUnnamedOnes) {
  pruebas::CarpetaTemporal t;
  const std::string vacia = uuidNuevo(), llena = uuidNuevo(), nombrada = uuidNuevo(), fichero = uuidNuevo();
  crearCarpetas(t / vacia);
  crearCarpetas(t / nombrada);
  crearCarpetas(t / llena);
  pruebas::escribir(t / llena / "viaje.sirel", "x");
  pruebas::escribir(t / fichero, "x");
  crearCarpetas(t / "otra");
  barrer(t.ruta(), "", Registro::carpeta, {nombrada});
  std::vector<std::string> quedan{llena, nombrada, fichero, "otra"};
  std::sort(quedan.begin(), quedan.end());
  EXPECT_EQ(nombresEn(t.ruta()), quedan);
}

TEST(Ficheros, ReadsAndRemovals) {
  pruebas::CarpetaTemporal t;
  EXPECT_FALLO(leerTodo(t / "nada"), ErrorDeFichero::noExiste);
  EXPECT_FALLO(leerTodo(t.ruta()), ErrorDeFichero::noSeLee);
  EXPECT_FALLO(quitar(t / "nada"), ErrorDeFichero::noExiste);
  crearCarpetas(t / "a" / "b");
  pruebas::escribir(t / "a" / "b" / "f", "x");
  EXPECT_FALLO(quitar(t / "a"), ErrorDeFichero::noSeBorra) ;  // never a tree
  EXPECT_TRUE(existe(t / "a" / "b" / "f"));

  Lector l = Lector::abrir(t / "a" / "b" / "f");
  EXPECT_EQ(l.leerHasta(10), bytesDe("x"));
  EXPECT_EQ(l.leerHasta(10), Bytes{});
}

TEST(Ficheros, NewFileRefusesWhatIsThere) {
  pruebas::CarpetaTemporal t;
  Escritor e = Escritor::crearNuevo(t / "f");
  e.escribir(bytesDe("abc"));
  e.cerrar();
  EXPECT_FALLO(Escritor::crearNuevo(t / "f"), ErrorDeFichero::escrituraDesconocida);
  EXPECT_EQ(textoDe(leerTodo(t / "f")), "abc");
}

TEST(Ficheros, FlushingAFileLeavesItAsItWas) {
  pruebas::CarpetaTemporal t;
  pruebas::escribir(t / "sobre", "contenido");
  sincronizarFichero(t / "sobre");
  EXPECT_EQ(textoDe(leerTodo(t / "sobre")), "contenido");
  EXPECT_FALLO(sincronizarFichero(t / "no-esta"), ErrorDeFichero::noSeEscribe);
}

TEST(Ficheros, UuidsAreUpperCaseVersion4) {
  std::set<std::string> vistos;
  for (int i = 0; i < 100; ++i) {
    std::string u = uuidNuevo();
    ASSERT_EQ(u.size(), 36u);
    EXPECT_EQ(u[8], '-');
    EXPECT_EQ(u[14], '4');
    EXPECT_NE(std::string("89AB").find(u[19]), std::string::npos);
    for (char c : u) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c)));
    vistos.insert(u);
  }
  EXPECT_EQ(vistos.size(), 100u);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Everything under `raiz` (links not followed), as sorted relative paths.
std::vector<std::string> todoEn(const Ruta& raiz) {
  std::vector<std::string> r;
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(raiz, error))) return r;
  for (auto it = fs::recursive_directory_iterator(raiz); it != fs::recursive_directory_iterator(); ++it)
    r.push_back(fs::relative(it->path(), raiz).string());
  std::sort(r.begin(), r.end());
  return r;
}

// A trip-like folder: files, nested and empty folders, a hidden file, and links that lead
// outside (to a folder with contents, to a file) or nowhere. `fuera` holds what they lead to.
struct Viaje {
  pruebas::CarpetaTemporal t;
  Ruta carpeta = t / "viaje";
  Ruta fuera = t / "fuera";
  static constexpr int kDentro = 10;  // items under `carpeta`; removing it all takes one more

  Viaje() {
    crearCarpetas(fuera / "hondo");
    pruebas::escribir(fuera / "hondo" / "foto.jpg", "foto");
    pruebas::escribir(fuera / "nota.txt", "nota");
    crearCarpetas(carpeta / "fotos" / "dia1");
    crearCarpetas(carpeta / "vacia");
    pruebas::escribir(carpeta / "viaje.sirel", "v");
    pruebas::escribir(carpeta / ".oculto", "o");
    pruebas::escribir(carpeta / "fotos" / "dia1" / "a.sirel", "a");
    pruebas::escribir(carpeta / "fotos" / "b.sirel", "b");
    fs::create_directory_symlink(fuera, carpeta / "a-fuera");
    fs::create_symlink(fuera / "nota.txt", carpeta / "fotos" / "a-nota");
    fs::create_symlink(t / "nada", carpeta / "rota");
    EXPECT_EQ(todoEn(carpeta).size(), static_cast<std::size_t>(kDentro));
  }
  void fueraIntacto() const {
    EXPECT_EQ(todoEn(fuera), (std::vector<std::string>{"hondo", "hondo/foto.jpg", "nota.txt"}));
    EXPECT_EQ(textoDe(leerTodo(fuera / "hondo" / "foto.jpg")), "foto");
    EXPECT_EQ(textoDe(leerTodo(fuera / "nota.txt")), "nota");
  }
};

TEST(Carpetas, TheNamesDirectlyInside) {
  Viaje v;
  EXPECT_EQ(nombresEn(v.carpeta), (std::vector<std::string>{".oculto", "a-fuera", "fotos", "rota", "vacia", "viaje.sirel"}));
  EXPECT_EQ(nombresEn(v.carpeta / "vacia"), std::vector<std::string>{});
  EXPECT_EQ(nombresEn(v.carpeta / "no-esta"), std::vector<std::string>{});
  EXPECT_EQ(nombresEn(v.carpeta / "a-fuera"), (std::vector<std::string>{"hondo", "nota.txt"}));
  EXPECT_FALLO(nombresEn(v.carpeta / "viaje.sirel"), ErrorDeFichero::noSeLee);
}

TEST(Carpetas, RemovingAFileOrALinkOnly) {
  Viaje v;
  for (const char* nombre : {"viaje.sirel", "a-fuera", "rota", "no-esta"}) quitarSiExiste(v.carpeta / nombre);
  EXPECT_FALLO(quitarSiExiste(v.carpeta / "vacia"), ErrorDeFichero::noSeBorra);
  EXPECT_EQ(nombresEn(v.carpeta), (std::vector<std::string>{".oculto", "fotos", "vacia"}));
  v.fueraIntacto();
}

TEST(Carpetas, AWholeFolderGoesAndNoLinkIsFollowed) {
  Viaje v;
  quitarCarpeta(v.carpeta);
  EXPECT_FALSE(existe(v.carpeta));
  v.fueraIntacto();
  quitarCarpeta(v.carpeta);  // nothing there: no error
}

TEST(Carpetas, WhatTheFolderPathNames) {
  Viaje v;
  const struct {
    const char* prueba;
    Ruta ruta;
    Ruta queda;  // what must be gone afterwards
  } casos[] = {
      {"a link in place of the folder goes itself", v.t / "enlace", v.t / "enlace"},
      {"the same written with a trailing separator", v.t / "enlace" / "", v.t / "enlace"},
      {"a plain file", v.carpeta / "viaje.sirel", v.carpeta / "viaje.sirel"},
      {"a folder written with a trailing separator", v.carpeta / "fotos" / "dia1" / "", v.carpeta / "fotos" / "dia1"},
      {"a relative path", fs::relative(v.carpeta / "vacia"), v.carpeta / "vacia"},
      {"nothing, under a folder that is not there either", v.t / "no" / "esta", v.t / "no"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.prueba);
    if (!existe(v.t / "enlace")) fs::create_directory_symlink(v.fuera, v.t / "enlace");
    quitarCarpeta(c.ruta);
    EXPECT_FALSE(existe(c.queda));
    v.fueraIntacto();
  }
  for (const Ruta& r : {Ruta("."), Ruta(".."), v.carpeta / ".", v.carpeta / "..", Ruta("/"), Ruta("//")}) {
    SCOPED_TRACE(r.string());
    EXPECT_FALLO(quitarCarpeta(r), ErrorDeFichero::noSeBorra);
  }
  EXPECT_EQ(nombresEn(v.carpeta), (std::vector<std::string>{".oculto", "a-fuera", "fotos", "rota"}));
}

// A whole removal that fails at its n-th removal or listing, for every n, throws noSeBorra
// with that errno; what it removed stays removed, the rest stays whole, and the next call
// finishes the work.
TEST(Carpetas, AHeldFolderIsReachedAndUsedWithoutFollowingALink) {
  pruebas::CarpetaTemporal t;
  std::filesystem::create_directories(t / "fuera");
  std::filesystem::create_directories(t / "raiz" / "a");
  std::filesystem::create_symlink(t / "fuera", t / "raiz" / "a" / "enlace");
  pruebas::escribir(t / "raiz" / "a" / "fichero", "x");
  pruebas::escribir(t / "fuera" / "secreto", "de fuera");

  struct Caso {
    const char* dentro;
    ErrorDeFichero caso;
    int error;
  };
  const Caso casos[] = {
      {"a/enlace", ErrorDeFichero::noSeLee, ELOOP},
      {"a/enlace/b", ErrorDeFichero::noSeLee, ELOOP},
      {"a/fichero/b", ErrorDeFichero::noSeLee, ENOTDIR},
      {"a/../a", ErrorDeFichero::noSeLee, EINVAL},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.dentro);
    for (const bool crear : {false, true}) {
      try {
        (void)Carpeta::abrir(t / "raiz", c.dentro, crear);
        ADD_FAILURE() << "opened";
      } catch (const FalloDeFichero& fallo) {
        EXPECT_EQ(fallo.caso(), c.caso);
        EXPECT_EQ(fallo.estado(), c.error);
      }
    }
  }
  EXPECT_FALLO(Carpeta::abrir(t / "raiz", "a/no/b", false), ErrorDeFichero::noExiste);
  EXPECT_FALLO(Carpeta::abrir(t / "no", "", false), ErrorDeFichero::noExiste);
  EXPECT_EQ(nombresEn(t / "fuera"), std::vector<std::string>{"secreto"});

  // Made when asked; the root itself is followed as written.
  const Carpeta hecha = Carpeta::abrir(t / "raiz" / "a" / "enlace", "nueva/honda", true);
  EXPECT_TRUE(esCarpeta(t / "fuera" / "nueva" / "honda"));
  EXPECT_EQ(hecha.ruta(), t / "raiz" / "a" / "enlace" / "nueva" / "honda");

  // A folder swapped for a link while it is held: its paths still lead into the folder itself.
  const Carpeta a = Carpeta::abrir(t / "raiz", "a", false);
  EXPECT_TRUE(a.hay("enlace"));
  EXPECT_TRUE(esEnlace(a.rutaDe("enlace")));
  EXPECT_FALSE(a.hay("nada"));
  mover(t / "raiz" / "a", t / "raiz" / "apartada");
  std::filesystem::create_symlink(t / "fuera", t / "raiz" / "a");
  escribirAtomico(a.rutaDe("escrito"), bytesDe("dentro"));
  EXPECT_EQ(textoDe(leerTodoSinSeguirEnlace(a.rutaDe("escrito"))), "dentro");
  EXPECT_EQ(textoDe(leerTodo(t / "raiz" / "apartada" / "escrito")), "dentro");
  EXPECT_FALSE(existe(t / "fuera" / "escrito"));
  EXPECT_FALLO(leerTodoSinSeguirEnlace(a.rutaDe("enlace")), ErrorDeFichero::noSeLee);
  EXPECT_FALLO(leerTodoSinSeguirEnlace(t / "raiz" / "a"), ErrorDeFichero::noSeLee);
}

TEST(Carpetas, ARemovalFailingAtAnyStepIsFinishedByTheNextOne) {
  for (const Operacion operacion : {Operacion::quitar, Operacion::listar}) {
    for (int vez = 1;; ++vez) {
      SCOPED_TRACE((operacion == Operacion::quitar ? "removal " : "listing ") + std::to_string(vez));
      Viaje v;
      const std::vector<std::string> antes = todoEn(v.carpeta);
      FalloEnLaVez fallo(operacion, vez, EIO);
      bool fallado = false;
      {
        ConFallos con(fallo);
        try {
          quitarCarpeta(v.carpeta);
        } catch (const FalloDeFichero& e) {
          EXPECT_EQ(e.caso(), ErrorDeFichero::noSeBorra);
          EXPECT_EQ(e.estado(), EIO);
          fallado = true;
        }
      }
      if (!fallado) {  // past the last step
        EXPECT_EQ(vez, operacion == Operacion::quitar ? Viaje::kDentro + 2 : 5);
        EXPECT_FALSE(existe(v.carpeta));
        break;
      }
      const std::vector<std::string> quedan = todoEn(v.carpeta);
      EXPECT_TRUE(std::ranges::includes(antes, quedan));
      if (operacion == Operacion::quitar) {
        EXPECT_EQ(quedan.size(), static_cast<std::size_t>(Viaje::kDentro - std::min(vez - 1, Viaje::kDentro)));
      }
      EXPECT_TRUE(esCarpeta(v.carpeta));
      quitarCarpeta(v.carpeta);
      EXPECT_FALSE(existe(v.carpeta));
      v.fueraIntacto();
    }
  }
}

// Killed at its n-th removal (SIGKILL from inside it), a removal leaves what it removed removed
// and the rest whole; the next one finishes it.
TEST(Carpetas, ARemovalKilledPartWayIsFinishedByTheNextOne) {
  for (const int vez : {1, 5, Viaje::kDentro, Viaje::kDentro + 1}) {
    SCOPED_TRACE("killed at removal " + std::to_string(vez));
    Viaje v;
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
      struct Matar final : Inyector {
        int vez, vistas = 0;
        explicit Matar(int v) : vez(v) {}
        Decision antes(Operacion operacion, const Ruta&) override {
          if (operacion == Operacion::quitar && ++vistas == vez) ::raise(SIGKILL);
          return {};
        }
      } matar(vez);
      ConFallos con(matar);
      try {
        quitarCarpeta(v.carpeta);
      } catch (...) {
      }
      ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
    EXPECT_EQ(todoEn(v.carpeta).size(), static_cast<std::size_t>(Viaje::kDentro - (vez - 1)));
    EXPECT_TRUE(esCarpeta(v.carpeta));
    quitarCarpeta(v.carpeta);
    EXPECT_FALSE(existe(v.carpeta));
    v.fueraIntacto();
  }
}

}  // namespace
