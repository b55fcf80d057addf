/*
 * Checks password fingerprints made of a salt, an iteration count and a derived key. Fresh ones
 * from nueva have to open again through abre, fixed vectors pin the derivation itself, and
 * malformed ones have to be turned down by abre with false instead of an exception. The JSON form
 * is checked in both directions: decodificar judges keys and types, while lengths wait for abre.
 * Counts that really get derived stay at 3 or below, which keeps the tests quick.
 */
#include "SirelNucleo/Datos/HuellaDeClave.h"

#include <gtest/gtest.h>

#include <limits>

#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;

const std::string kClave = "contraseña";  // precomposed ñ
// PBKDF2-HMAC-SHA256 of kClave's UTF-8 bytes, 3 iterations, over the salts 00 01 02 … of 16
// and 20 bytes, worked out apart from this code.
const Bytes kSal16 = pruebas::hex("000102030405060708090a0b0c0d0e0f");
const Bytes kHuella16 = pruebas::hex("926d5dc19c9dab1f5835871d3cbe0e593e06728e3bc8f2c046750ff6df4941a6");
const Bytes kSal20 = pruebas::hex("000102030405060708090a0b0c0d0e0f10111213");
const Bytes kHuella20 = pruebas::hex("d257885696129177ff2a54e9ba646fbdacfa3cc7725952be02b53c680c831b65");

// Gives the status of the FalloDeHuella that nueva throws, or nullopt when it throws nothing, so
// an accepted count shows up as a mismatch in the caller. Exceptions of another type pass through
// and fail the test.
std::optional<std::int64_t> estadoDelFallo(std::int64_t vueltas) {
  try {
    HuellaDeClave::nueva(kClave, vueltas);
  } catch (const FalloDeHuella& fallo) {
    EXPECT_EQ(fallo.caso(), HuellaDeClave::Fallo::noSeHace);
    return fallo.estado();
  }
  return std::nullopt;
}

TEST(HuellaDeClave, NewFingerprintsOpenWithTheirPasswordOnly) {
  const HuellaDeClave a = HuellaDeClave::nueva(kClave, 2);
  const HuellaDeClave b = HuellaDeClave::nueva(kClave, 2);
  EXPECT_EQ(a.sal.size(), 16u);
  EXPECT_EQ(a.huella.size(), 32u);
  EXPECT_EQ(a.vueltas, 2);
  // Password and count are the same in both, so the keys can differ only through a fresh salt per
  // call.
  EXPECT_NE(a.sal, b.sal);
  EXPECT_NE(a.huella, b.huella);
  EXPECT_TRUE(a.abre(kClave));
  EXPECT_TRUE(b.abre(kClave));
  // The third variant looks like the password but spells ñ as n plus U+0303 (bytes CC 83), so it
  // must fail: bytes are compared without Unicode normalisation. Its literal is split because a
  // hex escape swallows the hex digits after it, and "a" is one.
  for (const std::string& otra : {kClave + " ", std::string("Contraseña"), std::string("contrasen\xCC\x83" "a"),
                                 std::string("contrasena"), std::string()}) {
    EXPECT_FALSE(a.abre(otra)) << otra;
  }
  EXPECT_TRUE(HuellaDeClave::nueva(kClave, 1).abre(kClave));
  EXPECT_EQ(HuellaDeClave::vueltasDeSerie, 600'000);
}

TEST(HuellaDeClave, DerivationIsPbkdf2OverTheWholeSalt) {
  EXPECT_TRUE((HuellaDeClave{kSal16, 3, kHuella16}.abre(kClave)));
  EXPECT_TRUE((HuellaDeClave{kSal20, 3, kHuella20}.abre(kClave)));
  // Right salt and key with 2 iterations instead of 3: the stored count takes part in the
  // derivation.
  EXPECT_FALSE((HuellaDeClave{kSal16, 2, kHuella16}.abre(kClave)));
  // The first 16 bytes of a longer salt are not enough.
  EXPECT_FALSE((HuellaDeClave{kSal20, 3, kHuella16}.abre(kClave)));
}

TEST(HuellaDeClave, IterationCountsOutOfRangeFailBeforeDeriving) {
  // 4'294'967'296 is 2^32, which would become 0 if cut to 32 bits; the largest int64 would become
  // 4'294'967'295 and run for very long.
  for (std::int64_t vueltas : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{4'294'967'296},
                               std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    EXPECT_EQ(estadoDelFallo(vueltas), -1) << vueltas;
  }
}

TEST(HuellaDeClave, MalformedFingerprintsNeverOpen) {
  // The 31 bytes left are all correct, and the 33-byte one holds the whole right key plus a zero,
  // so comparing just the common prefix would wrongly open both.
  Bytes huella31(kHuella16.begin(), kHuella16.end() - 1);
  Bytes huella33 = kHuella16;
  huella33.push_back(0);
  const Bytes sal15(kSal16.begin(), kSal16.end() - 1);
  struct Caso {
    const char* nombre;
    HuellaDeClave huella;
  };
  // Each would have to derive (or, for the huge counts, hang) before it could say no.
  const Caso casos[] = {
      {"31-byte huella", {kSal16, 3, huella31}},
      {"33-byte huella", {kSal16, 3, huella33}},
      {"empty huella", {kSal16, 3, {}}},
      {"15-byte sal", {sal15, 3, kHuella16}},
      {"empty sal", {{}, 3, kHuella16}},
      {"0 vueltas", {kSal16, 0, kHuella16}},
      {"negative vueltas", {kSal16, -3, kHuella16}},
      {"vueltas past 32 bits", {kSal16, 4'294'967'296 + 3, kHuella16}},
      {"largest vueltas", {kSal16, std::numeric_limits<std::int64_t>::max(), kHuella16}},
  };
  // The count 4'294'967'296 + 3 cut to 32 bits is 3, the right one for this salt and key, so a
  // narrowing conversion before the range check would make that case open.
  for (const auto& c : casos) EXPECT_FALSE(c.huella.abre(kClave)) << c.nombre;
}

TEST(HuellaDeClave, EmptyPasswordIsTakenByTheDerivation) {
  const HuellaDeClave h = HuellaDeClave::nueva("", 1);
  EXPECT_TRUE(h.abre(""));
  EXPECT_FALSE(h.abre(" "));
}

TEST(HuellaDeClave, Json) {
  const HuellaDeClave h{kSal16, 3, kHuella16};
  const std::string texto = plataforma::json::codificar(h);
  // The text is compared whole, so key order and base64 padding count: 16 bytes give 24 characters
  // ending in "==", 32 bytes give 44 ending in "=".
  EXPECT_EQ(texto, R"({"sal":"AAECAwQFBgcICQoLDA0ODw==","vueltas":3,"huella":"km1dwZydqx9YNYcdPL4OWT4Gco47yPLARnUP9t9JQaY="})");
  EXPECT_EQ(plataforma::json::decodificar<HuellaDeClave>(texto), h);
  const HuellaDeClave nueva = HuellaDeClave::nueva(kClave, 1);
  EXPECT_EQ(plataforma::json::decodificar<HuellaDeClave>(plataforma::json::codificar(nueva)), nueva);

  // Unknown keys are ignored; lengths are left to abre.
  const auto corta =
      plataforma::json::decodificar<HuellaDeClave>(R"({"otra":1,"sal":"AAE=","vueltas":3,"huella":"AAE="})");
  EXPECT_EQ(corta, (HuellaDeClave{Bytes{0, 1}, 3, Bytes{0, 1}}));
  EXPECT_FALSE(corta.abre(kClave));

  EXPECT_FALLO(plataforma::json::decodificar<HuellaDeClave>(R"({"sal":"AAE=","huella":"AAE="})"),
               plataforma::json::ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<HuellaDeClave>(R"({"vueltas":1,"huella":"AAE="})"),
               plataforma::json::ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<HuellaDeClave>(R"({"sal":"AAE=","vueltas":1})"),
               plataforma::json::ErrorJSON::faltaClave);
  // "AAE" lacks the padding that completes its group of four, so the type is right and the value
  // is not.
  EXPECT_FALLO(plataforma::json::decodificar<HuellaDeClave>(R"({"sal":"AAE","vueltas":1,"huella":"AAE="})"),
               plataforma::json::ErrorJSON::valorNoValido);
  // 1e30 is a JSON number but far beyond the int64 limit of about 9.2e18, and that is reported as
  // a wrong type.
  EXPECT_FALLO(plataforma::json::decodificar<HuellaDeClave>(R"({"sal":"AAE=","vueltas":1e30,"huella":"AAE="})"),
               plataforma::json::ErrorJSON::tipoEquivocado);
}

}  // namespace
