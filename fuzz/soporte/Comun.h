// What every harness shares: the check that turns a broken property into a crash libFuzzer
// reports, a scratch folder of the process, and fixed keys (a harness must give the same
// outcome for the same input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/cripto/Cripto.h"
#include "SirelNucleo/Datos/Cifrado.h"

namespace fuzz {

// Prints `que` and aborts.
[[noreturn]] void romper(const char* que);
inline void debe(bool cierto, const char* que) {
  if (!cierto) romper(que);
}

inline std::string_view comoTexto(const std::uint8_t* datos, std::size_t largo) {
  return {reinterpret_cast<const char*>(datos), largo};
}

// Whether `texto` begins with `prefijo` (in small ASCII letters), the text's ASCII capitals
// read as small letters.
inline bool empiezaSinCaso(std::string_view texto, std::string_view prefijo) {
  if (texto.size() < prefijo.size()) return false;
  for (std::size_t i = 0; i < prefijo.size(); ++i) {
    char c = texto[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefijo[i]) return false;
  }
  return true;
}

// A folder of this process, removed at exit: in /dev/shm when there is one, so that the
// stores' flushes cost nothing.
const std::filesystem::path& carpeta();

// The same keys on every run.
const sirel::Cifrado& cifradoFijo();
const plataforma::cripto::LlavePrivadaX25519& llavePrivadaFija();

}  // namespace fuzz
