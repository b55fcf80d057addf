#include "Plataforma/imagen/Miniatura.h"

#include <vips/vips.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>

namespace plataforma::imagen {
namespace {

// The loader families kept; their subclasses (file, buffer, source) go with them.
constexpr const char* kCargadores[] = {"VipsForeignLoadJpeg", "VipsForeignLoadPng",  "VipsForeignLoadHeif",
                                       "VipsForeignLoadWebp", "VipsForeignLoadNsgif", "VipsForeignLoadTiff"};

// A file cut short or damaged gives nothing rather than a photo half grey. Thumbnail's own
// fail_on does not reach the loader; its option string does.
constexpr const char* kFallarEnError = "fail_on=error";

void callar(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

bool iniciar() {
  static std::once_flag una;
  static bool lista = false;
  std::call_once(una, [] {
    if (VIPS_INIT("sirel") != 0) {
      vips_error_clear();
      return;
    }
    vips_cache_set_max(0);
    vips_cache_set_max_mem(0);
    vips_cache_set_max_files(0);
    vips_operation_block_set("VipsForeignLoad", TRUE);
    for (const char* cargador : kCargadores) vips_operation_block_set(cargador, FALSE);
    // A damaged photo is answered with nothing; libvips's warnings about it would only be noise.
    g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, callar, nullptr);
    lista = true;
  });
  return lista;
}

// One reference to a libvips image, dropped when the holder goes.
class Imagen {
 public:
  Imagen() = default;
  ~Imagen() {
    if (p_ != nullptr) g_object_unref(p_);
  }
  Imagen(const Imagen&) = delete;
  Imagen& operator=(const Imagen&) = delete;
  VipsImage** dir() { return &p_; }
  VipsImage* get() const { return p_; }

 private:
  VipsImage* p_ = nullptr;
};

// Frees what libvips kept for the calling thread (its pixel buffers among it) and its error
// message, whatever the outcome.
struct AlSalir {
  ~AlSalir() {
    vips_error_clear();
    vips_thread_shutdown();
  }
};

// vips_foreign_find_load_buffer names the loader by its class.
bool cargadorEs(const char* cargador, std::string_view familia) {
  return std::string_view(cargador).starts_with(familia);
}

// The largest reduction libjpeg can make while decoding (1/2, 1/4, 1/8) that still leaves the
// longer side at least `lado`. libvips's thumbnail keeps a factor of two over that for its own
// resampling, so it decodes a 12-megapixel photo whole for a 1600-pixel result; libjpeg's scaled
// decoding is a reduction in the DCT, not a block average, and nearly halves the decoding time.
// The shorter side must keep at least a pixel: libvips aborts the process on an image it
// shrank to nothing (a strip 1 pixel high and 600 long, say).
int reduccionAlCargar(std::int64_t ladoMayor, std::int64_t ladoMenor, int lado) {
  for (int reduccion : {8, 4, 2})
    if (ladoMayor >= std::int64_t{lado} * reduccion && ladoMenor >= reduccion) return reduccion;
  return 1;
}

}  // namespace

std::optional<base::Bytes> miniaturaJPEG(base::VistaDeBytes codificada, int lado, int calidad) {
  if (codificada.empty() || lado < 1 || calidad < 1 || calidad > 100 || !iniciar()) return std::nullopt;
  // libvips loses a decoder's failure now and then when several of its threads read a damaged
  // file at once, and writes black where the pixels failed; the failure still reaches its error
  // message. One photo at a time, so that the message is this call's own.
  static std::mutex deUnaEnUna;
  const std::lock_guard<std::mutex> turno(deUnaEnUna);
  const AlSalir alSalir;
  // libvips reads the buffer and never writes it; its interface just does not say const.
  void* datos = const_cast<std::uint8_t*>(codificada.data());
  const std::size_t largo = codificada.size();

  const char* cargador = vips_foreign_find_load_buffer(datos, largo);
  if (cargador == nullptr) return std::nullopt;
  std::int64_t ladoMayor = 0, ladoMenor = 0;
  // Converting to sRGB costs a colour transform of every pixel: only for a source that says it
  // is in another space.
  const char* perfilDeSalida = nullptr;
  {
    Imagen cabecera;  // the header only: no pixel is decoded yet
    *cabecera.dir() = vips_image_new_from_buffer(datos, largo, "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
    if (cabecera.get() == nullptr) return std::nullopt;
    const std::int64_t ancho = vips_image_get_width(cabecera.get()), alto = vips_image_get_height(cabecera.get());
    if (ancho * alto > kPixelesMaximos) return std::nullopt;
    ladoMayor = std::max(ancho, alto);
    ladoMenor = std::min(ancho, alto);
    if (vips_image_get_typeof(cabecera.get(), VIPS_META_ICC_NAME) != 0) perfilDeSalida = "srgb";
  }

  Imagen cargada;  // loaded here where libvips's thumbnail would load it worse
  if (cargadorEs(cargador, "VipsForeignLoadHeif")) {
    // libvips's thumbnail would take a HEIF file's stored thumbnail whenever it is large enough;
    // the image itself is loaded instead.
    if (vips_heifload_buffer(datos, largo, cargada.dir(), "thumbnail", FALSE, "access", VIPS_ACCESS_SEQUENTIAL,
                             "fail_on", VIPS_FAIL_ON_ERROR, nullptr) != 0)
      return std::nullopt;
  } else if (cargadorEs(cargador, "VipsForeignLoadJpeg")) {
    if (vips_jpegload_buffer(datos, largo, cargada.dir(), "shrink", reduccionAlCargar(ladoMayor, ladoMenor, lado), "access",
                             VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_ERROR, nullptr) != 0)
      return std::nullopt;
  }

  Imagen reducida;
  const int mal =
      cargada.get() != nullptr
          ? vips_thumbnail_image(cargada.get(), reducida.dir(), lado, "height", lado, "size", VIPS_SIZE_DOWN,
                                 "export_profile", perfilDeSalida, nullptr)
          : vips_thumbnail_buffer(datos, largo, reducida.dir(), lado, "height", lado, "size", VIPS_SIZE_DOWN,
                                  "export_profile", perfilDeSalida, "option_string", kFallarEnError, nullptr);
  if (mal != 0) return std::nullopt;

  // Opening may leave messages that are no failure (libheif probes past the end of the bytes);
  // from here on, every message is a failure of the pixels.
  vips_error_clear();
  void* salida = nullptr;
  std::size_t largoSalida = 0;
  const int fallo =
      vips_jpegsave_buffer(reducida.get(), &salida, &largoSalida, "Q", calidad, "strip", TRUE, nullptr);
  const std::unique_ptr<void, decltype(&g_free)> liberar(salida, g_free);
  if (fallo != 0 || *vips_error_buffer() != '\0') return std::nullopt;  // the second, a failure not passed on
  const auto* bytes = static_cast<const std::uint8_t*>(salida);
  return base::Bytes(bytes, bytes + largoSalida);
}

}  // namespace plataforma::imagen
