#include "Plataforma/ficheros/Ficheros.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <set>
#include <string>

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
