#include "SirelNucleo/Funciones/Contador/Marcas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using sirel::Marcas;
using sirel::Segmento;

constexpr double kInfinito = std::numeric_limits<double>::infinity();

TEST(Marcas, AddsAMarkOnlyWhenFiniteAndAtLeastOneSecondFromEveryOther) {
  const struct {
    double marca;
    std::vector<double> antes;
    std::vector<double> despues;
  } casos[] = {
      {5.0, {}, {5.0}},
      {5.5, {5.0}, {5.0}},
      {4.0, {5.0}, {4.0, 5.0}},  // exactly 1 s apart is kept
      {6.0, {5.0}, {5.0, 6.0}},
      {4.01, {5.0}, {5.0}},
      {kInfinito, {1.0}, {1.0}},
      {-kInfinito, {1.0}, {1.0}},
      {std::nan(""), {1.0}, {1.0}},
      {-3.0, {1.0}, {-3.0, 1.0}},          // negative marks are marks
      {7.0, {9.0, 2.0, 5.0}, {2.0, 5.0, 7.0, 9.0}},  // an unsorted list comes back sorted
  };
  for (const auto& c : casos) EXPECT_EQ(Marcas::anadir(c.marca, c.antes), c.despues) << c.marca;
}

TEST(Marcas, FindsTheSegmentThatHoldsEachMark) {
  const std::vector<Segmento> segmentos{{0, 4, "a"}, {4, 9, "b"}, {12, 15, "c"}};
  const struct {
    std::vector<double> marcas;
    std::set<std::size_t> indices;
  } casos[] = {
      {{4.0}, {1}},            // a segment's end is not inside it
      {{10.5}, {1}},           // in the pause after the second segment
      {{20}, {2}},             // past the end
      {{-1}, {0}},             // before every segment
      {{1, 2, 3}, {0}},        // duplicates collapse
      {{std::nan("")}, {0}},   // matches nothing
      {{0, 12, 14.9}, {0, 2}},
      {{}, {}},
  };
  for (const auto& c : casos) EXPECT_EQ(Marcas::importantes(segmentos, c.marcas), c.indices);
  EXPECT_TRUE(Marcas::importantes({}, {1, 2}).empty());
}

TEST(Marcas, AMarkInOverlappingSegmentsGoesToTheFirst) {
  const std::vector<Segmento> segmentos{{0, 10, "a"}, {2, 5, "b"}, {3, 4, "c"}};
  EXPECT_EQ(Marcas::importantes(segmentos, {3.5}), std::set<std::size_t>{0});
}

}  // namespace
