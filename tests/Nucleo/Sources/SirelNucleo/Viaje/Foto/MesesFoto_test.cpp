/*
 * Checks the month words of MesesFoto and the lookup over them. The first test looks at the table
 * itself, the second at hand-picked words and then at the whole table, where a word's list index
 * plus one must be its month.
 */
#include "SirelNucleo/Viaje/Foto/MesesFoto.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel {
namespace {

TEST(MesesFoto, TableHoldsNinetyFiveFoldedWordsOnce) {
  std::set<std::string_view> vistas;
  std::size_t total = 0;
  for (const auto& lista : MesesFoto::meses()) {
    for (std::string_view palabra : lista) {
      ++total;
      EXPECT_TRUE(vistas.insert(palabra).second) << palabra << " is in two lists";
      EXPECT_EQ(TextoFoto::doblar(palabra), palabra) << palabra << " is not folded";
    }
  }
  EXPECT_EQ(total, 95u);
}

// Dots at the end are dropped, however many, but one in front is not. The caller has to fold the
// word first: "Oct" and an accented "märz" find nothing.
TEST(MesesFoto, MonthOfAFoldedWord) {
  const struct {
    std::string palabra;
    std::optional<int> mes;
  } casos[] = {
      {"oct.", 10},   {"out", 10},    {"mai", 5},        {"sept..", 9}, {"enero", 1},   {"janner", 1},
      {"dezember", 12}, {"aou", 8},   {"set", 9},        {"marz", 3},   {"Oct", std::nullopt},
      {"", std::nullopt}, {".", std::nullopt}, {"m\u00E4rz", std::nullopt}, {"octu", std::nullopt},
      {".oct", std::nullopt},
  };
  for (const auto& c : casos) EXPECT_EQ(MesesFoto::mes(c.palabra), c.mes) << c.palabra;
  for (std::size_t i = 0; i < 12; ++i)
    for (std::string_view palabra : MesesFoto::meses()[i])
      EXPECT_EQ(MesesFoto::mes(palabra), static_cast<int>(i) + 1) << palabra;
}

}  // namespace
}  // namespace sirel
