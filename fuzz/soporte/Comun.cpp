/*
 * Ends the process on a broken property, and lends the harnesses a scratch folder and two constant
 * keys, each made on first call and then shared by every later input.
 */
#include "soporte/Comun.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <system_error>

namespace fuzz {

void romper(const char* que) {
  std::fprintf(stderr, "fuzz: property broken: %s\n", que);
  std::fflush(stderr);
  // Abort skips atexit handlers, so the scratch folder outlives a failure.
  std::abort();
}

namespace {

std::filesystem::path crearCarpeta() {
  std::error_code sinShm;
  // Prefers memory-backed storage; the error_code overload makes a missing /dev/shm false instead
  // of a throw.
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", sinShm) && ::access("/dev/shm", W_OK) == 0
          ? std::filesystem::path("/dev/shm")
          : std::filesystem::temp_directory_path();
  // mkdtemp overwrites the six X in place, so the string must be mutable.
  std::string plantilla = (base / "sirel-fuzz-XXXXXX").string();
  if (!::mkdtemp(plantilla.data())) romper("no scratch folder");
  return plantilla;
}

}  // namespace

const std::filesystem::path& carpeta() {
  static const std::filesystem::path ruta = [] {
    auto creada = crearCarpeta();
    std::atexit([] {
      std::error_code ignorado;
      std::filesystem::remove_all(carpeta(), ignorado);
    });
    return creada;
  }();
  return ruta;
}

const sirel::Cifrado& cifradoFijo() {
  // Constant key bytes let a saved input replay identically.
  static const sirel::Cifrado cifrado = sirel::Cifrado::desdeBytes(plataforma::base::Bytes(32, 0x5a));
  return cifrado;
}

const plataforma::cripto::LlavePrivadaX25519& llavePrivadaFija() {
  static const auto llave = plataforma::cripto::LlavePrivadaX25519::desdeBytes(plataforma::base::Bytes(32, 0x42));
  return llave;
}

}  // namespace fuzz
