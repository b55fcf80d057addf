// The reading speed shared by every reading voice: a real number on which 0.5 is the normal
// speed, and the hosts the voices are reached at.
#pragma once

#include <string>

#include "SirelNucleo/Lanzamiento/ServidorDeLaApp.h"

namespace sirel {

// The whole percentage change of the speaking rate for `velocidad`: (velocidad − 0.5) × 150,
// rounded half away from zero, held within −50 and 75. A speed that is no finite number reads
// as the normal speed (0).
int ritmoDeLectura(double velocidad);

// The hosts behind the reading voices. The defaults are each service's own; a build or a test
// may start from others.
struct AnfitrionesDeVoz {
  std::string velmoria{kServidorDeLaApp};           // the application's own voice server
  std::string azure = "tts.speech.microsoft.com";  // follows "<region>." in the cloud voice's host
  std::string elevenLabs = "api.elevenlabs.io";    // the cloned own voice's API

  friend bool operator==(const AnfitrionesDeVoz&, const AnfitrionesDeVoz&) = default;
};

}  // namespace sirel
