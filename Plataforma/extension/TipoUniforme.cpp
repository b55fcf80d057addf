/*
 * Turns a file name into the uniform types it conforms to. The name is reduced to its lower-case
 * extension, which is looked up first in the film table and then in the audio table. The first
 * table that holds it decides, so a result carries one type at most.
 */
#include "Plataforma/extension/TipoUniforme.h"

#include <algorithm>
#include <array>

namespace plataforma::extension {
namespace {

// Common audio and video name extensions, lower case. More than the application accepts: a
// file can conform to audio and still be refused by the extension (an .ogg, say).
constexpr std::array<std::string_view, 17> kAudios{"aac",  "aif",  "aifc", "aiff", "amr", "au",  "caf",  "flac", "m4a",
                                                   "m4b",  "mp3",  "oga",  "ogg",  "opus", "snd", "wav",  "wma"};
constexpr std::array<std::string_view, 12> kPeliculas{"3gp", "avi", "m4v", "mkv",  "mov", "mp4",
                                                      "mpeg", "mpg", "mts", "webm", "wmv", "qt"};

std::string extensionEnMinusculas(std::string_view nombre) {
  // Folders go first, so that a dot in a folder name does not count: "v1.mp4/notas" has no
  // extension.
  if (const auto barra = nombre.find_last_of('/'); barra != std::string_view::npos) nombre.remove_prefix(barra + 1);
  const auto punto = nombre.find_last_of('.');
  if (punto == std::string_view::npos || punto == 0) return {};
  // "a/Clip.final.MP4" ends as "mp4"; a name ending in a dot gives an empty text, which deFichero
  // treats like no extension.
  std::string extension(nombre.substr(punto + 1));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

template <std::size_t N>
bool contiene(const std::array<std::string_view, N>& tabla, const std::string& extension) {
  return std::find(tabla.begin(), tabla.end(), extension) != tabla.end();
}

}  // namespace

const TipoUniforme& TipoUniforme::pelicula() {
  static const TipoUniforme tipo{"public.movie"};
  return tipo;
}

const TipoUniforme& TipoUniforme::audio() {
  static const TipoUniforme tipo{"public.audio"};
  return tipo;
}

std::vector<TipoUniforme> TipoUniforme::deFichero(std::string_view nombre) {
  const std::string extension = extensionEnMinusculas(nombre);
  if (extension.empty()) return {};
  if (contiene(kPeliculas, extension)) return {pelicula()};
  if (contiene(kAudios, extension)) return {audio()};
  return {};
}

}  // namespace plataforma::extension
