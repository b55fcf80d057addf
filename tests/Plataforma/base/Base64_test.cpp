/*
 * Checks that the Base64 encoder and decoder undo each other and that the decoder refuses texts
 * the encoder would not write. A refusal is an empty result that tests as false, not an exception.
 */
#include "Plataforma/base/Base64.h"

#include <gtest/gtest.h>

namespace {

using namespace plataforma::base;

TEST(Base64, RoundTripsAndIsStrict) {
  // Lengths 0 to 7 cover the empty input and each remainder modulo 3, so texts with no, one and
  // two padding signs occur.
  for (std::size_t n = 0; n < 8; ++n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 77 + 3);
    EXPECT_EQ(desdeBase64(base64(b)), b);
  }
  EXPECT_EQ(base64(bytesDe("Man")), "TWFu");
  // Unused bits of the last character set: each byte string has one text.
  for (const char* malo : {"TWF", "TW=u", "TWF*", "=WFu", "TQ==TQ==", "AB==", "AP==", "AAB=", "AAD=", "TR==", "TWG="})
    EXPECT_FALSE(desdeBase64(malo)) << malo;
  EXPECT_EQ(desdeBase64("AA=="), Bytes{0});
  EXPECT_EQ(desdeBase64("AAA="), (Bytes{0, 0}));
}

TEST(Base64, ABadCharacterAnywhereInALongTextIsRefused) {
  // 3000 is a multiple of 3, so the good text has 4000 characters and no padding of its own.
  Bytes b(3000);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 131 + 7);
  const std::string bueno = base64(b);
  ASSERT_EQ(desdeBase64(bueno), b);
  for (std::size_t i = 0; i < bueno.size(); ++i) {
    for (const char malo : {'*', '=', '\0', '\x80', '-', '_', ' '}) {
      if (malo == '=' && i + 2 >= bueno.size()) continue;  // padding may stand there
      std::string texto = bueno;
      texto[i] = malo;
      EXPECT_FALSE(desdeBase64(texto)) << "position " << i << " byte " << int(static_cast<unsigned char>(malo));
    }
  }
}

}  // namespace
