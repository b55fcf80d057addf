/*
 * Checks the identifiers of the movie and audio types and which of them a file name gets from its
 * extension.
 */
#include "Plataforma/extension/TipoUniforme.h"

#include <gtest/gtest.h>

namespace {

using plataforma::extension::TipoUniforme;

TEST(TipoUniforme, IdentifiersOfMovieAndAudio) {
  EXPECT_EQ(TipoUniforme::pelicula().identificador, "public.movie");
  EXPECT_EQ(TipoUniforme::audio().identificador, "public.audio");
}

TEST(TipoUniforme, ConformanceByNameExtensionInAnyCase) {
  const std::vector<TipoUniforme> audio{TipoUniforme::audio()}, pelicula{TipoUniforme::pelicula()}, nada;
  struct Caso {
    const char* nombre;
    const std::vector<TipoUniforme>& tipos;
  };
  // Only the last extension of the last path component counts: "a.mp3.mov" is a movie and
  // "/tmp/carpeta.mp3/nombre" has no type. A name that is just ".wav" or that ends in a dot has
  // none either.
  const Caso casos[] = {
      {"nota.m4a", audio},        {"NOTA.M4A", audio},          {"canción.Mp3", audio},
      {"voz.wav", audio},         {"voz.ogg", audio},           {"voz.flac", audio},
      {"clip.mov", pelicula},     {"CLIP.MP4", pelicula},       {"clip.m4v", pelicula},
      {"clip.webm", pelicula},    {"/tmp/x.y/clip.mov", pelicula}, {"a.mp3.mov", pelicula},
      {"factura.pdf", nada},      {"foto.jpeg", nada},          {"sin-extension", nada},
      {".wav", nada},             {"acaba.", nada},             {"/tmp/carpeta.mp3/nombre", nada},
      {"", nada},
  };
  for (const auto& caso : casos) EXPECT_EQ(TipoUniforme::deFichero(caso.nombre), caso.tipos) << caso.nombre;
}

}  // namespace
