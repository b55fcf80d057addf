// The host of the application's own server, a build setting:
//   cmake -DSIREL_SERVIDOR_DE_LA_APP=servidor.ejemplo.es ...
// Without it, a name reserved for examples, which no network resolves, so that a build nobody
// configured talks to no one's server.
#pragma once

#include <string_view>

#ifndef SIREL_SERVIDOR_DE_LA_APP
#define SIREL_SERVIDOR_DE_LA_APP "velmoria.example"
#endif

namespace sirel {

inline constexpr std::string_view kServidorDeLaApp = SIREL_SERVIDOR_DE_LA_APP;

}  // namespace sirel
