#include "Plataforma/base/BytesSecretos.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "Plataforma/base/Bytes.h"

namespace {

using namespace plataforma::base;

// The wipe every freed buffer goes through (freed memory itself cannot be read back).
TEST(BytesSecretos, TheWipeOverwritesEveryByte) {
  std::uint8_t zona[64];
  for (auto& b : zona) b = 0xAB;
  detalle::borrar(zona, sizeof zona);
  for (auto b : zona) ASSERT_EQ(b, 0);
  detalle::borrar(nullptr, 10);  // nothing to do, and no crash
}

TEST(BytesSecretos, BehavesAsBytesWhereverTheyAreRead) {
  BytesSecretos s = secretoDe("contraseña");
  EXPECT_EQ(s.size(), 11u);
  for (int i = 0; i < 1000; ++i) s.push_back(static_cast<std::uint8_t>(i));  // grows through several buffers
  const VistaDeBytes vista = s;
  EXPECT_EQ(textoDe(vista.first(11)), "contraseña");
  EXPECT_EQ(vista[11 + 999], static_cast<std::uint8_t>(999));
  BytesSecretos copia = s;
  EXPECT_EQ(copia, s);
}

}  // namespace
