/*
 * Checks how a file name is classed as audio or video by its extension alone, and what message
 * turns the others away. The first test feeds names to `clase`, the second pins the two extension
 * sets and the exact lookup in them, and the third pins the text of `noAdmitido`. The sets are
 * compared in their declared order while the message sorts them, so reordering a set breaks the
 * second test and not the third.
 */
#include "SirelNucleo/Datos/FicheroDeFuera.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using sirel::FicheroDeFuera;
using Clase = FicheroDeFuera::Clase;

TEST(FicheroDeFuera, KindByTheLastExtensionInAnyCase) {
  struct Caso {
    const char* nombre;
    std::optional<Clase> clase;
  };
  // `..wav` has a dot before its last one and counts as audio, while `.wav` has nothing before its
  // only dot and gets no class. A trailing space or a non-ASCII letter makes it a different
  // extension.
  const Caso casos[] = {
      {"nota.m4a", Clase::audio},      {"NOTA.MP3", Clase::audio},       {"a.WaV", Clase::audio},
      {"a.aiff", Clase::audio},        {"a.aif", Clase::audio},          {"a.caf", Clase::audio},
      {"a.aac", Clase::audio},         {"a.flac", Clase::audio},         {"clip.mov", Clase::video},
      {"clip.mp4", Clase::video},      {"clip.M4V", Clase::video},       {"x.mp3.mov", Clase::video},
      {"x.mov.mp3", Clase::audio},     {"carpeta.d/voz.wav", Clase::audio}, {"..wav", Clase::audio},
      {"sin punto", std::nullopt},     {"mp3", std::nullopt},            {".wav", std::nullopt},
      {"acaba en punto.", std::nullopt}, {"a.mpeg", std::nullopt},       {"a.ogg", std::nullopt},
      {"a.mp3 ", std::nullopt},        {"a.m4a.pdf", std::nullopt},      {"", std::nullopt},
      {"a.\xC3\xA1mp3", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(FicheroDeFuera::clase(c.nombre), c.clase);
  }
}

TEST(FicheroDeFuera, SetsInDeclaredOrderAndApart) {
  const std::array<std::string_view, 8> audios{"m4a", "mp3", "wav", "aiff", "aif", "caf", "aac", "flac"};
  const std::array<std::string_view, 3> videos{"mov", "mp4", "m4v"};
  EXPECT_EQ(FicheroDeFuera::audios, audios);
  EXPECT_EQ(FicheroDeFuera::videos, videos);
  for (auto a : audios) {
    EXPECT_TRUE(FicheroDeFuera::contiene(FicheroDeFuera::audios, a));
    EXPECT_FALSE(FicheroDeFuera::contiene(FicheroDeFuera::videos, a));
  }
  // The lookup is exact; accepting `NOTA.MP3` is up to `clase`.
  EXPECT_FALSE(FicheroDeFuera::contiene(FicheroDeFuera::audios, "MP3"));
}

TEST(FicheroDeFuera, MessageListsSortedExtensions) {
  EXPECT_EQ(FicheroDeFuera::noAdmitido("informe.pdf"),
            "«informe.pdf» no se puede pasar a texto. Sirven audios (aac, aif, aiff, caf, flac, m4a, mp3, wav) y "
            "vídeos (m4v, mov, mp4).");
  EXPECT_EQ(FicheroDeFuera::noAdmitido(""),
            "«» no se puede pasar a texto. Sirven audios (aac, aif, aiff, caf, flac, m4a, mp3, wav) y "
            "vídeos (m4v, mov, mp4).");
  // A name that looks like a placeholder is shown as it is.
  EXPECT_TRUE(FicheroDeFuera::noAdmitido("%@.txt").starts_with("«%@.txt» no se puede pasar a texto. Sirven audios (aac,"));
}

}  // namespace
