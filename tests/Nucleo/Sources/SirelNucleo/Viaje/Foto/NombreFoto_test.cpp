/*
 * Checks the steps that lead to a booking's name: whether a line may be a name, how its spaces and
 * capitals are tidied, and the choice between a name built from flight data and a line of the
 * text. The last step rests on the other two, as its header line is passed over and the hotel's
 * line comes out tidied.
 */
#include "SirelNucleo/Viaje/Foto/NombreFoto.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/Foto/LineaFoto.h"

namespace sirel {
namespace {

using Lineas = std::vector<std::string>;
// Fits each optional type in the case tables, since nullopt converts to any of them.
constexpr auto nada = std::nullopt;

// Letters are counted, not characters, so "A-B" fails with two. The length limit counts characters
// instead: 60 pass and 61 do not, hyphens included.
TEST(NombreFotoCandidato, LinesThatMayBeNames) {
  const struct {
    const char* linea;
    bool esperado;
  } casos[] = {
      {"Hotel Sol y Mar", true},
      {"BOARDING PASS", false},            // header words only
      {"Tarjeta de embarque", false},
      {"Booking confirmation", false},
      {"Vuelo 1234", false},               // a digit
      {"ana@ejemplo.es escribe", false},   // an e-mail
      {"hotelsol.es", false},              // one dotted word
      {"Sr. Garc\u00EDa", true},            // a dot and a space
      {"Visit www.sol.es now", false},
      {"HTTPS del hotel", false},          // "http" in the fold
      {"AB", false},                       // two letters
      {"\u00D1u\u00F1o", true},             // three letters, two of them outside ASCII
      {"A-B", false},
      {"Hotel \u0663", true},              // another script's digit is no ASCII digit
      {"Hotel 1\u0301", true},             // nor is a digit with a mark
      {"----------------------------------------------------------Sol", false},  // 61 characters
      {"---------------------------------------------------------Sol", true},    // 60
      {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(NombreFoto::candidato(c.linea), c.esperado) << c.linea;
}

// A line with a small letter keeps its case. One all in capitals is changed word by word with no
// exception for short words, so Y stays a capital.
TEST(NombreFotoArreglar, SpacesAndCapitals) {
  const struct {
    const char* linea;
    const char* esperado;
  } casos[] = {
      {"HOTEL  SOL  Y  MAR", "Hotel Sol Y Mar"},
      {"HOTEL MAJESTIC", "Hotel Majestic"},
      {"Hotel Sol y Mar", "Hotel Sol y Mar"},
      {"hotel sol", "hotel sol"},
      {"X", "X"},
      {"X 5", "X 5"},                               // one capital: as written
      {"\u00C1LVARO \u00D1U\u00D1EZ", "\u00C1lvaro \u00D1u\u00F1ez"},
      {"A\u0301LVARO", "A\u0301lvaro"},             // a capital with a mark is one character
      {"CAF\u00C9\tSOL", "Caf\u00E9 Sol"},
  };
  for (const auto& c : casos) EXPECT_EQ(NombreFoto::arreglar(c.linea), c.esperado) << c.linea;
}

// The flight name needs both the kind and the number; the route only adds to it. Otherwise the
// first line that may be a name is used, or nothing if there is none.
TEST(NombreFotoNombre, FlightNameOrFirstCandidate) {
  const ClavesFoto::Ruta ruta("MAD", "BCN");
  const Lineas lineas = {"TARJETA DE EMBARQUE", "HOTEL  SOL  Y  MAR"};
  const auto preparadas = LineaFoto::de(lineas);
  const struct {
    const char* nombre;
    std::optional<std::string> tipo;
    std::optional<std::string> vuelo;
    std::optional<ClavesFoto::Ruta> ruta;
    std::optional<std::string> esperado;
  } casos[] = {
      {"a flight with its route", "vuelo", "IB3456", ruta, "Vuelo IB3456 MAD \u2192 BCN"},
      {"a flight without a route", "vuelo", "IB3456", nada, "Vuelo IB3456"},
      {"a flight without a number", "vuelo", nada, ruta, "Hotel Sol Y Mar"},
      {"another kind", "hotel", "IB3456", ruta, "Hotel Sol Y Mar"},
      {"no kind", nada, nada, nada, "Hotel Sol Y Mar"},
  };
  for (const auto& c : casos) EXPECT_EQ(NombreFoto::nombre(preparadas, c.tipo, c.vuelo, c.ruta), c.esperado) << c.nombre;
  EXPECT_EQ(NombreFoto::nombre(LineaFoto::de(Lineas{"BOARDING PASS", "12:00"}), nada, nada, nada), nada);
}

}  // namespace
}  // namespace sirel
