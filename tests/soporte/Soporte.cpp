/*
 * Gives tests their scratch folders, byte and hex conversions, file access, and runs of outside
 * interpreters whose output serves as a second opinion. The Python route writes program and input
 * into a scratch folder and the Node route uses an installed one; both then go through one shell
 * helper that collects what is printed. An empty optional means the tool could not be run, so a
 * caller can tell that from a program that printed nothing.
 */
#include "soporte/Soporte.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/ficheros/Ficheros.h"

namespace pruebas {

CarpetaTemporal::CarpetaTemporal() {
  std::string plantilla = (std::filesystem::temp_directory_path() / "sirel-prueba-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so it needs the string's own mutable buffer,
  // and ruta_ is taken only afterwards.
  if (!::mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp");
  ruta_ = plantilla;
}

CarpetaTemporal::~CarpetaTemporal() {
  std::error_code ignorado;
  // A test may have taken away the owner's rights on the folder; without them its entries could
  // not be removed. The error_code overloads keep the destructor from throwing.
  std::filesystem::permissions(ruta_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignorado);
  std::filesystem::remove_all(ruta_, ignorado);
}

plataforma::base::Bytes hex(std::string_view texto) {
  plataforma::base::Bytes b;
  // -1 means no high digit is waiting. Other characters are skipped even inside a pair, and a last
  // unpaired digit is dropped: "4 1f" gives the single byte 0x41.
  int alto = -1;
  for (char c : texto) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;
    if (alto < 0) {
      alto = v;
    } else {
      b.push_back(static_cast<std::uint8_t>(alto * 16 + v));
      alto = -1;
    }
  }
  return b;
}

std::string aHex(plataforma::base::VistaDeBytes bytes) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (auto x : bytes) {
    s += d[x >> 4];
    s += d[x & 15];
  }
  return s;
}

void escribir(const std::filesystem::path& ruta, plataforma::base::VistaDeBytes bytes) {
  std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one check covers both opening
  // and writing.
  if (!f) throw std::runtime_error("no se escribió " + ruta.string());
}

void escribir(const std::filesystem::path& ruta, std::string_view texto) {
  escribir(ruta, plataforma::base::bytesDe(texto));
}

plataforma::base::Bytes leer(const std::filesystem::path& ruta) { return plataforma::ficheros::leerTodo(ruta); }

namespace {

// What the shell command `orden` prints; a status other than 0 fails the running test.
std::optional<std::string> salidaDe(const std::string& orden) {
  FILE* tubo = ::popen(orden.c_str(), "r");
  if (!tubo) return std::nullopt;
  std::string salida;
  char bloque[65536];
  // Reads until end of file before pclose, so a program with much output is not left blocked on a
  // full pipe.
  for (std::size_t n; (n = std::fread(bloque, 1, sizeof bloque, tubo)) > 0;) salida.append(bloque, n);
  EXPECT_EQ(::pclose(tubo), 0) << orden << "\n" << salida;
  return salida;
}

}  // namespace

std::optional<std::string> conPython(std::string_view programa, std::string_view entrada) {
  constexpr const char* kPython = "/usr/bin/python3";
  if (::access(kPython, X_OK) != 0) return std::nullopt;
  CarpetaTemporal carpeta;
  escribir(carpeta / "programa.py", programa);
  escribir(carpeta / "entrada", entrada);
  // The call finishes before carpeta is destroyed, so both files exist for as long as the program
  // runs.
  return salidaDe(std::string(kPython) + " '" + (carpeta / "programa.py").string() + "' '" +
                  (carpeta / "entrada").string() + "'");
}

std::optional<std::string> conNode(const std::filesystem::path& carpeta, std::string_view paquete,
                                   std::string_view programa, std::string_view argumentos) {
  constexpr const char* kNode = "/usr/bin/node";
  // An empty carpeta is refused first, since the paths built from it would otherwise be looked up
  // in the current directory.
  if (carpeta.empty() || ::access(kNode, X_OK) != 0 || !std::filesystem::exists(carpeta / "node_modules" / paquete)) {
    return std::nullopt;
  }
  return salidaDe(std::string(kNode) + " '" + (carpeta / programa).string() + "' " + std::string(argumentos));
}

bool conLlaveroReal() {
  const char* valor = std::getenv("SIREL_LLAVERO_REAL");
  return valor && std::string_view(valor) == "1";
}

std::string nombreUnico(std::string_view prefijo) {
  std::string nombre(prefijo);
  // There is no current test outside a running one, and the name then goes without that part.
  // Prefix "p" in test S.T of process 42 starts "p.S.T.42.".
  if (const auto* prueba = ::testing::UnitTest::GetInstance()->current_test_info()) {
    nombre += std::string(".") + prueba->test_suite_name() + "." + prueba->name();
  }
  return nombre + "." + std::to_string(::getpid()) + "." + aHex(plataforma::cripto::azar(4));
}

}  // namespace pruebas
