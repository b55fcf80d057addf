// What the photo tests share: the fixtures of tests/datos/fotos (made by its hacer.py), JPEGs
// decoded with libjpeg on their own, and what exiftool finds in a file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/base/Bytes.h"

namespace pruebas::fotos {

// The bytes of tests/datos/fotos/<nombre>.
plataforma::base::Bytes fixture(const std::string& nombre);

using RGB = std::array<std::uint8_t, 3>;

struct Pixeles {
  int ancho = 0;
  int alto = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom, three bytes a pixel

  RGB en(int x, int y) const;
  // The names of the colours near the four corners, a twentieth of the shorter side in:
  // "top-left top-right bottom-left bottom-right" ("azul rojo amarillo verde").
  std::string esquinas() const;
  std::string centro() const;
};

// The pixels of a JPEG as libjpeg decodes it, or nothing when libjpeg refuses the bytes.
std::optional<Pixeles> decodificar(plataforma::base::VistaDeBytes jpeg);

// The name of the nearest of rojo, verde, azul, amarillo, magenta, cian, gris, negro, blanco.
std::string colorCercano(RGB color);

// The 64 quantisation steps of each table in a JPEG's DQT segments, in zigzag order as stored.
std::vector<std::array<int, 64>> tablasDeCuantizacion(plataforma::base::VistaDeBytes jpeg);
// The tables libjpeg writes at `calidad` (its standard luminance and chrominance tables scaled).
std::array<std::array<int, 64>, 2> tablasDeLibjpeg(int calidad);

// The lines of `exiftool -a -G1 -s` on the bytes ("[GPS]  GPSLatitude  : ..."), or nothing when
// exiftool is not installed.
std::optional<std::vector<std::string>> exiftool(plataforma::base::VistaDeBytes bytes);
// The lines of such a listing that tell of anything but the pixels: every group other than
// ExifTool, System, File and Composite, and a File comment.
std::vector<std::string> metadatos(const std::vector<std::string>& listado);

}  // namespace pruebas::fotos
