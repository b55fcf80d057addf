// The PDF files and photos attached to notes: one sealed ".archivo" file per attachment in the
// folder "archivos", and a sealed index "lista.sirel" that lists them. The store's key lives in
// the key store under "archivos" and is created on first use. The store keeps nothing in
// memory; its caller runs the operations on one folder one at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"
#include "SirelNucleo/Datos/Cifrado.h"

namespace sirel {

enum class TipoDeArchivo { pdf, foto };

inline constexpr auto kTiposDeArchivo =
    plataforma::json::casos<TipoDeArchivo>({{TipoDeArchivo::pdf, "pdf"}, {TipoDeArchivo::foto, "foto"}});
constexpr const auto& casosDe(TipoDeArchivo) { return kTiposDeArchivo; }

// "pdf" or "foto".
inline std::string_view valorCrudo(TipoDeArchivo tipo) { return kTiposDeArchivo.crudo(tipo); }
// The kind with that raw value, or nothing.
inline std::optional<TipoDeArchivo> tipoDeArchivo(std::string_view crudo) { return kTiposDeArchivo.caso(crudo); }
// The kind of a file from its first bytes: "%PDF" is a PDF; a JPEG, a PNG, or an ISO media file
// whose major brand is a HEIF or AVIF image brand is a photo. Nothing otherwise (videos and
// sound in the same container included).
std::optional<TipoDeArchivo> tipoDeArchivoDe(plataforma::base::VistaDeBytes datos);

// One entry of the index.
struct ArchivoDeNotas {
  plataforma::base::Uuid id;
  std::string nombre;
  TipoDeArchivo tipo = TipoDeArchivo::pdf;
  plataforma::tiempo::Fecha fecha;
  std::int64_t bytes = 0;

  friend bool operator==(const ArchivoDeNotas&, const ArchivoDeNotas&) = default;

  // {"id", "nombre", "tipo", "fecha", "bytes"}, all required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("archivo", campo("id", &ArchivoDeNotas::id),
                                      campo("nombre", &ArchivoDeNotas::nombre), campo("tipo", &ArchivoDeNotas::tipo),
                                      campo("fecha", &ArchivoDeNotas::fecha), campo("bytes", &ArchivoDeNotas::bytes));
  }
};

class AlmacenDeArchivos {
 public:
  static constexpr const char* nombreDeLlave = "archivos";
  static constexpr std::size_t largoDeNombre = 120;
  static constexpr std::size_t tope = 52'428'800;

  enum class Fallo {
    nombreVacio,      // a new name is empty once cleaned
    demasiadoGrande,  // contents larger than `tope`
    noExiste,         // no index entry has the id
  };

  // The store in `carpeta`/"archivos", keyed from `llaves`, which must outlive it. Touches nothing.
  AlmacenDeArchivos(const std::filesystem::path& carpeta, AlmacenDeLlaves& llaves);

  const std::filesystem::path& carpeta() const { return carpeta_; }

  // The index entries, newest first (entries with equal dates in the order they were added).
  std::vector<ArchivoDeNotas> lista() const;
  // Seals `datos` under a new id and lists it. Throws demasiadoGrande above `tope` bytes; an
  // empty name becomes the localized "Archivo". `tipo` is taken as given.
  ArchivoDeNotas anadir(std::string_view nombre, TipoDeArchivo tipo, plataforma::base::VistaDeBytes datos,
                        plataforma::tiempo::Fecha ahora) const;
  // The opened contents, or nothing when the id has no sealed file. The index is not consulted.
  std::optional<plataforma::base::Bytes> datos(const plataforma::base::Uuid& id) const;
  // Throws nombreVacio (checked first) or noExiste.
  void renombrar(const plataforma::base::Uuid& id, std::string_view nombre) const;
  // Removes the entry and then its sealed file; an unknown id is no error.
  void borrar(const plataforma::base::Uuid& id) const;

 private:
  Cifrado cifrado() const;
  std::filesystem::path rutaDelIndice() const;
  std::filesystem::path rutaDe(const plataforma::base::Uuid& id) const;
  std::vector<ArchivoDeNotas> leerIndice(const Cifrado& c) const;
  void escribirIndice(const Cifrado& c, const std::vector<ArchivoDeNotas>& entradas) const;

  std::filesystem::path carpeta_;
  AlmacenDeLlaves* llaves_;
};

using FalloDeArchivos = plataforma::base::Fallo<AlmacenDeArchivos::Fallo>;

}  // namespace sirel

template <>
struct std::hash<sirel::ArchivoDeNotas> : plataforma::json::HashPorCampos<sirel::ArchivoDeNotas> {};
