/*
 * Checks that cleaning a photo yields a new JPEG that is upright, no larger than a given limit and
 * without the original's metadata. The result is decoded again and judged by its size and the
 * colours of its corners, which reveal a wrong turn or a wrong frame.
 */
#include "SirelNucleo/Perfil/FotoSinDatos.h"

#include <gtest/gtest.h>

#include "soporte/Fotos.h"

namespace {

using sirel::FotoSinDatos;
namespace fotos = pruebas::fotos;

// A 4000 by 3000 JPEG to be turned a quarter clockwise, with GPS, camera, a maker note, XMP,
// IPTC, a colour profile, a comment and an embedded thumbnail (all magenta) of its own.
TEST(FotoSinDatos, APhotoOnItsSideComesOutUprightSmallerAndBare) {
  const auto jpeg = FotoSinDatos::limpiar(fotos::fixture("grande.jpg"), 1600);
  ASSERT_TRUE(jpeg.has_value());
  const auto pixeles = fotos::decodificar(*jpeg);
  ASSERT_TRUE(pixeles.has_value());
  // Turned upright the photo is 3000 by 4000; fitting the longer side into 1600 scales both by
  // 0.4, giving 1200 by 1600.
  EXPECT_EQ(pixeles->ancho, 1200);
  EXPECT_EQ(pixeles->alto, 1600);
  // Stored red top-left, green top-right, blue bottom-left, yellow bottom-right.
  EXPECT_EQ(pixeles->esquinas(), "azul rojo amarillo verde");
  EXPECT_EQ(pixeles->centro(), "gris");

  // The tables depend on the quality setting, so they show which one was used.
  const auto tablas = fotos::tablasDeCuantizacion(*jpeg);
  ASSERT_EQ(tablas.size(), 2u);
  EXPECT_EQ(tablas[0], fotos::tablasDeLibjpeg(85)[0]) << "quality 85";
  EXPECT_EQ(tablas[1], fotos::tablasDeLibjpeg(85)[1]) << "quality 85";

  const auto listado = fotos::exiftool(*jpeg);
  // Skips only the metadata checks; those on pixels and quality have already run.
  if (!listado) GTEST_SKIP() << "exiftool is not installed (scripts/instalar installs it)";
  EXPECT_EQ(fotos::metadatos(*listado), std::vector<std::string>{});
  for (const std::string& linea : *listado) {
    EXPECT_EQ(linea.find("Orientation"), std::string::npos) << linea;
    EXPECT_EQ(linea.find("GPS"), std::string::npos) << linea;
    EXPECT_EQ(linea.find("NIKON"), std::string::npos) << linea;
  }
}

TEST(FotoSinDatos, KeepsTheSizeOfASmallPhotoAndTheFirstFrameOnly) {
  const struct {
    const char* nombre;
    const char* fixture;
    int ancho, alto;
    const char* esquinas;
  } casos[] = {
      {"a 300 by 200 PNG is not enlarged", "pequena.png", 300, 200, "rojo verde azul amarillo"},
      {"the first of three frames (red, green, blue)", "tres.gif", 60, 40, "rojo rojo rojo rojo"},
  };
  // Both images are under 1600, so their size must not change.
  for (const auto& c : casos) {
    const auto jpeg = FotoSinDatos::limpiar(fotos::fixture(c.fixture), 1600);
    ASSERT_TRUE(jpeg.has_value()) << c.nombre;
    const auto pixeles = fotos::decodificar(*jpeg);
    ASSERT_TRUE(pixeles.has_value()) << c.nombre;
    EXPECT_EQ(pixeles->ancho, c.ancho) << c.nombre;
    EXPECT_EQ(pixeles->alto, c.alto) << c.nombre;
    EXPECT_EQ(pixeles->esquinas(), c.esquinas) << c.nombre;
  }
}

TEST(FotoSinDatos, GivesNothingForBytesThatAreNoImage) {
  EXPECT_FALSE(FotoSinDatos::limpiar(plataforma::base::bytesDe("Querido diario: hoy subimos al pico."), 1600));
}

}  // namespace
