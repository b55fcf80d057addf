#include "SirelNucleo/Funciones/Preguntar/Terminos.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace sirel;

TEST(Terminos, FormsOfAQuestion) {
  struct Caso {
    const char* texto;
    std::vector<std::string> terminos;
  };
  const std::vector<Caso> casos{
      // Stop words go before any ending is taken; each ending is one step.
      {"¿Dónde dejé las llaves del coche?", {"dej", "llav", "coch"}},
      {"casas casa", {"cas"}},
      {"vuelos viaje tres mes hotel", {"vuel", "viaj", "tre", "mes", "hotel"}},
      {"notas dónde ¿qué? sobre", {}},
      {"yo y tú", {}},                    // fewer than 3 characters
      {"Ñoño MÉDICO", {"non", "medic"}},  // folded before the endings
      {"oso osos", {"oso"}},              // "osos" loses its "s" and is then too short to lose the "o"
      {"año-nuevo 2024s", {"ano", "nuev", "2024"}},
      {"", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(Terminos::de(c.texto), c.terminos);
  }
}

TEST(Terminos, LengthsCountCharactersNotBytes) {
  // Devanagari: "कि" is one character of two code points, six bytes.
  EXPECT_FALSE(Terminos::forma("\u0915\u093F\u0915").has_value());             // 2 characters
  EXPECT_TRUE(Terminos::forma("\u0915\u093F\u0915\u0940\u0915").has_value());  // 3 characters
  // Four characters ending in "s" lose it; three do not, and two (in three bytes) are too short.
  EXPECT_EQ(Terminos::forma("\u00e9xes"), "\u00e9xe");
  EXPECT_EQ(Terminos::forma("\u00e9xe"), "\u00e9xe");  // 3 characters in 4 bytes: no ending taken
  EXPECT_FALSE(Terminos::forma("\u00e9x").has_value());
}

TEST(Terminos, TheStopWordTable) {
  EXPECT_EQ(Terminos::vacias().size(), 45u);
  const std::set<std::string_view> unicas(Terminos::kVacias.begin(), Terminos::kVacias.end());
  EXPECT_EQ(unicas.size(), 45u);
  for (const auto v : Terminos::kVacias) {
    EXPECT_TRUE(Terminos::vacias().contains(v)) << v;
    EXPECT_FALSE(Terminos::forma(v).has_value()) << v;
  }
}

}  // namespace
