/*
 * Checks that VaciarContenidos::vaciar empties folders except for the names to keep, and that its
 * count is of direct entries, not of everything beneath them. The tests work on real folders in a
 * temporary place and compare what is left. The last one needs a removal that the system refuses,
 * which takes a child process when the tests run as root.
 */
#include "SirelNucleo/Datos/VaciarContenidos.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Plataforma/ficheros/Ficheros.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::ficheros::ErrorDeFichero;
using sirel::VaciarContenidos;
namespace fs = std::filesystem;

// Lists direct entries only, without going into subfolders.
std::set<std::string> nombresEn(const fs::path& carpeta) {
  std::set<std::string> nombres;
  for (const auto& e : fs::directory_iterator(carpeta)) nombres.insert(e.path().filename().string());
  return nombres;
}

TEST(VaciarContenidos, RemovesAllButTheKeptNamesAndCountsEntries) {
  pruebas::CarpetaTemporal t;
  const fs::path c = t / "audios";
  // The whole tree under "sub" counts as one entry, so the result is 4: sub, a.m4a, B.m4a and
  // .oculto.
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
  // The three removals are "a" and "c" here and "z" in the other folder. "b" is kept however the
  // path is spelt.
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
  // The link counts as one entry. Following it would destroy a file outside the folder being
  // emptied.
  EXPECT_EQ(VaciarContenidos::vaciar({c}, {}), 1);
  EXPECT_TRUE(fs::exists(t / "fuera" / "valioso"));
}

TEST(VaciarContenidos, FailuresStopAtOnce) {
  pruebas::CarpetaTemporal t;
  pruebas::escribir(t / "fichero", "x");
  EXPECT_FALLO(VaciarContenidos::vaciar({t / "fichero"}, {}), ErrorDeFichero::noSeLee);

  const fs::path c = t / "bloqueada";
  fs::create_directories(c);
  pruebas::escribir(c / "f", "x");
  // Reading and entering stay allowed, so the folder can be listed; without the write bit its
  // entries cannot be removed.
  fs::permissions(c, fs::perms::owner_read | fs::perms::owner_exec);
  // True only when the call fails with noSeBorra and the file is still there; a call that returns
  // normally gives false.
  const auto seQuedaBloqueada = [&] {
    try {
      VaciarContenidos::vaciar({c}, {});
    } catch (const plataforma::base::Fallo<ErrorDeFichero>& e) {
      return e.caso() == ErrorDeFichero::noSeBorra && fs::exists(c / "f");
    }
    return false;
  };
  if (::geteuid() != 0) {
    EXPECT_TRUE(seQuedaBloqueada());
  } else {
    // Root removes from read-only folders: check as an ordinary user, in a child process.
    constexpr uid_t kNadie = 65534;
    // Once the child gives up root it meets the folder as its owner, so the owner bits set above
    // are the ones that apply to it.
    for (const fs::path& p : {t.ruta(), c, c / "f"}) ASSERT_EQ(::chown(p.c_str(), kNadie, kNadie), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
      // The group has to change first: after setuid the process no longer has the right to call
      // setgid.
      const bool bien = ::setgid(kNadie) == 0 && ::setuid(kNadie) == 0 && seQuedaBloqueada();
      ::_exit(bien ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    for (const fs::path& p : {t.ruta(), c, c / "f"}) ASSERT_EQ(::chown(p.c_str(), 0, 0), 0);
  }
  // Gives the write bit back, without which an ordinary user could not remove the folder's
  // contents.
  fs::permissions(c, fs::perms::owner_all);
  EXPECT_TRUE(fs::exists(c / "f"));
}

}  // namespace
