/*
 * Keeps sealed attachments on disk next to a sealed index, and tells the kind of a file from its
 * leading bytes. Operations that need the cipher get it anew from the key store, and a change to
 * the index reads the whole list, edits it and writes it all back. That is why two changes must
 * not overlap: the later write would drop the earlier one's entry. Adding writes the contents
 * before the index, and deleting does the reverse, so a listed entry should have its file even if
 * an operation stops halfway.
 */
#include "SirelNucleo/Datos/AlmacenDeArchivos.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/texto/Renglon.h"
#include "Plataforma/texto/Textos.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel {

using plataforma::base::Bytes;
using plataforma::base::VistaDeBytes;
namespace ficheros = plataforma::ficheros;

namespace {

// Compares the signature at offset `desde`. The length test comes first so that the comparison
// cannot read past the end of short or empty input.
bool empiezaCon(VistaDeBytes datos, std::initializer_list<std::uint8_t> firma, std::size_t desde = 0) {
  if (datos.size() < desde + firma.size()) return false;
  return std::equal(firma.begin(), firma.end(), datos.begin() + static_cast<std::ptrdiff_t>(desde));
}

// Major brands of still images in the ISO media file format. The same "ftyp" box also opens
// MP4, MOV and M4A files, which must not pass for photos.
constexpr std::array<std::string_view, 9> kMarcasDeImagen{"heic", "heix", "hevc", "hevx", "heim",
                                                          "heis", "mif1", "msf1", "avif"};

// The box type "ftyp" sits at bytes 4 to 7 and the major brand at bytes 8 to 11, hence the minimum
// of 12 bytes. Only the major brand is looked at, not the compatible brands that may follow.
bool esImagenIso(VistaDeBytes datos) {
  if (datos.size() < 12 || !empiezaCon(datos, {0x66, 0x74, 0x79, 0x70}, 4)) return false;
  const std::string_view marca(reinterpret_cast<const char*>(datos.data() + 8), 4);
  return std::find(kMarcasDeImagen.begin(), kMarcasDeImagen.end(), marca) != kMarcasDeImagen.end();
}

std::string limpio(std::string_view nombre) {
  std::string renglon = plataforma::texto::enUnRenglon(nombre);
  const auto caracteres = plataforma::texto::caracteres(renglon);
  // The limit counts characters, while resize() counts bytes. With 121 characters the cut falls at
  // the byte where the one at index 120 starts, which keeps the first 120 whole and splits none.
  if (caracteres.size() > AlmacenDeArchivos::largoDeNombre)
    renglon.resize(caracteres[AlmacenDeArchivos::largoDeNombre].inicio);
  return renglon;
}

}  // namespace

std::optional<TipoDeArchivo> tipoDeArchivoDe(VistaDeBytes datos) {
  if (empiezaCon(datos, {0x25, 0x50, 0x44, 0x46})) return TipoDeArchivo::pdf;
  if (empiezaCon(datos, {0xFF, 0xD8, 0xFF}) || empiezaCon(datos, {0x89, 0x50, 0x4E, 0x47}) || esImagenIso(datos))
    return TipoDeArchivo::foto;
  return std::nullopt;
}

AlmacenDeArchivos::AlmacenDeArchivos(const std::filesystem::path& carpeta, AlmacenDeLlaves& llaves)
    : carpeta_(carpeta / "archivos"), llaves_(&llaves) {}

// Creates the key when it is missing, so even a plain listing can write to the key store.
Cifrado AlmacenDeArchivos::cifrado() const { return Cifrado::desdeBytes(llaves_->llaveCreadaSiFalta(nombreDeLlave)); }

std::filesystem::path AlmacenDeArchivos::rutaDelIndice() const { return carpeta_ / "lista.sirel"; }

// The id is a parsed UUID, so its text is 36 hexadecimal digits and hyphens: it cannot name
// anything outside the folder.
std::filesystem::path AlmacenDeArchivos::rutaDe(const plataforma::base::Uuid& id) const {
  return carpeta_ / (id.texto() + ".archivo");
}

std::vector<ArchivoDeNotas> AlmacenDeArchivos::leerIndice(const Cifrado& c) const {
  FicheroCifrado<std::vector<ArchivoDeNotas>> indice(rutaDelIndice(), c);
  // An index that reads as nothing counts as an empty list, so the first attachment needs no
  // special step.
  return indice.leer().value_or(std::vector<ArchivoDeNotas>{});
}

void AlmacenDeArchivos::escribirIndice(const Cifrado& c, const std::vector<ArchivoDeNotas>& entradas) const {
  FicheroCifrado<std::vector<ArchivoDeNotas>> indice(rutaDelIndice(), c);
  indice.guardar(entradas);
}

std::vector<ArchivoDeNotas> AlmacenDeArchivos::lista() const {
  auto entradas = leerIndice(cifrado());
  // The strict comparison puts later dates first, and the stable sort leaves equal dates in index
  // order. Only the returned copy is sorted; the stored index keeps the order of adding.
  std::stable_sort(entradas.begin(), entradas.end(),
                   [](const ArchivoDeNotas& a, const ArchivoDeNotas& b) { return a.fecha > b.fecha; });
  return entradas;
}

ArchivoDeNotas AlmacenDeArchivos::anadir(std::string_view nombre, TipoDeArchivo tipo, VistaDeBytes datos,
                                         plataforma::tiempo::Fecha ahora) const {
  // Checked before anything is created or written, so a refusal leaves no trace. Contents of
  // exactly `tope` bytes, 50 MiB, are accepted.
  if (datos.size() > tope) throw plataforma::base::Fallo<Fallo>(Fallo::demasiadoGrande);
  std::string nombreLimpio = limpio(nombre);
  if (nombreLimpio.empty()) nombreLimpio = plataforma::texto::traducir(plataforma::texto::kDominioNucleo, "Archivo");
  // The recorded size is that of the contents before sealing, not of the file on disk.
  ArchivoDeNotas entrada{plataforma::base::Uuid::nuevo(), std::move(nombreLimpio), tipo, ahora,
                         static_cast<std::int64_t>(datos.size())};

  ficheros::crearCarpetas(carpeta_);
  const Cifrado c = cifrado();
  // Written before the index: a failure after this line leaves a file that no entry lists, rather
  // than an entry with no contents to open.
  ficheros::escribirAtomico(rutaDe(entrada.id), c.cerrar(datos));

  auto entradas = leerIndice(c);
  entradas.push_back(entrada);
  escribirIndice(c, entradas);
  return entrada;
}

std::optional<Bytes> AlmacenDeArchivos::datos(const plataforma::base::Uuid& id) const {
  const auto ruta = rutaDe(id);
  // Tested before asking for the cipher, so an unknown id does not create a key.
  if (!ficheros::existe(ruta)) return std::nullopt;
  const Cifrado c = cifrado();
  return c.abrir(ficheros::leerTodo(ruta));
}

void AlmacenDeArchivos::renombrar(const plataforma::base::Uuid& id, std::string_view nombre) const {
  std::string nombreLimpio = limpio(nombre);
  // A new name that cleans to nothing is refused here, before the key and the index are touched;
  // adding would use a default name instead.
  if (nombreLimpio.empty()) throw plataforma::base::Fallo<Fallo>(Fallo::nombreVacio);
  const Cifrado c = cifrado();
  auto entradas = leerIndice(c);
  auto it = std::find_if(entradas.begin(), entradas.end(), [&](const ArchivoDeNotas& a) { return a.id == id; });
  if (it == entradas.end()) throw plataforma::base::Fallo<Fallo>(Fallo::noExiste);
  // Only the name changes. The date stays, so the entry keeps its place in the listing.
  it->nombre = std::move(nombreLimpio);
  escribirIndice(c, entradas);
}

void AlmacenDeArchivos::borrar(const plataforma::base::Uuid& id) const {
  const Cifrado c = cifrado();
  auto entradas = leerIndice(c);
  std::erase_if(entradas, [&](const ArchivoDeNotas& a) { return a.id == id; });
  escribirIndice(c, entradas);
  const auto ruta = rutaDe(id);
  // Runs whether or not an entry was found, so repeating a deletion that stopped after the index
  // was written still removes the file.
  if (ficheros::existe(ruta)) ficheros::quitar(ruta);
}

}  // namespace sirel
