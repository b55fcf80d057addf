/*
 * Checks a folder that holds one sealed photo per receipt id, looking both at what the calls
 * return and at the files left on disk. Each test works in its own temporary folder and seals with
 * a freshly made key. File system failures are injected with FalloEnLaVez, which takes effect
 * while a ConFallos lives, so the checks on what is left run after that block closes.
 */
#include "SirelNucleo/Viaje/Tique/FotosDeTiques.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "Plataforma/ficheros/Fallos.h"
#include "soporte/Soporte.h"

namespace sirel {
namespace {

namespace ficheros = plataforma::ficheros;
using plataforma::base::bytesDe;
using plataforma::base::Uuid;

const Uuid kId = *Uuid::desdeTexto("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");

// Each call makes another key, so two stores over the same folder cannot read each other's photos;
// a test that reads back what it saved must keep one object.
FotosDeTiques enCarpeta(const ficheros::Ruta& carpeta) {
  return FotosDeTiques{carpeta, Cifrado::desdeBytes(Cifrado::llaveNueva())};
}

TEST(FotosDeTiques, SavesReadsAndRemovesOnePhotoPerReceipt) {
  pruebas::CarpetaTemporal t;
  const FotosDeTiques fotos = enCarpeta(t.ruta() / "viaje" / "tiques");
  EXPECT_EQ(fotos.leer(kId), std::nullopt);
  fotos.borrar(kId);  // nothing there: nothing happens

  fotos.guardar(bytesDe("primera"), kId);  // the folder and its parent are made
  fotos.guardar(bytesDe("segunda"), kId);
  EXPECT_EQ(fotos.leer(kId), bytesDe("segunda"));
  const Uuid otro = Uuid::nuevo();
  EXPECT_EQ(fotos.leer(otro), std::nullopt);
  fotos.guardar({}, otro);  // an empty photo is a photo
  EXPECT_EQ(fotos.leer(otro), Bytes{});

  // One file per receipt and nothing else: no index, no temporary.
  std::vector<std::string> esperados = {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F.sirel", otro.texto() + ".sirel"};
  // otro is random, so its name may fall on either side of kId's; sorting puts the pair in the
  // order nombresEn gives.
  std::sort(esperados.begin(), esperados.end());
  EXPECT_EQ(ficheros::nombresEn(fotos.carpeta), esperados);
  EXPECT_EQ(fotos.fichero(kId), fotos.carpeta / "E621E1F8-C36C-495A-93FC-0C247A3E6E5F.sirel");
  const Bytes sellado = pruebas::leer(fotos.fichero(kId));
  EXPECT_EQ(plataforma::base::textoDe(VistaDeBytes(sellado).first(6)), "SIREL1");
  // Seven bytes of photo give a file of 41, the six of the mark included.
  EXPECT_EQ(sellado.size(), std::string("segunda").size() + 34);

  fotos.borrar(kId);
  EXPECT_EQ(fotos.leer(kId), std::nullopt);
  EXPECT_EQ(fotos.leer(otro), Bytes{});
}

TEST(FotosDeTiques, AnotherKeyOrAForeignFileIsRefused) {
  pruebas::CarpetaTemporal t;
  const FotosDeTiques fotos = enCarpeta(t.ruta());
  fotos.guardar(bytesDe("foto"), kId);
  // A wrong key throws instead of giving nullopt, which stands for a receipt without a photo.
  EXPECT_FALLO(enCarpeta(t.ruta()).leer(kId), ErrorCifrado::noSeAbre);
  pruebas::escribir(fotos.fichero(kId), "\xFF\xD8\xFF una foto sin sellar");
  EXPECT_FALLO(fotos.leer(kId), ErrorCifrado::formatoDesconocido);
  // A folder where the file goes cannot be read, and is not removed.
  const Uuid carpeta = Uuid::nuevo();
  ficheros::crearCarpetas(fotos.fichero(carpeta));
  EXPECT_FALLO(fotos.leer(carpeta), ficheros::ErrorDeFichero::noSeLee);
  fotos.borrar(carpeta);
  EXPECT_TRUE(ficheros::esCarpeta(fotos.fichero(carpeta)));
}

TEST(FotosDeTiques, AFailedSaveKeepsTheEarlierPhotoWhole) {
  pruebas::CarpetaTemporal t;
  const FotosDeTiques fotos = enCarpeta(t.ruta());
  fotos.guardar(bytesDe("primera"), kId);
  // A save writes, flushes and renames, and each case fails the first call of one of these steps.
  // The earlier photo survives all three because only the rename puts the new one in its place.
  const struct {
    const char* nombre;
    ficheros::Operacion operacion;
    std::size_t escritos;
  } casos[] = {
      {"a short write", ficheros::Operacion::escribir, 10},
      {"a failed flush", ficheros::Operacion::sincronizar, 0},
      {"a failed rename", ficheros::Operacion::renombrar, 0},
  };
  for (const auto& c : casos) {
    ficheros::FalloEnLaVez fallo(c.operacion, 1, ENOSPC, c.escritos);
    {
      ficheros::ConFallos con(fallo);
      EXPECT_FALLO(fotos.guardar(bytesDe("segunda, que no llega"), kId), ficheros::ErrorDeFichero::noSeEscribe);
    }
    EXPECT_EQ(fotos.leer(kId), bytesDe("primera")) << c.nombre;
    // The single name is the photo's own; a leftover temporary would make two.
    EXPECT_EQ(ficheros::nombresEn(t.ruta()).size(), 1u) << c.nombre << ": a temporary was left";
  }
  // A folder that cannot be made.
  pruebas::escribir(t.ruta() / "fichero", "x");
  EXPECT_FALLO(enCarpeta(t.ruta() / "fichero" / "tiques").guardar(bytesDe("foto"), kId),
               ficheros::ErrorDeFichero::noSeCrea);
}

TEST(FotosDeTiques, RemovalFailuresAreIgnored) {
  pruebas::CarpetaTemporal t;
  const FotosDeTiques fotos = enCarpeta(t.ruta());
  fotos.guardar(bytesDe("foto"), kId);
  ficheros::FalloEnLaVez fallo(ficheros::Operacion::quitar, 1);
  {
    ficheros::ConFallos con(fallo);
    fotos.borrar(kId);
  }
  // The count proves the removal was tried, so the photo below survives because it failed and not
  // because borrar skipped it.
  EXPECT_EQ(fallo.vistas(ficheros::Operacion::quitar), 1);
  EXPECT_EQ(fotos.leer(kId), bytesDe("foto"));
  fotos.borrar(kId);
  EXPECT_EQ(fotos.leer(kId), std::nullopt);
}

}  // namespace
}  // namespace sirel
