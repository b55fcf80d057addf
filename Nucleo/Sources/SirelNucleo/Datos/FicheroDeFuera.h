// Whether a file from outside is audio or video that can be turned into text, judged by the
// extension of its name alone, and the sentence shown when it is not.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sirel {

struct FicheroDeFuera {
  enum class Clase { audio, video };

  // The accepted extensions, lower case and without the dot, in their declared order.
  static constexpr std::array<std::string_view, 8> audios{"m4a", "mp3", "wav", "aiff", "aif", "caf", "aac", "flac"};
  static constexpr std::array<std::string_view, 3> videos{"mov", "mp4", "m4v"};

  // Whether `extension` (lower case, without the dot) is one of `conjunto`.
  static constexpr bool contiene(std::span<const std::string_view> conjunto, std::string_view extension) {
    for (std::string_view e : conjunto)
      if (e == extension) return true;
    return false;
  }

  // The kind of the file named `nombre` by the text after its last dot, in any letter case;
  // nothing for a name without an extension, one that starts with its only dot, or any other
  // extension.
  static std::optional<Clase> clase(std::string_view nombre);

  // The localized sentence telling that `nombre` cannot be turned into text and which
  // extensions can.
  static std::string noAdmitido(std::string_view nombre);
};

}  // namespace sirel
