// Photos from outside, made clean and small: the result is nothing, or a baseline JPEG whose
// longer side is at most the side asked and whose segments are the image's own (quantisation and
// Huffman tables, frame, scan, restart interval; no APPn, no comment), ending where it should.
// libvips and the decoders under it are not instrumented: this exercises the wrapper around them.
#include <cstddef>
#include <cstdint>

#include "SirelNucleo/Perfil/FotoSinDatos.h"
#include "soporte/Comun.h"

using fuzz::debe;

namespace {

constexpr int kLado = 64;

int leer16(const plataforma::base::Bytes& b, std::size_t i) { return b[i] << 8 | b[i + 1]; }

void comprobar(const plataforma::base::Bytes& jpeg) {
  debe(jpeg.size() >= 4 && jpeg[0] == 0xFF && jpeg[1] == 0xD8, "a result that does not start a JPEG");
  debe(jpeg[jpeg.size() - 2] == 0xFF && jpeg[jpeg.size() - 1] == 0xD9, "a result that does not end a JPEG");
  bool marco = false;
  std::size_t i = 2;
  for (;;) {
    debe(i + 4 <= jpeg.size() && jpeg[i] == 0xFF, "a segment that runs out of the file");
    const std::uint8_t marcador = jpeg[i + 1];
    const auto largo = static_cast<std::size_t>(leer16(jpeg, i + 2));
    debe(largo >= 2 && i + 2 + largo <= jpeg.size(), "a segment longer than the file");
    debe(marcador == 0xDB || marcador == 0xC4 || marcador == 0xC0 || marcador == 0xDD || marcador == 0xDA,
         "a segment that is not the image's own (metadata, a comment or another coding)");
    if (marcador == 0xC0) {
      debe(largo >= 8, "a frame header too short");
      const int alto = leer16(jpeg, i + 5), ancho = leer16(jpeg, i + 7);
      debe(ancho >= 1 && alto >= 1, "an empty image");
      debe(ancho <= kLado && alto <= kLado, "an image larger than the side asked");
      marco = true;
    }
    if (marcador == 0xDA) break;
    i += 2 + largo;
  }
  debe(marco, "a scan before any frame header");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const auto jpeg = sirel::FotoSinDatos::limpiar({datos, largo}, kLado);
  if (jpeg) comprobar(*jpeg);
  return 0;
}
