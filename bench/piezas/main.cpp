/*
 * Runs the registered measurements in the map's key order, or those given as arguments in their
 * order; an unknown name returns 2 after earlier ones have run.
 */
#include <cstdio>
#include <string>

#include "piezas/Piezas.h"

int main(int argc, char** argv) {
  const auto& medidas = bench::piezas::medidas();
  if (argc <= 1) {
    for (const auto& [nombre, medir] : medidas) {
      std::printf("== %s\n", nombre.c_str());
      medir();
    }
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    const auto m = medidas.find(argv[i]);
    if (m == medidas.end()) {
      std::fprintf(stderr, "bench_piezas: no piece named %s\n", argv[i]);
      return 2;
    }
    std::printf("== %s\n", m->first.c_str());
    m->second();
  }
  return 0;
}
