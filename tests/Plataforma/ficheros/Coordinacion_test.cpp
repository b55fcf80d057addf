#include "Plataforma/ficheros/Coordinacion.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "soporte/Soporte.h"

namespace {

using namespace plataforma::base;
using namespace plataforma::ficheros;
using namespace std::chrono_literals;

TEST(Huella, TellsApartEveryReplacementAndChange) {
  pruebas::CarpetaTemporal t;
  const Ruta f = t / "notas.sirel";
  EXPECT_EQ(huellaDe(f), std::nullopt);

  escribirAtomico(f, bytesDe("uno"));
  const auto primera = huellaDe(f);
  ASSERT_TRUE(primera);
  EXPECT_EQ(huellaDe(f), primera);

  // Same bytes, same modification time: still another file, by its inode.
  escribirAtomico(f, bytesDe("uno"));
  struct timespec tiempos[2] = {{0, UTIME_OMIT},
                                {primera->modificadaNs / 1'000'000'000, primera->modificadaNs % 1'000'000'000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), tiempos, 0), 0);
  const auto segunda = huellaDe(f);
  ASSERT_TRUE(segunda);
  EXPECT_EQ(segunda->modificadaNs, primera->modificadaNs);
  EXPECT_NE(segunda, primera);

  // Changed in place within the same tick: the size tells.
  pruebas::escribir(f, "unos");
  ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), tiempos, 0), 0);
  const auto tercera = huellaDe(f);
  EXPECT_NE(tercera, segunda);
  // Same size too (as when a freed inode number comes back within one tick): the first bytes tell.
  pruebas::escribir(f, "otro");
  ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), tiempos, 0), 0);
  EXPECT_NE(huellaDe(f), tercera);
}

TEST(Huella, ReadGivesTheFingerprintOfWhatItRead) {
  pruebas::CarpetaTemporal t;
  const Ruta f = t / "notas.sirel";
  EXPECT_EQ(leerConHuella(f), std::nullopt);
  escribirAtomico(f, bytesDe("contenido"));
  const auto leido = leerConHuella(f);
  ASSERT_TRUE(leido);
  EXPECT_EQ(textoDe(leido->bytes), "contenido");
  EXPECT_EQ(leido->huella, huellaDe(f));
  EXPECT_FALLO(leerConHuella(t.ruta()), ErrorDeFichero::noSeLee);
}

// Whether `tomar` gets the lock within `plazo` while `actual` holds it.
bool entraMientras(const Ruta& f, Acceso acceso, std::chrono::milliseconds plazo, std::optional<Cerrojo>& actual) {
  std::atomic<bool> dentro{false};
  std::thread otro([&] {
    Cerrojo c = Cerrojo::tomar(f, acceso);
    dentro = true;
  });
  const auto hasta = std::chrono::steady_clock::now() + plazo;
  while (!dentro && std::chrono::steady_clock::now() < hasta) std::this_thread::sleep_for(5ms);
  const bool entro = dentro;
  actual.reset();
  otro.join();
  EXPECT_TRUE(dentro);  // and always once the holder lets go
  return entro;
}

TEST(Cerrojo, ExclusiveExcludesEveryoneSharedOnlyWriters) {
  pruebas::CarpetaTemporal t;
  const Ruta f = t / "notas.sirel";
  std::optional<Cerrojo> c;

  c.emplace(Cerrojo::tomar(f, Acceso::exclusivo));
  EXPECT_TRUE(existe(rutaDelCerrojo(f)));
  EXPECT_FALSE(entraMientras(f, Acceso::exclusivo, 100ms, c));
  c.emplace(Cerrojo::tomar(f, Acceso::exclusivo));
  EXPECT_FALSE(entraMientras(f, Acceso::compartido, 100ms, c));
  c.emplace(Cerrojo::tomar(f, Acceso::compartido));
  EXPECT_FALSE(entraMientras(f, Acceso::exclusivo, 100ms, c));
  c.emplace(Cerrojo::tomar(f, Acceso::compartido));
  EXPECT_TRUE(entraMientras(f, Acceso::compartido, 60'000ms, c));
}

TEST(Cerrojo, HoldsAfterTheLockFileWasRemovedWhileWaiting) {
  pruebas::CarpetaTemporal t;
  const Ruta f = t / "notas.sirel";
  std::optional<Cerrojo> primero(Cerrojo::tomar(f, Acceso::exclusivo));
  std::optional<Cerrojo> segundo;
  std::thread espera([&] { segundo.emplace(Cerrojo::tomar(f, Acceso::exclusivo)); });
  std::this_thread::sleep_for(50ms);
  quitar(rutaDelCerrojo(f));  // the waiter is blocked on the removed file
  primero.reset();
  espera.join();
  ASSERT_TRUE(segundo);
  // The waiter moved to the lock file now at the path, so it still excludes newcomers.
  EXPECT_FALSE(entraMientras(f, Acceso::exclusivo, 100ms, segundo));
}

TEST(Cerrojo, ReaderCreatesNoFolderAndFailuresAreReported) {
  pruebas::CarpetaTemporal t;
  EXPECT_FALSE(Cerrojo::tomarParaLeer(t / "no" / "notas.sirel"));
  EXPECT_FALSE(existe(t / "no"));
  EXPECT_TRUE(Cerrojo::tomarParaLeer(t / "notas.sirel"));
  EXPECT_FALLO(Cerrojo::tomar(t / "no" / "notas.sirel", Acceso::exclusivo), ErrorDeCoordinacion::sinCerrojo);
}

TEST(Cerrojo, ALinkInPlaceOfTheLockFileIsNeverFollowed) {
  pruebas::CarpetaTemporal t;
  std::filesystem::create_directories(t / "fuera");
  const Ruta ajeno = t / "fuera" / "ajeno";
  pruebas::escribir(ajeno, "de otro");
  // A link to nothing (a save would create its target) and a link to a file elsewhere.
  for (const Ruta& destino : {t / "fuera" / "nuevo", ajeno}) {
    const Ruta f = t / "notas.sirel";
    quitarSiExiste(rutaDelCerrojo(f));
    std::filesystem::create_symlink(destino, rutaDelCerrojo(f));
    for (Acceso acceso : {Acceso::exclusivo, Acceso::compartido}) {
      try {
        (void)Cerrojo::tomar(f, acceso);
        ADD_FAILURE() << "a lock was taken through the link to " << destino;
      } catch (const FalloDeCoordinacion& fallo) {
        EXPECT_EQ(fallo.caso(), ErrorDeCoordinacion::sinCerrojo);
        EXPECT_EQ(fallo.estado(), ELOOP);
      }
    }
    EXPECT_FALLO(Cerrojo::tomarParaLeer(f), ErrorDeCoordinacion::sinCerrojo);
  }
  EXPECT_FALSE(existe(t / "fuera" / "nuevo"));
  EXPECT_EQ(textoDe(pruebas::leer(ajeno)), "de otro");
}

}  // namespace
