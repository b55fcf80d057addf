/*
 * Sorts a file name into audio or video by looking its lower-cased extension up in two fixed
 * lists, and builds the refusal sentence from the same lists, so the message follows any change to
 * them.
 */
#include "SirelNucleo/Datos/FicheroDeFuera.h"

#include <algorithm>
#include <vector>

#include "Plataforma/texto/Textos.h"

namespace sirel {
namespace {

// Checked while compiling, because `clase` asks the audio list first and an extension in both
// would never count as video.
constexpr bool sinComunes() {
  for (std::string_view a : FicheroDeFuera::audios)
    if (FicheroDeFuera::contiene(FicheroDeFuera::videos, a)) return false;
  return true;
}
static_assert(sinComunes(), "an extension is either audio or video");

// Every accepted extension is ASCII, and no other character lower-cases to an ASCII letter of
// theirs, so ASCII lower-casing decides membership as full Unicode lower-casing would.
std::string minusculas(std::string_view texto) {
  std::string s(texto);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Sorts a copy of the views, leaving the declared order alone: the videos come out as "m4v, mov,
// mp4".
std::string enOrden(std::span<const std::string_view> conjunto) {
  std::vector<std::string_view> v(conjunto.begin(), conjunto.end());
  std::sort(v.begin(), v.end());
  std::string lista;
  for (std::string_view e : v) {
    if (!lista.empty()) lista += ", ";
    lista += e;
  }
  return lista;
}

}  // namespace

std::optional<FicheroDeFuera::Clase> FicheroDeFuera::clase(std::string_view nombre) {
  const std::size_t punto = nombre.rfind('.');
  // "mp3" and ".mp3" stop here; "a.b.MP3" goes on as "mp3", and "nota." as an empty extension that
  // neither list holds.
  if (punto == std::string_view::npos || punto == 0) return std::nullopt;
  const std::string extension = minusculas(nombre.substr(punto + 1));
  if (contiene(audios, extension)) return Clase::audio;
  if (contiene(videos, extension)) return Clase::video;
  return std::nullopt;
}

std::string FicheroDeFuera::noAdmitido(std::string_view nombre) {
  return plataforma::texto::traducirCon(plataforma::texto::kDominioNucleo,
                                        "«%@» no se puede pasar a texto. Sirven audios (%@) y vídeos (%@).",
                                        {std::string(nombre), enOrden(audios), enOrden(videos)});
}

}  // namespace sirel
