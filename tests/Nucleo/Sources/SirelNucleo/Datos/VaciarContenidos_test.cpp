#include "SirelNucleo/Datos/VaciarContenidos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "Plataforma/Ficheros.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::ficheros::ErrorDeFichero;
using sirel::VaciarContenidos;
namespace fs = std::filesystem;

std::set<std::string> nombresEn(const fs::path& carpeta) {
  std::set<std::string> nombres;
  for (const auto& e : fs::directory_iterator(carpeta)) nombres.insert(e.path().filename().string());
  return nombres;
}

TEST(VaciarContenidos, RemovesAllButTheKeptNamesAndCountsEntries) {
  pruebas::CarpetaTemporal t;
  const fs::path c = t / "audios";
  fs::create_directories(c / "sub" / "hondo");
  pruebas::escribir(c / "sub" / "hondo" / "f", "x");
  for (const char* n : {"a.m4a", "B.m4a", "b.m4a", ".oculto"}) pruebas::escribir(c / n, "x");

  // "B.m4a" differs from a kept name only in case, so it goes; the hidden file goes too.
  EXPECT_EQ(VaciarContenidos::vaciar({c}, {"b.m4a", "otro"}), 4);
  EXPECT_EQ(nombresEn(c), (std::set<std::string>{"b.m4a"}));
}

TEST(VaciarContenidos, HandlesEachFolderOnceAndSkipsMissingOnes) {
  pruebas::CarpetaTemporal t;
  const fs::path c = t / "uno";
  fs::create_directories(c);
  for (const char* n : {"a", "b", "c"}) pruebas::escribir(c / n, "x");
  const fs::path otra = t / "dos";
  fs::create_directories(otra);
  pruebas::escribir(otra / "z", "x");

  // The same folder spelt three ways counts once; the missing one is skipped.
  EXPECT_EQ(VaciarContenidos::vaciar({c, t / "no-hay", t.ruta() / "dos" / ".." / "uno", c / "", otra}, {"b"}), 3);
  EXPECT_EQ(nombresEn(c), (std::set<std::string>{"b"}));
  EXPECT_TRUE(nombresEn(otra).empty());
  EXPECT_EQ(VaciarContenidos::vaciar({}, {}), 0);
  EXPECT_EQ(VaciarContenidos::vaciar({t / "no-hay"}, {}), 0);
}

TEST(VaciarContenidos, LinksGoWithoutWhatTheyPointTo) {
  pruebas::CarpetaTemporal t;
  const fs::path c = t / "c";
  fs::create_directories(c);
  fs::create_directories(t / "fuera");
  pruebas::escribir(t / "fuera" / "valioso", "x");
  fs::create_directory_symlink(t / "fuera", c / "enlace");
  EXPECT_EQ(VaciarContenidos::vaciar({c}, {}), 1);
  EXPECT_TRUE(fs::exists(t / "fuera" / "valioso"));
}

TEST(VaciarContenidos, FailuresStopAtOnce) {
  pruebas::CarpetaTemporal t;
  pruebas::escribir(t / "fichero", "x");
  EXPECT_FALLO(VaciarContenidos::vaciar({t / "fichero"}, {}), ErrorDeFichero::noSeLee);

  if (::geteuid() == 0) GTEST_SKIP() << "root removes from read-only folders";
  const fs::path c = t / "bloqueada";
  fs::create_directories(c);
  pruebas::escribir(c / "f", "x");
  fs::permissions(c, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALLO(VaciarContenidos::vaciar({c}, {}), ErrorDeFichero::noSeBorra);
  fs::permissions(c, fs::perms::owner_all);
  EXPECT_TRUE(fs::exists(c / "f"));
}

}  // namespace
