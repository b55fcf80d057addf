// Uniform type identifiers, as far as the share extension needs them: movie and audio, with a
// file's conformance decided by its name extension (in any letter case) through a small table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plataforma::extension {

struct TipoUniforme {
  std::string identificador;

  // "public.movie"
  static const TipoUniforme& pelicula();
  // "public.audio"
  static const TipoUniforme& audio();

  // The types that a file named `nombre` conforms to, judged by the text after the last dot of
  // its last path component (a leading dot starts no extension). Empty for anything else, such
  // as a PDF.
  static std::vector<TipoUniforme> deFichero(std::string_view nombre);

  friend bool operator==(const TipoUniforme&, const TipoUniforme&) = default;
};

}  // namespace plataforma::extension