// The one line the application shows in the status bar.
#pragma once

#include <string>

#include "SirelNucleo/Datos/Nota.h"

namespace sirel {

struct TextoDeLaBarra {
  TextoDeLaBarra() = delete;

  // In this order: the lock notice when locked (nothing else shows then); while listening the
  // dictation heard so far, or "Te escucho…" before anything is heard; the note's improved text
  // when it has one, else its text, when its text is not empty; else "Pulsa para dictar".
  // Dictation and note texts are given unchanged; the fixed texts come from the main bundle.
  static std::string texto(bool bloqueada, bool escuchando, const std::string& dictado, const Nota& nota);
};

}  // namespace sirel
