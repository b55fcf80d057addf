#include "Plataforma/ficheros/Ficheros.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <set>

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
