/*
 * Ends the program through abort, flushing the optional message first because abort need not flush
 * streams.
 */
#include "SirelNucleo/Viaje/Recursos.h"

#include <cstdio>
#include <cstdlib>

namespace sirel::recursos {

void detener(const char* mensaje) noexcept {
  if (mensaje != nullptr) {
    std::fputs(mensaje, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }
  std::abort();
}

}  // namespace sirel::recursos
