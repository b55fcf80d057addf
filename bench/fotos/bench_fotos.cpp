// A photo cleaned to 1600 pixels against decoding it whole (the floor): a 12-megapixel JPEG
// (libjpeg-turbo's full-size decode; target at most half its time, and a peak memory growth under
// a quarter of the full-size bitmap) and a 48-megapixel HEIC (libheif's full-size decode; HEIF
// cannot be reduced while decoding, so its figures only say what it costs).
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>  // before jpeglib.h, which uses size_t and FILE without including them
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <libheif/heif.h>

#include "SirelNucleo/Perfil/FotoSinDatos.h"
#include "comun/Medir.h"

namespace {

using plataforma::base::Bytes;

// Used for the timed cleaning and for the one in the child process, so that time and memory
// describe the same job.
constexpr int kLado = 1600;

// Photo-like pixels: smooth light over the frame, edges, and fine grain, so that neither
// decoder meets the flat areas that cost it nothing.
std::uint8_t muestra(int x, int y, int canal, std::uint32_t& azar) {
  // The caller holds the generator's state, which wraps at 32 bits. Both photo makers start it at
  // 7 and visit pixels in the same order, so the pixels are the same on every run.
  azar = azar * 1664525u + 1013904223u;
  const double luz = 0.5 + 0.35 * std::sin(x * 0.0021 + canal) * std::cos(y * 0.0017 - canal);
  // Whole divisions cut the frame into tiles of 97 by 61 pixels, and those whose column and row
  // add up to a multiple of 5 are brighter: at x = 200, y = 190 the sum is 2 + 3 = 5, so 0.25 is
  // added.
  const double borde = ((x / 97 + y / 61) % 5 == 0) ? 0.25 : 0.0;
  // Only the top 8 bits are used, giving grain from 0 to 0.12.
  const double grano = static_cast<double>(azar >> 24) / 255.0 * 0.12;
  // The clamp is needed: the brightest sum, 0.85 + 0.25 + 0.12 = 1.22, times 220 is about 268,
  // which does not fit in a byte.
  return static_cast<std::uint8_t>(std::clamp((luz + borde + grano) * 220.0, 0.0, 255.0));
}

Bytes jpegDePrueba(int ancho, int alto) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errores{};
  // The error handler goes in before the create call, which may already report through it. The
  // standard handler ends the program on a fatal error, so no call here checks for one.
  info.err = jpeg_std_error(&errores);
  jpeg_create_compress(&info);
  unsigned char* salida = nullptr;
  unsigned long largo = 0;
  // Starting from null and 0 makes libjpeg allocate the buffer itself and grow it as needed.
  jpeg_mem_dest(&info, &salida, &largo);
  info.image_width = static_cast<JDIMENSION>(ancho);
  info.image_height = static_cast<JDIMENSION>(alto);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set before; the quality comes after,
  // or the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> fila(static_cast<std::size_t>(ancho) * 3);
  std::uint32_t azar = 7;
  for (int y = 0; y < alto; ++y) {
    for (int x = 0; x < ancho; ++x)
      for (int c = 0; c < 3; ++c) fila[static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(c)] = muestra(x, y, c, azar);
    JSAMPROW p = fila.data();
    // One row is made and handed over at a time, so the uncompressed photo is never held whole.
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The pointer and length are final only after jpeg_finish_compress. Destroying the compressor
  // does not release this buffer, which came from malloc, so it is copied and then freed by hand.
  Bytes jpeg(salida, salida + largo);
  std::free(salida);
  return jpeg;
}

// The floor: every pixel decoded into one full-size bitmap.
void decodificarJPEG(const Bytes& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errores{};
  info.err = jpeg_std_error(&errores);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // Reading the header picks a default output colour space, so this must come after it and before
  // decompression starts.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // The output size is settled by jpeg_start_decompress. For 4000 x 3000 this is 36,000,000 bytes.
  std::vector<std::uint8_t> mapa(std::size_t{info.output_width} * info.output_height * 3);
  // libjpeg advances output_scanline itself, so the row's address is worked out from it on each
  // turn.
  while (info.output_scanline < info.output_height) {
    JSAMPROW p = mapa.data() + std::size_t{info.output_scanline} * info.output_width * 3;
    jpeg_read_scanlines(&info, &p, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

// Turns a libheif result into a bool after printing any failure, so that calls can be chained with
// && and stop at the first that fails.
bool bien(heif_error e, const char* que) {
  if (e.code == heif_error_Ok) return true;
  std::fprintf(stderr, "bench_fotos: %s: %s\n", que, e.message);
  return false;
}

// Returns an empty buffer if a step before the writing fails; main then skips the HEIC figures and
// exits with 1.
Bytes heicDePrueba(int ancho, int alto) {
  heif_context* contexto = heif_context_alloc();
  heif_encoder* codificador = nullptr;
  heif_image* imagen = nullptr;
  Bytes heic;
  if (bien(heif_context_get_encoder_for_format(contexto, heif_compression_HEVC, &codificador), "no HEVC encoder") &&
      bien(heif_image_create(ancho, alto, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &imagen), "image") &&
      bien(heif_image_add_plane(imagen, heif_channel_interleaved, ancho, alto, 8), "plane")) {
    heif_encoder_set_lossy_quality(codificador, 80);
    // Trades compression for speed, as encoding 48 megapixels is the slow part of the preparation.
    heif_encoder_set_parameter_string(codificador, "preset", "ultrafast");
    int paso = 0;
    // The plane's rows may be padded, so a row starts at y times the stride in paso, not at y
    // times three widths.
    std::uint8_t* p = heif_image_get_plane(imagen, heif_channel_interleaved, &paso);
    std::uint32_t azar = 7;
    for (int y = 0; y < alto; ++y)
      for (int x = 0; x < ancho; ++x)
        for (int c = 0; c < 3; ++c)
          p[static_cast<std::size_t>(y) * static_cast<std::size_t>(paso) + static_cast<std::size_t>(x) * 3 +
            static_cast<std::size_t>(c)] = muestra(x, y, c, azar);
    heif_writer escritor{};
    escritor.writer_api_version = 1;
    // The lambda captures nothing, so it can serve as a C function pointer; the buffer reaches it
    // as destino, the last argument of heif_context_write. It appends, so the data may come in
    // several pieces.
    escritor.write = [](heif_context*, const void* datos, size_t largo, void* destino) {
      auto* b = static_cast<Bytes*>(destino);
      const auto* d = static_cast<const std::uint8_t*>(datos);
      b->insert(b->end(), d, d + largo);
      return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    };
    if (bien(heif_context_encode_image(contexto, imagen, codificador, nullptr, nullptr), "encoding"))
      bien(heif_context_write(contexto, &escritor, &heic), "writing");
  }
  // The pointers start as null and stay so when the chain stops early, so only what was really
  // obtained is released.
  if (imagen) heif_image_release(imagen);
  if (codificador) heif_encoder_release(codificador);
  heif_context_free(contexto);
  return heic;
}

void decodificarHEIC(const Bytes& heic) {
  heif_context* contexto = heif_context_alloc();
  heif_image_handle* principal = nullptr;
  heif_image* imagen = nullptr;
  // The context reads straight from the caller's bytes, so they must outlive it; it is freed
  // before this function returns.
  if (bien(heif_context_read_from_memory_without_copy(contexto, heic.data(), heic.size(), nullptr), "reading") &&
      bien(heif_context_get_primary_image_handle(contexto, &principal), "primary image"))
    bien(heif_decode_image(principal, &imagen, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr), "decoding");
  if (imagen) heif_image_release(imagen);
  if (principal) heif_image_handle_release(principal);
  heif_context_free(contexto);
}

// Finds the line that starts with the field's name, colon included, and reads the number after it:
// "VmRSS:    1234 kB" gives 1234, as strtol skips the blanks and stops at the unit. A missing
// field gives -1.
long kibDe(const char* campo) {
  std::ifstream estado("/proc/self/status");
  for (std::string linea; std::getline(estado, linea);)
    if (linea.rfind(campo, 0) == 0) return std::strtol(linea.c_str() + std::strlen(campo), nullptr, 10);
  return -1;
}

// Peak memory is measured in a process of its own, started afresh (libvips's threads do not
// survive a fork): `bench_fotos medir QUE FICHERO` prints how much its resident memory grows at
// its peak, in KiB, while it does QUE once on the photo in FICHERO; the peak is reset first, so
// the program, the photo's bytes and libvips's start-up do not count.
int medirAqui(const std::string& que, const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  // The extra parentheses keep this from being read as a function declaration.
  const Bytes foto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (foto.empty()) return 1;
  std::function<void()> hacer;
  if (que == "limpiar") {
    (void)sirel::FotoSinDatos::limpiar(jpegDePrueba(16, 16), kLado);  // starts libvips
    hacer = [&] { (void)sirel::FotoSinDatos::limpiar(foto, kLado); };
  } else if (que == "jpeg") {
    hacer = [&] { decodificarJPEG(foto); };
  } else if (que == "heic") {
    hacer = [&] { decodificarHEIC(foto); };
  } else {
    // An unknown mode exits with 1, which the parent process turns into -1.
    return 1;
  }
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  // Taken after the photo is loaded and the peak reset, so the later peak minus this is the work's
  // own growth: 60,000 KiB before and a peak of 95,000 give 35,000.
  const long antes = kibDe("VmRSS:");
  hacer();
  std::printf("%ld\n", kibDe("VmHWM:") - antes);
  return 0;
}

long crecimientoKiB(const char* que, const std::string& ruta) {
  // The path names this process by its number because popen runs a shell, and there /proc/self/exe
  // would be the shell's own program.
  const std::string orden = "/proc/" + std::to_string(::getpid()) + "/exe medir " + que + " " + ruta;
  FILE* tubo = ::popen(orden.c_str(), "r");
  if (tubo == nullptr) return -1;
  long kib = -1;
  if (std::fscanf(tubo, "%ld", &kib) != 1) kib = -1;
  // The pipe is closed whether or not a number was read, and a child that failed gives -1 even if
  // it printed something.
  return ::pclose(tubo) == 0 ? kib : -1;
}

// Times both operations in this process, then has a fresh child measure the memory of each. The
// photo goes to disk first because the children read it from ruta.
void medir(const char* nombre, const Bytes& foto, const std::string& ruta, int ancho, int alto, const char* suelo,
           const char* modoSuelo, const std::function<void(const Bytes&)>& decodificar, bool conObjetivo) {
  { std::ofstream(ruta, std::ios::binary).write(reinterpret_cast<const char*>(foto.data()), static_cast<std::streamsize>(foto.size())); }
  // Three bytes per pixel: 4000 x 3000 gives 34.3 MiB, so the target of a quarter is about 8.6
  // MiB; 8000 x 6000 gives 137.3 MiB.
  const double mapaMiB = static_cast<double>(ancho) * alto * 3 / (1024.0 * 1024.0);
  std::size_t salida = 0;
  const double msLimpiar = bench::mediana(
      5,
      [&] {
        const auto jpeg = sirel::FotoSinDatos::limpiar(foto, kLado);
        // Without a result the time would mean nothing, so the whole program stops.
        if (!jpeg) {
          std::fprintf(stderr, "bench_fotos: the %s gave nothing\n", nombre);
          std::exit(1);
        }
        salida = jpeg->size();
      },
      1);
  const double msSuelo = bench::mediana(5, [&] { decodificar(foto); }, 1);
  const double miBLimpiar = static_cast<double>(crecimientoKiB("limpiar", ruta)) / 1024.0;
  const double miBSuelo = static_cast<double>(crecimientoKiB(modoSuelo, ruta)) / 1024.0;
  std::printf("%s: %d x %d, %.1f MB encoded, cleaned to %d pixels (%.0f KB)\n", nombre, ancho, alto,
              static_cast<double>(foto.size()) / 1e6, kLado, static_cast<double>(salida) / 1e3);
  std::printf("  cleaning              %8.1f ms   peak growth %7.1f MiB\n", msLimpiar, miBLimpiar);
  std::printf("  %-21s %8.1f ms   peak growth %7.1f MiB\n", suelo, msSuelo, miBSuelo);
  std::printf("  time against the floor                 %.2f%s\n", msLimpiar / msSuelo,
              conObjetivo ? "  (target at most 0.50)" : "");
  std::printf("  growth against the %.1f MiB bitmap    %.2f%s\n", mapaMiB, miBLimpiar / mapaMiB,
              conObjetivo ? "  (target under 0.25)" : "");
  // Shows these figures before the next photo is made, even when the output goes to a pipe or file
  // and is buffered.
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // The child's mode comes first, so that a child makes no folder or test photos and prints only
  // the number its parent reads.
  if (argc == 4 && std::string(argv[1]) == "medir") return medirAqui(argv[2], argv[3]);
  std::string carpeta = (std::filesystem::temp_directory_path() / "bench-fotos-XXXXXX").string();
  // mkdtemp replaces the six X in place, so from here on carpeta holds the real folder name.
  if (::mkdtemp(carpeta.data()) == nullptr) return 1;
  std::printf("bench_fotos: making the test photos (the HEIC takes a while)...\n");
  std::fflush(stdout);
  const Bytes jpeg = jpegDePrueba(4000, 3000);
  medir("12-megapixel JPEG", jpeg, carpeta + "/foto.jpg", 4000, 3000, "libjpeg-turbo, whole", "jpeg", decodificarJPEG,
        true);
  const Bytes heic = heicDePrueba(8000, 6000);
  if (!heic.empty())
    medir("48-megapixel HEIC", heic, carpeta + "/foto.heic", 8000, 6000, "libheif, whole", "heic", decodificarHEIC,
          false);
  std::filesystem::remove_all(carpeta);
  // The JPEG figures are still printed without an HEIC, but the exit code tells that the run was
  // incomplete.
  return heic.empty() ? 1 : 0;
}
