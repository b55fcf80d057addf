/*
 * Pins the byte order of the big-endian writer and reader with values whose bytes differ, so a
 * swapped byte shows.
 */
#include "Plataforma/base/BigEndian.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using namespace plataforma::base;

TEST(BigEndian, WritesMostSignificantFirstAndReadsBack) {
  std::array<std::uint8_t, 8> b{};
  ponerBigEndian(b.data(), std::uint32_t{0x01020304});
  EXPECT_EQ(b, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 0, 0, 0, 0}));
  EXPECT_EQ(leerBigEndian<std::uint32_t>(b.data()), 0x01020304u);
  ponerBigEndian(b.data(), std::uint64_t{0xFFEEDDCCBBAA9988});
  EXPECT_EQ(b, (std::array<std::uint8_t, 8>{0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x99, 0x88}));
  EXPECT_EQ(leerBigEndian<std::uint64_t>(b.data()), 0xFFEEDDCCBBAA9988u);
  // From offset 6 two bytes are left, 0x99 and 0x88, exactly a 16-bit value.
  EXPECT_EQ(leerBigEndian<std::uint16_t>(b.data() + 6), 0x9988u);
}

}  // namespace
