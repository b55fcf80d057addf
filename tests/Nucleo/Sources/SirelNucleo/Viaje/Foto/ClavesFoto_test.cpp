/*
 * Checks how flight numbers, routes and booking references are picked out of lines of text, with a
 * table of inputs and expected results for each. Lines pass through LineaFoto::de before the
 * searches for flights and references, while routes and the two shape checks take plain text. The
 * reference search also takes the flight number already found, so that it is not returned a second
 * time as a reference. An absent result is an empty optional, never an empty string.
 */
#include "SirelNucleo/Viaje/Foto/ClavesFoto.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/Foto/LineaFoto.h"

namespace sirel {
namespace {

using Lineas = std::vector<std::string>;
constexpr auto nada = std::nullopt;

std::optional<std::string> vueloDe(const Lineas& lineas) { return ClavesFoto::vuelo(LineaFoto::de(lineas)); }

// A code is a two-character designator with at least one capital, then digits: "U21234" is U2 and
// 1234. The digits run from min up to four, so "IB34567" with five fails. With letras set both
// characters must be capitals, which is why "U2123" fails there though it has its three digits.
TEST(ClavesFotoCodigo, ShapesOfAFlightNumber) {
  const struct {
    const char* texto;
    std::size_t min;
    bool letras;
    bool esperado;
  } casos[] = {
      {"IB3456", 1, false, true},   {"U21234", 1, false, true},  {"3K567", 1, false, true},
      {"IB3", 1, false, true},      {"IB", 1, false, false},     // no digit after the designator
      {"12345", 1, false, false},   // no capital in the designator
      {"IB34567", 1, false, false}, // seven characters
      {"ib3456", 1, false, false},  {"IB34A", 1, false, false},  {"I\u00C93456", 1, false, false},
      {"IB345", 3, true, true},     {"IB34", 3, true, false},    {"U2123", 3, true, false},
      {"3K567", 3, true, false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ClavesFoto::codigo(c.texto, c.min, c.letras), c.esperado) << c.texto << " " << c.min << c.letras;
}

// Lines with a flight word are searched first and loosely; only then are all lines tried, with the
// stricter shape. So "IB34" counts after "Vuelo" but not alone, and "XY987" on the second line
// beats "AB1234" on the first.
TEST(ClavesFotoVuelo, FlightLinesFirstThenAnyCode) {
  const struct {
    const char* nombre;
    Lineas lineas;
    std::optional<std::string> esperado;
  } casos[] = {
      {"designator joined with its number", {"Vuelo / Flight: IB 3456"}, "IB3456"},
      {"a digit in the designator", {"Flight U2 1234"}, "U21234"},
      {"a digit first", {"Vuelo 3K567"}, "3K567"},
      {"no capital in the designator", {"Flight 12 345"}, nada},
      {"no flight word: second pass", {"IB3456 Madrid"}, "IB3456"},
      {"second pass needs three digits", {"IB34"}, nada},
      {"a flight line takes two", {"Vuelo IB34"}, "IB34"},
      {"small letters are no code", {"Flight ib3456"}, nada},
      {"a later flight line wins", {"Ref AB1234", "Flight: XY987"}, "XY987"},
      {"bracketed code on a flight line", {"Flight (IB3456),"}, "IB3456"},
      {"no lines", {}, nada},
  };
  for (const auto& c : casos) EXPECT_EQ(vueloDe(c.lineas), c.esperado) << c.nombre;
}

// A route needs exactly two codes of three capitals, either both in brackets or joined by a
// separator; a chain such as "MAD-BCN-LHR" gives nothing rather than its first pair. The word "to"
// counts only in small letters, since "TO" in capitals is no separator.
TEST(ClavesFotoRuta, BracketsPairsAndSeparators) {
  using Ruta = ClavesFoto::Ruta;
  const struct {
    const char* linea;
    std::optional<Ruta> esperado;
  } casos[] = {
      {"(MAD) (BCN)", Ruta("MAD", "BCN")},
      {"Madrid (MAD) - Barcelona (BCN)", Ruta("MAD", "BCN")},
      {"(MAD)", nada},
      {"(MAD) Barcelona", nada},
      {"MAD-BCN", Ruta("MAD", "BCN")},
      {"MAD/BCN", Ruta("MAD", "BCN")},
      {"MAD-BCN-LHR", nada},
      {"MAD \u2192 BCN", Ruta("MAD", "BCN")},
      {"MAD to BCN", Ruta("MAD", "BCN")},
      {"MAD > BCN", Ruta("MAD", "BCN")},
      {"MAD - BCN", Ruta("MAD", "BCN")},
      {"MAD TO BCN", nada},
      {"MAD BCN", nada},
      {"Mad-Bcn", nada},
      {"Vuelo LHR-JFK 10:00", Ruta("LHR", "JFK")},
      {"", nada},
  };
  for (const auto& c : casos) EXPECT_EQ(ClavesFoto::rutaDe(c.linea), c.esperado) << c.linea;
}

// Tokens after a label are tried in turn, and the first with the shape of a reference is returned
// in capitals. The next line is consulted only when the label ends in a colon with nothing after
// it, and then only its first token. In "Reference IB3456 X9Y8Z7" the first token fits the shape
// too, but equals the known flight and is passed over. "ninguna" must be judged as written: raised
// to capitals first, it could look like a reference.
TEST(ClavesFotoLocalizador, LabelsAndTheTokensAfterThem) {
  const struct {
    const char* nombre;
    Lineas lineas;
    std::optional<std::string> vuelo;
    std::optional<std::string> esperado;
  } casos[] = {
      {"a plain label", {"Localizador: ABC123"}, nada, "ABC123"},
      {"in capitals", {"Booking reference: abc-12345"}, nada, "ABC-12345"},
      {"accented label", {"C\u00F3digo de reserva: XYZABC"}, nada, "XYZABC"},
      {"too short and no digit", {"Referencia: ABCD"}, nada, nada},
      {"on the next line after a colon", {"Reserva:", "K7P2QX"}, nada, "K7P2QX"},
      {"no colon, no next line", {"Reserva", "K7P2QX"}, nada, nada},
      {"the flight number passed over", {"Reference IB3456 X9Y8Z7"}, "IB3456", "X9Y8Z7"},
      {"the flight number only", {"Reference IB3456"}, "IB3456", nada},
      {"the first label only", {"Booking Number 12345"}, nada, "12345"},
      {"a later line", {"Hotel Sol", "PNR: Q1W2E3"}, nada, "Q1W2E3"},
      {"only the first token of the next line", {"Reserva:", "Hotel Sol X1Y2Z3"}, nada, nada},
      {"a label without a reference goes on", {"Reserva: ninguna", "Ref: AB12CD"}, nada, "AB12CD"},
      {"no label", {"ABC123"}, nada, nada},
      {"twenty characters", {"Ref ABCDEFGHIJ1234567890"}, nada, "ABCDEFGHIJ1234567890"},
      {"twenty-one characters", {"Ref ABCDEFGHIJ12345678901"}, nada, nada},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ClavesFoto::localizador(LineaFoto::de(c.lineas), c.vuelo), c.esperado) << c.nombre;
}

// Five characters are enough when one is a digit ("AB12C"), while "ABCDE" without a digit fails
// and the six capitals of "ABCDEF" pass. Hyphens count towards the length, which may reach twenty:
// ten letters, nine digits and a hyphen pass, twenty-one characters do not.
TEST(ClavesFotoValido, ShapesOfAReference) {
  const struct {
    const char* texto;
    bool esperado;
  } casos[] = {
      {"ABCDEF", true},  {"abcdef", false}, {"ABCDE", false},  {"AB12C", true},   {"ab-12", true},
      {"A1", false},     {"ABCD", false},   {"12345", true},   {"ABC_123", false}, {"\u00C91234", false},
      {"ABCDEFGHIJ123456789-", true},       {"ABCDEFGHIJ1234567890X", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ClavesFoto::valido(c.texto), c.esperado) << c.texto;
}

}  // namespace
}  // namespace sirel
