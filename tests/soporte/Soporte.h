// Helpers shared by every test tree.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/BytesSecretos.h"
#include "Plataforma/base/Fallo.h"

namespace plataforma::base {
// Keys read back (in wiping storage) against the plain bytes a test stored; found by
// argument-dependent lookup, also inside std::optional's comparisons.
inline bool operator==(const BytesSecretos& secretos, const Bytes& bytes) {
  return std::equal(secretos.begin(), secretos.end(), bytes.begin(), bytes.end());
}
}  // namespace plataforma::base

namespace pruebas {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// value goes.
class CarpetaTemporal {
 public:
  CarpetaTemporal();
  ~CarpetaTemporal();
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
  const std::filesystem::path& ruta() const { return ruta_; }
  std::filesystem::path operator/(const std::string& nombre) const { return ruta_ / nombre; }

 private:
  std::filesystem::path ruta_;
};

// Bytes from a hexadecimal text (spaces allowed).
plataforma::base::Bytes hex(std::string_view texto);
std::string aHex(plataforma::base::VistaDeBytes bytes);

void escribir(const std::filesystem::path& ruta, plataforma::base::VistaDeBytes bytes);
void escribir(const std::filesystem::path& ruta, std::string_view texto);
plataforma::base::Bytes leer(const std::filesystem::path& ruta);

// What Debian's python3 prints when it runs `programa` with the path of a file holding
// `entrada` as its one argument; nothing when there is no python3. A program that exits with
// another status than 0 fails the running test (its output goes into the failure).
std::optional<std::string> conPython(std::string_view programa, std::string_view entrada);

// What node prints running `programa` of the folder `carpeta` with `argumentos` (shell words,
// quoted by the caller); nothing when there is no node or the folder lacks its npm package
// `paquete` (npm ci of scripts/instalar). A program that exits with another status than 0
// fails the running test.
std::optional<std::string> conNode(const std::filesystem::path& carpeta, std::string_view paquete,
                                   std::string_view programa, std::string_view argumentos);

// Whether the tests of the real Secret Service run: scripts/con-llavero (so scripts/probar)
// sets SIREL_LLAVERO_REAL=1, and then they must find the service; elsewhere they skip rather
// than touch a desktop's own keyring.
bool conLlaveroReal();
// A name that no other test process running at the same time uses (the test's name, the
// process id and random digits), for keyring items of tests that run in parallel.
std::string nombreUnico(std::string_view prefijo);

}  // namespace pruebas

#define SALTAR_SIN_LLAVERO_REAL()                                                                  \
  do {                                                                                             \
    if (!::pruebas::conLlaveroReal())                                                              \
      GTEST_SKIP() << "needs the private Secret Service of scripts/con-llavero (scripts/probar)";  \
  } while (0)

// Checks that `expr` throws plataforma::base::Fallo<decltype(caso)> with that case.
#define EXPECT_FALLO(expr, caso_esperado)                                         \
  do {                                                                            \
    try {                                                                         \
      (void)(expr);                                                               \
      ADD_FAILURE() << #expr " did not throw";                                    \
    } catch (const ::plataforma::base::Fallo<decltype(caso_esperado)>& fallo_) {  \
      EXPECT_EQ(static_cast<int>(fallo_.caso()), static_cast<int>(caso_esperado)) \
          << #expr " threw another case: " << fallo_.what();                      \
    } catch (const std::exception& otro_) {                                       \
      ADD_FAILURE() << #expr " threw something else: " << otro_.what();           \
    }                                                                             \
  } while (0)
