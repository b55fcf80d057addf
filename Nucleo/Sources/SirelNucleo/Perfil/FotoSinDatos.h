// A photo made fit to keep: upright, no larger than asked, and carrying nothing of its source
// (camera, date, place, orientation tag, colour profile, comments). The profile keeps photos as
// opaque bytes and does not call this; the application does, before it stores one.
#pragma once

#include <optional>

#include "Plataforma/base/Bytes.h"

namespace sirel {

struct FotoSinDatos {
  FotoSinDatos() = delete;

  // The compression quality of the JPEG written, on libjpeg's scale of 1 to 100.
  static constexpr int calidad = 85;

  // A new JPEG of the first frame or page of `foto`, turned upright, its longer side at most
  // `lado` pixels (an image already that small is not enlarged), in sRGB, with no metadata. The
  // formats read and every rule are those of plataforma::imagen::miniaturaJPEG. Nothing when
  // the bytes cannot be turned into one (not a photo in a format read, damaged, too large,
  // `lado` less than 1); never throws. Reads and writes no files; may run on any thread.
  static std::optional<plataforma::base::Bytes> limpiar(plataforma::base::VistaDeBytes foto, int lado);
};

}  // namespace sirel
