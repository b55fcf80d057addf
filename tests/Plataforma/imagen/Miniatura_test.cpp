/*
 * Calls miniaturaJPEG on stored photos and hand-made bytes, then judges the JPEG by reading it
 * back through the fotos helpers: its size, the colours at its corners and centre, its metadata
 * and its quantisation tables. The arguments are the bytes, the longest side wanted and a quality.
 * A refusal is an empty optional that carries no reason, so the refusal tests keep the other
 * arguments valid and let one thing be wrong. The thread test compares whole byte strings with
 * results made beforehand on one thread.
 */
#include "Plataforma/imagen/Miniatura.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "soporte/Fotos.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::base::Bytes;
using plataforma::imagen::miniaturaJPEG;
namespace fotos = pruebas::fotos;

// The first `largo` bytes of a file. `largo` must not exceed the file's size, or the end iterator
// runs past the vector; the cast is there because iterator offsets are signed.
Bytes cortado(const Bytes& entero, std::size_t largo) { return Bytes(entero.begin(), entero.begin() + static_cast<std::ptrdiff_t>(largo)); }

// Every format read, reduced or not: the size, which way up (the colours of the corners) and
// that exiftool finds nothing but the pixels. The fixtures carry EXIF with GPS and camera, XMP,
// IPTC, colour profiles, comments and stored thumbnails of their own.
TEST(MiniaturaJPEG, EveryFormatComesOutUprightAtItsSizeWithNothingButPixels) {
  const struct {
    const char* nombre;
    const char* fixture;
    // The longest side allowed, whichever way the image lies once turned: miniatura.heic stands
    // 480 by 640, so 300 applies to its height and the width becomes 300 * 480 / 640 = 225.
    int lado;
    // The size expected after turning and reducing. It is rounded, not cut: grande.jpg at 333
    // would be 249.75 wide and comes out 250.
    int ancho, alto;
    // All corners are compared as one string, so a picture that is mirrored or turned the wrong
    // way fails even when its size is right.
    const char* esquinas;
    const char* centro;
  } casos[] = {
      {"a JPEG stored on its side is turned as its orientation says", "grande.jpg", 1600, 1200, 1600,
       "azul rojo amarillo verde", "gris"},
      {"an odd side keeps the aspect ratio", "grande.jpg", 333, 250, 333, "azul rojo amarillo verde", "gris"},
      {"a PNG already small enough is not enlarged", "pequena.png", 1600, 300, 200, "rojo verde azul amarillo", "gris"},
      {"a side equal to the image's keeps it", "pequena.png", 300, 300, 200, "rojo verde azul amarillo", "gris"},
      {"a PNG reduced", "pequena.png", 150, 150, 100, "rojo verde azul amarillo", "gris"},
      {"WebP", "pequena.webp", 1600, 300, 200, "rojo verde azul amarillo", "gris"},
      {"TIFF", "pequena.tif", 120, 120, 80, "rojo verde azul amarillo", "gris"},
      {"only the first of three frames", "tres.gif", 1600, 60, 40, "rojo rojo rojo rojo", "rojo"},
      {"HEIC", "foto.heic", 1600, 320, 240, "rojo verde azul amarillo", "gris"},
      {"HEIC reduced", "foto.heic", 160, 160, 120, "rojo verde azul amarillo", "gris"},
      {"a HEIC turned once by its own rotation, though its EXIF says the same", "miniatura.heic", 1600, 480, 640,
       "gris rojo gris gris", "gris"},
      {"a HEIC's stored thumbnail (all blue) is never taken", "miniatura.heic", 300, 225, 300, "gris rojo gris gris",
       "gris"},
      {"a profile that swaps red and blue is applied before it is dropped", "colores.jpg", 1600, 64, 48,
       "azul azul rojo rojo", "rojo"},
      {"a panorama longer than 16384 but under the cap in pixels", "panorama.png", 1600, 1600, 80,
       "negro negro negro negro", "negro"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto jpeg = miniaturaJPEG(fotos::fixture(c.fixture), c.lado, 85);
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(jpeg.has_value());
    const auto pixeles = fotos::decodificar(*jpeg);
    ASSERT_TRUE(pixeles.has_value());
    EXPECT_EQ(pixeles->ancho, c.ancho);
    EXPECT_EQ(pixeles->alto, c.alto);
    EXPECT_EQ(pixeles->esquinas(), c.esquinas);
    EXPECT_EQ(pixeles->centro(), c.centro);
    const auto listado = fotos::exiftool(*jpeg);
    if (!listado) GTEST_SKIP() << "exiftool is not installed (scripts/instalar installs it)";
    // Compared with an empty list instead of asking for empty(), so that a failure prints the tags
    // that were left in.
    EXPECT_EQ(fotos::metadatos(*listado), std::vector<std::string>{});
  }
}

// Each input goes in with side 100 and quality 85, both accepted elsewhere, so only the bytes can
// be the reason for getting nothing.
TEST(MiniaturaJPEG, GivesNothingForWhatIsNoPhotoInAFormatRead) {
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30" fill="red"/></svg>)";
  const std::string pdf =
      "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj 2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj "
      "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 40 30]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";
  // A complete image, so that it is not refused for being short: 2 by 2 pixels of three bytes each
  // take the 12 bytes added after the header.
  const std::string ppm = std::string("P6 2 2 255\n") + std::string(12, '\x7f');
  // 2 by 1, 24 bits, bottom-up: only ImageMagick would read it here.
  const Bytes bmp = pruebas::hex(
      "424d 3e000000 00000000 36000000 28000000 02000000 01000000 0100 1800 00000000 08000000"
      "130b0000 130b0000 00000000 00000000 0000ff 00ff00 0000");
  const Bytes grande = fotos::fixture("grande.jpg");
  // The cuts below subtract 200 and 1000 from unsigned sizes, so the PNG and the HEIC must stay
  // longer than that; a smaller fixture would wrap to a huge length.
  const Bytes png = fotos::fixture("pequena.png");
  const Bytes heic = fotos::fixture("foto.heic");
  const struct {
    const char* nombre;
    Bytes bytes;
  } casos[] = {
      {"empty", {}},
      {"a text", plataforma::base::bytesDe("Esto no es una foto.\n")},
      {"SVG, whose loader is blocked", plataforma::base::bytesDe(svg)},
      {"PDF, whose loader is blocked", plataforma::base::bytesDe(pdf)},
      {"PPM, which only the ImageMagick bridge reads", plataforma::base::bytesDe(ppm)},
      {"BMP, which only the ImageMagick bridge reads", bmp},
      {"a matrix of numbers in text", plataforma::base::bytesDe("2 2\n1 2\n3 4\n")},
      {"a JPEG cut in half", cortado(grande, grande.size() / 2)},
      {"a JPEG cut after its header", cortado(grande, 2000)},
      {"a PNG cut in its image data", cortado(png, png.size() - 200)},
      {"a HEIC cut short", cortado(heic, heic.size() - 1000)},
      {"a JPEG's first bytes only", cortado(grande, 4)},
  };
  for (const auto& c : casos) EXPECT_FALSE(miniaturaJPEG(c.bytes, 100, 85).has_value()) << c.nombre;
}

// libvips's threads sometimes lose the decoder's failure and write black instead; a damaged
// file must give nothing every time.
TEST(MiniaturaJPEG, GivesNothingForADamagedFileEveryTime) {
  const Bytes png = fotos::fixture("pequena.png");
  const Bytes danado = cortado(png, png.size() - 200);
  // Counted over all the runs instead of stopping at the first, so the failure shows how often an
  // image came out.
  int dieron = 0;
  for (int vez = 0; vez < 150; ++vez) dieron += miniaturaJPEG(danado, 100, 85).has_value() ? 1 : 0;
  EXPECT_EQ(dieron, 0) << "of 150 runs";
}

// One column over 16384 by 16384, whole and valid (it decodes when the cap is lifted).
TEST(MiniaturaJPEG, RefusesAnImageOverThePixelCapBeforeDecodingIt) {
  // The cap counts pixels, not the length of a side, which is why panorama.png passes above. Here
  // 16385 * 16384 is 16384 pixels more than the 268435456 of a 16384 square.
  EXPECT_FALSE(miniaturaJPEG(fotos::fixture("enorme.png"), 1600, 85).has_value());
}

// A JPEG read shrunk in its decoding must keep its shorter side: a strip shrunk by eight has
// none left, and libvips aborts the whole process on such an image.
TEST(MiniaturaJPEG, ReducesAStripOnePixelAcrossWithoutLosingIt) {
  // In proportion the short side would fall below one pixel, yet it must stay 1 at every size. The
  // several sides ask for different reductions, and both directions are tried because width and
  // height are each the short side in turn.
  const struct {
    const char* fixture;
    int lado, ancho, alto;
  } casos[] = {
      {"tira.jpg", 64, 64, 1},      {"tira_alta.jpg", 64, 1, 64},   {"tira.jpg", 150, 150, 1},
      {"tira_alta.jpg", 300, 1, 300}, {"tira.jpg", 600, 600, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.fixture) + " at " + std::to_string(c.lado));
    const auto jpeg = miniaturaJPEG(fotos::fixture(c.fixture), c.lado, 85);
    ASSERT_TRUE(jpeg.has_value());
    const auto pixeles = fotos::decodificar(*jpeg);
    ASSERT_TRUE(pixeles.has_value());
    EXPECT_EQ(pixeles->ancho, c.ancho);
    EXPECT_EQ(pixeles->alto, c.alto);
  }
}

// The accepted values are tried at their very edges: side 1 and qualities 1 and 100 give an image,
// while 0 and 101 give nothing.
TEST(MiniaturaJPEG, RefusesASideOrQualityOutOfRange) {
  const Bytes png = fotos::fixture("pequena.png");
  const struct {
    const char* nombre;
    int lado, calidad;
    bool da;
  } casos[] = {
      {"side 0", 0, 85, false},         {"negative side", -5, 85, false}, {"side 1", 1, 85, true},
      {"quality 0", 100, 0, false},     {"quality 101", 100, 101, false}, {"quality 1", 100, 1, true},
      {"quality 100", 100, 100, true},
  };
  for (const auto& c : casos) EXPECT_EQ(miniaturaJPEG(png, c.lado, c.calidad).has_value(), c.da) << c.nombre;
  // At side 1 the 300 by 200 image would be 0.67 high, so the height has to be held at one pixel.
  const auto punto = fotos::decodificar(*miniaturaJPEG(png, 1, 85));
  ASSERT_TRUE(punto.has_value());
  EXPECT_EQ(punto->ancho, 1);
  EXPECT_EQ(punto->alto, 1);
}

TEST(MiniaturaJPEG, WritesTheQuantisationOfTheQualityAsked) {
  for (int calidad : {85, 50, 20, 100}) {
    SCOPED_TRACE(calidad);
    const auto jpeg = miniaturaJPEG(fotos::fixture("pequena.png"), 100, calidad);
    ASSERT_TRUE(jpeg.has_value());
    const auto tablas = fotos::tablasDeCuantizacion(*jpeg);
    const auto esperadas = fotos::tablasDeLibjpeg(calidad);
    // Guards the indexing below. A colour JPEG written the usual way has one table for brightness
    // and one for colour, and the quality scales both.
    ASSERT_EQ(tablas.size(), 2u);
    EXPECT_EQ(tablas[0], esperadas[0]);
    EXPECT_EQ(tablas[1], esperadas[1]);
  }
}

TEST(MiniaturaJPEG, GivesTheSameBytesFromManyThreadsAtOnce) {
  const char* nombres[] = {"grande.jpg", "pequena.png", "tres.gif", "foto.heic", "miniatura.heic", "pequena.webp"};
  // Both share their index with `nombres`: solos[k] is the result of fuentes[k] made before any
  // thread starts.
  std::vector<Bytes> fuentes, solos;
  for (const char* nombre : nombres) {
    fuentes.push_back(fotos::fixture(nombre));
    solos.push_back(miniaturaJPEG(fuentes.back(), 300, 85).value_or(Bytes{}));
    // Needed by the comparison in the threads, where a refusal also becomes empty bytes: with no
    // empty reference, a refusal there always counts as different.
    ASSERT_FALSE(solos.back().empty()) << nombre;
  }
  // Each thread takes the files in its own order, three times; every result must be the one made alone.
  std::vector<std::vector<std::string>> distintos(8);
  std::vector<std::thread> hilos;
  for (std::size_t h = 0; h < distintos.size(); ++h) {
    // `h` is captured by value because the loop changes it while the threads run; the rest is
    // shared by reference and has to outlive the joins.
    hilos.emplace_back([&, h] {
      for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (std::size_t i = 0; i < fuentes.size(); ++i) {
          // Thread h starts at file h and wraps round, so different formats are decoded at the
          // same moment. With 6 files, thread 7 starts at file 1.
          const std::size_t k = (i + h) % fuentes.size();
          // No lock is needed: the outer vector already has its 8 elements, each thread appends
          // only to its own, and the sources are only read.
          if (miniaturaJPEG(fuentes[k], 300, 85).value_or(Bytes{}) != solos[k]) distintos[h].push_back(nombres[k]);
        }
    });
  }
  // All threads must end before `distintos` is read.
  for (auto& hilo : hilos) hilo.join();
  for (std::size_t h = 0; h < distintos.size(); ++h) EXPECT_EQ(distintos[h], std::vector<std::string>{}) << "thread " << h;
}

}  // namespace
