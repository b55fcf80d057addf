/*
 * Checks key agreement, key derivation, authenticated encryption, hashing and comparison.
 * Published vectors fix the output where it depends on the input alone; sealing draws a fresh
 * nonce, so it is checked by opening what it sealed. Keys are typed objects that check their size
 * when they are built, and failures are matched by their ErrorCripto case.
 */
#include "Plataforma/cripto/Cripto.h"

#include <gtest/gtest.h>

#include "soporte/Soporte.h"

namespace {

using namespace plataforma::base;
using namespace plataforma::cripto;
using pruebas::aHex;
using pruebas::hex;

TEST(Cripto, X25519MatchesRfc7748) {
  // RFC 7748 section 6.1.
  auto alice = LlavePrivadaX25519::desdeBytes(hex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a"));
  auto bob = LlavePrivadaX25519::desdeBytes(hex("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb"));
  EXPECT_EQ(aHex(alice.publica().bytes()), "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
  EXPECT_EQ(aHex(bob.publica().bytes()), "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");
  const std::string compartido = "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742";
  // Each side joins its own private key with the other's public key, and both must reach the same
  // secret.
  EXPECT_EQ(aHex(alice.acordar(bob.publica())), compartido);
  EXPECT_EQ(aHex(bob.acordar(alice.publica())), compartido);
}

TEST(Cripto, X25519RejectsWrongSizesAndLowOrderPeers) {
  EXPECT_FALLO(LlavePublicaX25519::desdeBytes(Bytes(31)), ErrorCripto::tamanoDeLlave);
  EXPECT_FALLO(LlavePublicaX25519::desdeBytes(Bytes(33)), ErrorCripto::tamanoDeLlave);
  EXPECT_FALLO(LlavePrivadaX25519::desdeBytes(Bytes(0)), ErrorCripto::tamanoDeLlave);
  // The all-zero point has order 1: agreement gives the all-zero secret, which is refused.
  auto cero = LlavePublicaX25519::desdeBytes(Bytes(32, 0));
  // 32 zero bytes have a valid size, so building the key succeeds and the refusal comes from
  // acordar.
  EXPECT_FALLO(LlavePrivadaX25519::nueva().acordar(cero), ErrorCripto::acuerdoNulo);
}

TEST(Cripto, HkdfMatchesRfc5869) {
  struct Caso {
    const char* nombre;
    const char* ikm;
    const char* sal;
    const char* info;
    // Bytes of output asked for. 42 is no multiple of the 32 bytes SHA-256 gives, so the second
    // block is cut after 10.
    std::size_t largo;
    const char* okm;
  };
  const Caso casos[] = {
      {"A.1 basic", "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "000102030405060708090a0b0c",
       "f0f1f2f3f4f5f6f7f8f9", 42,
       "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"},
      {"A.3 no salt or info", "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "", "", 42,
       "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(aHex(hkdfSha256(hex(c.ikm), hex(c.sal), hex(c.info), c.largo)), c.okm) << c.nombre;
  }
}

TEST(Cripto, AesGcmMatchesNistVector) {
  // NIST GCM test vector (McGrew-Viega test case 16 with a 256-bit key): the combined form is
  // nonce, ciphertext, tag, so opening the published values checks the layout too.
  LlaveAes llave(hex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308"));
  const Bytes extra = hex("feedfacedeadbeeffeedfacedeadbeefabaddad2");
  const Bytes claro = hex(
      "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525"
      "b16aedf5aa0de657ba637b39");
  // 12 bytes of nonce, 60 of ciphertext and 16 of tag. sellarGcm takes no nonce from its caller,
  // so a published vector can be checked only by opening it.
  const Bytes caja = hex(
      "cafebabefacedbaddecaf888"
      "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838"
      "c5f61e6393ba7a0abcc9f662"
      "76fc6ece0f4e1768cddf8853bb2d551b");
  EXPECT_EQ(abrirGcm(llave, caja, extra), claro);
}

TEST(Cripto, AesGcmRoundTripAndEveryFailure) {
  auto llave = LlaveAes::nueva();
  const Bytes claro = bytesDe("hola, mundo");
  const Bytes extra = bytesDe("extra");
  Bytes caja = sellarGcm(llave, claro, extra);
  ASSERT_EQ(caja.size(), claro.size() + kSobrecargaGcm);
  EXPECT_EQ(abrirGcm(llave, caja, extra), claro);
  EXPECT_NE(sellarGcm(llave, claro, extra), caja) << "a fresh nonce every time";
  // An empty text is valid: its box is nonce and tag alone, and it opens to empty bytes.
  EXPECT_EQ(abrirGcm(llave, sellarGcm(llave, {}, {})), Bytes{});

  // The extra data is not stored in the box, but the tag covers it, so opening needs the same
  // bytes that were given when sealing.
  EXPECT_FALLO(abrirGcm(llave, caja, bytesDe("otra")), ErrorCripto::noSeAbre);
  EXPECT_FALLO(abrirGcm(LlaveAes::nueva(), caja, extra), ErrorCripto::noSeAbre);
  // One byte short of the 28 that a 12-byte nonce and a 16-byte tag need, so not even an empty
  // text could be inside.
  EXPECT_FALLO(abrirGcm(llave, Bytes(27), {}), ErrorCripto::noSeAbre);
  // One flipped bit at each position reaches nonce, ciphertext and tag in turn; they all fail with
  // the same case.
  for (std::size_t i = 0; i < caja.size(); ++i) {
    Bytes tocada = caja;
    tocada[i] ^= 0x01;
    EXPECT_FALLO(abrirGcm(llave, tocada, extra), ErrorCripto::noSeAbre);
  }
  // 16 bytes would be a key for AES-128, but this type refuses that size; the vector above uses
  // 32.
  EXPECT_FALLO(LlaveAes(Bytes(16)), ErrorCripto::tamanoDeLlave);
}

TEST(Cripto, Pbkdf2MatchesPublishedVector) {
  // PBKDF2-HMAC-SHA256 vectors of RFC 7914 section 11.
  EXPECT_EQ(aHex(pbkdf2Sha256(bytesDe("passwd"), bytesDe("salt"), 1, 64)),
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
            "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
  // 64 bytes are two blocks of SHA-256 output, so the numbering of the blocks is checked as well
  // as the iterations.
  EXPECT_EQ(aHex(pbkdf2Sha256(bytesDe("Password"), bytesDe("NaCl"), 80000, 64)),
            "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
            "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

TEST(Cripto, Sha256AndComparison) {
  EXPECT_EQ(aHex(sha256(bytesDe("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_TRUE(igualesEnTiempoConstante(bytesDe("abc"), bytesDe("abc")));
  EXPECT_FALSE(igualesEnTiempoConstante(bytesDe("abc"), bytesDe("abd")));
  // Different lengths compare as unequal, even when one text is the beginning of the other.
  EXPECT_FALSE(igualesEnTiempoConstante(bytesDe("abc"), bytesDe("ab")));
}

}  // namespace
