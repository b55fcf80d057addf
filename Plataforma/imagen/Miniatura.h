// An image made small again and written as a JPEG that carries nothing of its source but its
// pixels, over libvips.
//
// Formats read: JPEG, PNG, HEIF (HEIC, and AVIF, which is HEIF with another codec, through
// libheif), WebP, GIF and TIFF. Every other decoder libvips has (PDF, SVG, the ImageMagick
// bridge, scientific and raw formats...) is blocked for the whole process the first time this is
// called, so bytes from outside never reach them.
#pragma once

#include <cstdint>
#include <optional>

#include "Plataforma/base/Bytes.h"

namespace plataforma::imagen {

// The largest source, in pixels, that is decoded; a larger header gives nothing before any pixel
// is read. Every phone camera's photos fit, panoramas included.
inline constexpr std::int64_t kPixelesMaximos = std::int64_t{16384} * 16384;

// The first frame or page of `codificada`, turned upright as its orientation says, reduced so
// that its longer side is at most `lado` pixels (never enlarged; the aspect ratio kept, each
// side at least one pixel), converted to sRGB from its embedded colour profile when it has one
// (a CMYK source always), and written as a baseline JPEG at `calidad` (1 to 100) with no metadata
// at all: no EXIF, XMP, IPTC, colour profile, comment or JFIF density. Transparent pixels come out
// black, as JPEG has no transparency.
//
// Reduces while decoding where the format allows (JPEG by 1/2, 1/4 or 1/8, WebP, TIFF pyramids)
// and streams the rest, so a large JPEG never lies in memory at full size; HEIF cannot be
// reduced while decoding and is decoded whole. A thumbnail stored in the file is never used: it
// may show what an edit of the image removed.
//
// Nothing, never an exception, when the bytes are not an image in a format read here, hold more
// than kPixelesMaximos pixels, are cut short or damaged, when `lado` is less than 1 or `calidad`
// out of range, or when libvips fails in any other way; libvips's error message is cleared.
// Keeps no pixels after it returns (libvips's operation cache is off).
//
// Threads: may be called from several threads at once; the calls take turns, each using
// libvips's own threads.
std::optional<base::Bytes> miniaturaJPEG(base::VistaDeBytes codificada, int lado, int calidad);

}  // namespace plataforma::imagen
