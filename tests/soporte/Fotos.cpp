/*
 * Turns JPEG bytes into pixels, colour names and quantisation tables, and turns a photo's exiftool
 * listing into the lines that matter. decodificar fills a Pixeles, whose esquinas and centro
 * sample points with en and name them through colorCercano. tablasDeCuantizacion reads tables
 * straight from the file's segments and tablasDeLibjpeg computes them from a quality; both use
 * zigzag order, so they compare entry by entry. metadatos filters the lines that exiftool returns.
 */
#include "soporte/Fotos.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "soporte/Soporte.h"

namespace pruebas::fotos {
namespace {

struct Errores {
  // Must stay the first member: libjpeg only knows the address of base, and salir casts that
  // address back to Errores to reach salto.
  jpeg_error_mgr base;
  std::jmp_buf salto;
};

// libjpeg requires that error_exit does not return, so this jumps back to the setjmp in
// decodificarEn, which then returns false.
void salir(j_common_ptr info) { std::longjmp(reinterpret_cast<Errores*>(info->err)->salto, 1); }
void callar(j_common_ptr) {}

// The decoding itself, apart so that no object with a destructor lives across setjmp.
bool decodificarEn(plataforma::base::VistaDeBytes jpeg, Pixeles& salida) {
  jpeg_decompress_struct info{};
  Errores errores{};
  info.err = jpeg_std_error(&errores.base);
  errores.base.error_exit = salir;
  errores.base.output_message = callar;
  // Armed before jpeg_create_decompress, so that an error in any later libjpeg call lands here.
  // The zeroed info makes the destroy harmless even if creation itself failed.
  if (setjmp(errores.salto)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // Has to sit between these two calls: jpeg_read_header sets a default output colour space, and
  // jpeg_start_decompress fixes the choice. A grey JPEG then also gives three bytes a pixel, as
  // the buffer size below assumes.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  salida.ancho = static_cast<int>(info.output_width);
  salida.alto = static_cast<int>(info.output_height);
  salida.rgb.resize(std::size_t{info.output_width} * info.output_height * 3);
  while (info.output_scanline < info.output_height) {
    // output_scanline is the next row to come and advances with each read, so it gives both the
    // loop's end and the row's place in the buffer. The std::size_t operand keeps the product from
    // being computed in 32 bits.
    JSAMPROW fila = salida.rgb.data() + std::size_t{info.output_scanline} * info.output_width * 3;
    jpeg_read_scanlines(&info, &fila, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// libjpeg's standard tables, in natural order, and its zigzag order.
constexpr int kLuminancia[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                 14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                 18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr int kCrominancia[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// kZigzag[k] is the natural-order index of the k-th stored step: kZigzag[2] is 8, the first entry
// of the second row.
constexpr int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

}  // namespace

plataforma::base::Bytes fixture(const std::string& nombre) {
  // The environment variable wins; without it the folder is found relative to this source file's
  // path as the compiler was given it.
  const char* datos = std::getenv("SIREL_PRUEBAS_DATOS");
  const std::filesystem::path carpeta = datos != nullptr
                                            ? std::filesystem::path(datos)
                                            : std::filesystem::path(__FILE__).parent_path() / "../datos";
  return leer(carpeta / "fotos" / nombre);
}

RGB Pixeles::en(int x, int y) const {
  // At ancho 10, the pixel (3, 2) starts at (2 * 10 + 3) * 3 = 69. Nothing checks the range: x
  // must be in [0, ancho) and y in [0, alto).
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(ancho) + static_cast<std::size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

std::string Pixeles::esquinas() const {
  // For 200 by 100 pixels d is 5, so the samples are (5, 5), (194, 5), (5, 94) and (194, 94).
  // Sampling inside the edge avoids border artefacts of the compression.
  const int d = std::max(1, std::min(ancho, alto) / 20);
  return colorCercano(en(d, d)) + " " + colorCercano(en(ancho - 1 - d, d)) + " " +
         colorCercano(en(d, alto - 1 - d)) + " " + colorCercano(en(ancho - 1 - d, alto - 1 - d));
}

std::string Pixeles::centro() const { return colorCercano(en(ancho / 2, alto / 2)); }

std::optional<Pixeles> decodificar(plataforma::base::VistaDeBytes jpeg) {
  Pixeles pixeles;
  if (!decodificarEn(jpeg, pixeles)) return std::nullopt;
  return pixeles;
}

std::string colorCercano(RGB color) {
  static const std::pair<const char*, RGB> kColores[] = {
      {"rojo", {255, 0, 0}},       {"verde", {0, 255, 0}}, {"azul", {0, 0, 255}},
      {"amarillo", {255, 255, 0}}, {"magenta", {255, 0, 255}}, {"cian", {0, 255, 255}},
      {"gris", {128, 128, 128}},   {"negro", {0, 0, 0}},   {"blanco", {255, 255, 255}}};
  const char* mejor = "";
  int menor = std::numeric_limits<int>::max();
  for (const auto& [nombre, rgb] : kColores) {
    int distancia = 0;
    // Squared distance in RGB, computed in int so that differences may be negative. (200, 30, 20)
    // is 4325 from rojo and 26452 from gris, so it is rojo; on a tie the earlier name in the list
    // stays.
    for (int i = 0; i < 3; ++i) distancia += (color[i] - rgb[i]) * (color[i] - rgb[i]);
    if (distancia < menor) {
      menor = distancia;
      mejor = nombre;
    }
  }
  return mejor;
}

std::vector<std::array<int, 64>> tablasDeCuantizacion(plataforma::base::VistaDeBytes jpeg) {
  std::vector<std::array<int, 64>> tablas;
  // Skips the two-byte start-of-image marker. The walk ends at the scan header (0xDA), since
  // compressed data follows it, or where a marker is expected and there is none.
  std::size_t i = 2;
  while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF && jpeg[i + 1] != 0xDA) {
    // The big-endian length counts its own two bytes but not the marker, hence the step of 2 +
    // largo. A DQT length of 67 holds one table (2 + 1 + 64) and 132 holds two; the byte before
    // each table's steps is its precision and number.
    const std::size_t largo = std::size_t{jpeg[i + 2]} << 8 | jpeg[i + 3];
    if (jpeg[i + 1] == 0xDB) {
      for (std::size_t j = i + 4; j + 65 <= i + 2 + largo && j + 65 <= jpeg.size(); j += 65) {
        std::array<int, 64> tabla{};
        for (std::size_t k = 0; k < 64; ++k) tabla[k] = jpeg[j + 1 + k];  // 8-bit steps
        tablas.push_back(tabla);
      }
    }
    i += 2 + largo;
  }
  return tablas;
}

std::array<std::array<int, 64>, 2> tablasDeLibjpeg(int calidad) {
  // libjpeg's quality scale in percent: 25 gives 200, 50 gives 100, 75 gives 50. At 75 the first
  // luminance step is (16 * 50 + 50) / 100 = 8. At 100 the scale is 0 and the clamp raises each
  // step to 1. calidad must be at least 1, as it divides.
  const int escala = calidad < 50 ? 5000 / calidad : 200 - calidad * 2;
  std::array<std::array<int, 64>, 2> tablas{};
  for (int k = 0; k < 64; ++k) {
    tablas[0][static_cast<std::size_t>(k)] = std::clamp((kLuminancia[kZigzag[k]] * escala + 50) / 100, 1, 255);
    tablas[1][static_cast<std::size_t>(k)] = std::clamp((kCrominancia[kZigzag[k]] * escala + 50) / 100, 1, 255);
  }
  return tablas;
}

std::optional<std::vector<std::string>> exiftool(plataforma::base::VistaDeBytes bytes) {
  if (std::system("exiftool -ver >/dev/null 2>&1") != 0) return std::nullopt;
  CarpetaTemporal carpeta;
  escribir(carpeta / "foto", bytes);
  const std::string orden =
      "exiftool -a -G1 -s " + (carpeta / "foto").string() + " > " + (carpeta / "listado").string() + " 2>&1";
  // A failed run gives a line of its own rather than nothing, so that a caller can tell it from
  // exiftool not being installed.
  if (std::system(orden.c_str()) != 0) return std::vector<std::string>{"exiftool failed"};
  std::istringstream texto(plataforma::base::textoDe(leer(carpeta / "listado")));
  std::vector<std::string> lineas;
  for (std::string linea; std::getline(texto, linea);) lineas.push_back(linea);
  return lineas;
}

std::vector<std::string> metadatos(const std::vector<std::string>& listado) {
  std::vector<std::string> quedan;
  for (const std::string& linea : listado) {
    const auto cierre = linea.find(']');
    // "[GPS]  GPSLatitude" gives "GPS". A line without a bracketed group gives an empty name and
    // is kept, so the "exiftool failed" line passes through metadatos too.
    const std::string grupo = linea.starts_with("[") && cierre != std::string::npos ? linea.substr(1, cierre - 1) : "";
    const bool soloPixeles = grupo == "ExifTool" || grupo == "System" || grupo == "Composite" ||
                             (grupo == "File" && linea.find(" Comment ") == std::string::npos);
    if (!soloPixeles) quedan.push_back(linea);
  }
  return quedan;
}

}  // namespace pruebas::fotos
