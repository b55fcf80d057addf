/*
 * Checks how the file functions behave when one chosen operation fails. A FalloEnLaVez holds which
 * operation fails, on which occurrence and with which errno, and counts the ones it sees; a
 * ConFallos puts it in force for its own scope. The injector is declared outside that scope so
 * that its counts can be read afterwards, when reads and writes work normally again.
 */
#include "Plataforma/ficheros/Fallos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "Plataforma/ficheros/Coordinacion.h"
#include "soporte/Soporte.h"

namespace {

using namespace plataforma::base;
using namespace plataforma::ficheros;

// Hidden entries count too, so a leftover temporary with a leading dot would show.
std::size_t cuantosHay(const Ruta& carpeta) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(carpeta)) ++n;
  return n;
}

// An atomic replacement that fails at any step leaves the old file whole and no temporary.
TEST(Fallos, AnAtomicWriteFailingAtAnyStepKeepsTheOldFileAndLeavesNothing) {
  const struct {
    const char* paso;
    Operacion operacion;
    int error;
    std::size_t escritos;
  } casos[] = {
      {"the temporary cannot be made", Operacion::abrir, EACCES, 0},
      {"the write fails at once", Operacion::escribir, ENOSPC, 0},
      {"the write stops short", Operacion::escribir, ENOSPC, 3},
      {"the flush fails", Operacion::sincronizar, EIO, 0},
      {"the rename fails", Operacion::renombrar, EXDEV, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.paso);
    pruebas::CarpetaTemporal t;
    const Ruta f = t / "doc";
    escribirAtomico(f, bytesDe("viejo"));
    FalloEnLaVez fallo(c.operacion, 1, c.error, c.escritos);
    {
      ConFallos con(fallo);
      try {
        escribirAtomico(f, bytesDe("nuevo y más largo"));
        ADD_FAILURE() << "did not fail";
      } catch (const FalloDeFichero& e) {
        EXPECT_EQ(e.caso(), ErrorDeFichero::noSeEscribe);
        EXPECT_EQ(e.estado(), c.error);
      }
    }
    // One sighting means that the step was reached and was not tried again after it failed.
    EXPECT_EQ(fallo.vistas(c.operacion), 1);
    EXPECT_EQ(textoDe(leerTodo(f)), "viejo");
    EXPECT_EQ(cuantosHay(t.ruta()), 1u);
  }
}

TEST(Fallos, OnlyTheNthOperationFailsAndNothingOnceTheInjectorIsGone) {
  pruebas::CarpetaTemporal t;
  FalloEnLaVez fallo(Operacion::escribir, 2);
  {
    ConFallos con(fallo);
    escribirAtomico(t / "uno", bytesDe("1"));
    EXPECT_FALLO(escribirAtomico(t / "dos", bytesDe("2")), ErrorDeFichero::noSeEscribe);
    escribirAtomico(t / "tres", bytesDe("3"));
  }
  // The failed write counts as well: uno, dos and tres make 3. Only 2 renames are seen, because
  // dos stopped before reaching its own.
  EXPECT_EQ(fallo.vistas(Operacion::escribir), 3);
  EXPECT_EQ(fallo.vistas(Operacion::renombrar), 2);
  EXPECT_FALSE(existe(t / "dos"));
  // Installed and removed before any write, so it must see none, and the write of dos, which would
  // have been its first, succeeds.
  FalloEnLaVez otro(Operacion::escribir, 1);
  { ConFallos con(otro); }
  escribirAtomico(t / "dos", bytesDe("2"));
  EXPECT_EQ(otro.vistas(Operacion::escribir), 0);
}

TEST(Fallos, ReadsFlushesAndMovesReportTheirFailure) {
  pruebas::CarpetaTemporal t;
  const Ruta f = t / "doc";
  escribirAtomico(f, bytesDe("contenido"));
  // Each call gets a fresh injector, so its count starts at zero and the first matching operation
  // inside hacer fails.
  const auto con = [](Operacion operacion, int error, auto&& hacer) {
    FalloEnLaVez fallo(operacion, 1, error);
    ConFallos instalado(fallo);
    hacer();
  };
  con(Operacion::leer, EIO, [&] { EXPECT_FALLO(leerTodo(f), ErrorDeFichero::noSeLee); });
  con(Operacion::leer, EIO, [&] { EXPECT_FALLO(leerConHuella(f), ErrorDeFichero::noSeLee); });
  con(Operacion::abrir, EACCES, [&] { EXPECT_FALLO(Lector::abrir(f), ErrorDeFichero::noSeLee); });
  con(Operacion::sincronizar, EIO, [&] { EXPECT_FALLO(sincronizarFichero(f), ErrorDeFichero::noSeEscribe); });
  con(Operacion::renombrar, EXDEV, [&] { EXPECT_FALLO(mover(f, t / "otro"), ErrorDeFichero::noSeMueve); });
  con(Operacion::escribir, ENOSPC, [&] {
    Escritor e = Escritor::crearNuevo(t / "nuevo");
    EXPECT_FALLO(e.escribir(bytesDe("x")), ErrorDeFichero::noSeEscribe);
  });
  EXPECT_EQ(textoDe(leerTodo(f)), "contenido");
  EXPECT_FALSE(existe(t / "otro"));
  // The refused removals leave doc in place, so the same file serves all three calls and is still
  // readable at the end.
  con(Operacion::quitar, EIO, [&] { EXPECT_FALLO(quitar(f), ErrorDeFichero::noSeBorra); });
  con(Operacion::quitar, EIO, [&] { EXPECT_FALLO(quitarSiExiste(f), ErrorDeFichero::noSeBorra); });
  con(Operacion::quitar, EIO, [&] { EXPECT_FALLO(quitarCarpeta(f), ErrorDeFichero::noSeBorra); });
  con(Operacion::listar, EIO, [&] { EXPECT_FALLO(nombresEn(t.ruta()), ErrorDeFichero::noSeLee); });
  EXPECT_EQ(textoDe(leerTodo(f)), "contenido");
}

}  // namespace
