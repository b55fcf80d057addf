/*
 * Checks that files built into the program come out byte for byte, and that a resource that is
 * missing or cannot be decoded aborts the program. A test-only resource table stands beside the
 * library's own, so the embedding can be tried with awkward bytes. The death tests run the failing
 * call in a child process and compare its whole error output with the expected message, or with
 * nothing when no message was given.
 */
#include "SirelNucleo/Viaje/Recursos.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Plataforma/json/Json.h"
#include "soporte/Soporte.h"

// The fixture folder tests/datos/recursos, embedded in this test program by the same build
// function as the library's own resources.
namespace pruebas::recursos {
std::optional<std::string_view> incrustado(std::string_view nombre);
}

namespace {

namespace json = plataforma::json;
namespace recursos = sirel::recursos;
using ::testing::IsEmpty;
using ::testing::KilledBySignal;

// Reads the original from disk for comparison. Without the environment variable the path is
// relative, so the tests must then be run from the folder that contains tests/datos.
std::string fichero(const char* nombre) {
  const char* datos = std::getenv("SIREL_PRUEBAS_DATOS");
  const std::filesystem::path ruta = std::filesystem::path(datos ? datos : "tests/datos") / "recursos" / nombre;
  const auto bytes = pruebas::leer(ruta);
  return std::string(bytes.begin(), bytes.end());
}

struct Muestra {
  std::string texto;
  friend bool operator==(const Muestra&, const Muestra&) = default;
  static constexpr auto describir() { return json::registro("muestra", json::campo("texto", &Muestra::texto)); }
};

Muestra decodificarMuestra(std::string_view bytes) { return json::decodificar<Muestra>(bytes); }

TEST(Recursos, EmbedsTheFileByteForByte) {
  // Quotes, backslashes, a trigraph, a comment closer, CR LF, a tab and UTF-8 of every length.
  const std::optional<std::string_view> incrustado = pruebas::recursos::incrustado("muestra");
  ASSERT_TRUE(incrustado.has_value());
  EXPECT_EQ(*incrustado, fichero("muestra.json"));
  // The ?\? escape keeps this source from containing a trigraph itself. The final NUL is added as
  // a character, because a std::string built from a literal would stop at it.
  EXPECT_EQ(recursos::decodificarODetener(*incrustado, decodificarMuestra).texto,
            std::string("comillas \" y barra \\ y ?\?= y */ y ") + '\0');
}

TEST(Recursos, OnlyListedNamesAreEmbedded) {
  // Names match exactly: the extension, another letter case or an empty name finds nothing.
  for (const char* nombre : {"", "muestra.json", "Muestra", "otra"}) {
    SCOPED_TRACE(nombre);
    EXPECT_FALSE(pruebas::recursos::incrustado(nombre).has_value());
  }
  // Each program part has its own resources.
  EXPECT_FALSE(recursos::incrustado("muestra").has_value());
}

struct CasoDeParada {
  const char* que;
  std::string bytes;
  const char* mensaje;
};

// The suite name ends in DeathTest so that GoogleTest runs it before the other suites, ahead of
// any threads they might start.
TEST(RecursosDeathTest, BadBytesStopTheProgramWithTheMessageOnlyWhenGiven) {
  const CasoDeParada casos[] = {
      {"not JSON", "{\"texto\": ", nullptr},
      {"a required key missing", "{}", nullptr},
      {"a value of the wrong kind", "{\"texto\": 5}", nullptr},
      {"empty bytes", "", nullptr},
      {"not JSON, with a message", "[", "Falta o está mal Viaje/Recursos/entrada.json"},
      {"the wrong kind, with a message", "{\"texto\": []}", "Falta o está mal Viaje/Recursos/entrada.json"},
  };
  for (const CasoDeParada& c : casos) {
    SCOPED_TRACE(c.que);
    // The match is on the full error output, so an extra line, or a library's own text on an
    // uncaught exception, would fail the row.
    const std::string esperado = c.mensaje ? std::string(c.mensaje) + "\n" : std::string();
    EXPECT_EXIT((void)recursos::decodificarODetener(c.bytes, decodificarMuestra, c.mensaje), KilledBySignal(SIGABRT),
                ::testing::Eq(esperado));
  }
}

TEST(RecursosDeathTest, AResourceTheBuildDoesNotListStopsTheProgram) {
  EXPECT_EXIT((void)recursos::cargar("no-esta", decodificarMuestra), KilledBySignal(SIGABRT), IsEmpty());
  EXPECT_EXIT((void)recursos::cargar("no-esta", decodificarMuestra, "Falta o está mal Viaje/Recursos/no-esta.json"),
              KilledBySignal(SIGABRT), ::testing::Eq("Falta o está mal Viaje/Recursos/no-esta.json\n"));
}

TEST(RecursosDeathTest, ADecoderThatThrowsAnythingStopsTheProgram) {
  // The return type has to be spelled out: a body that only throws would otherwise be deduced as
  // void, which is no decoded value.
  const auto lanza = [](std::string_view) -> int { throw std::runtime_error("sin memoria"); };
  EXPECT_EXIT((void)recursos::decodificarODetener("{}", lanza), KilledBySignal(SIGABRT), IsEmpty());
}

}  // namespace
