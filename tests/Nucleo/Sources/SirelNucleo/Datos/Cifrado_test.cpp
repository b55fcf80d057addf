/*
 * Checks the sealed format of Cifrado and the error given for each kind of bad input. A sealed
 * file is the 6 bytes "SIREL1", a 12-byte nonce, the ciphertext and a 16-byte tag, 34 bytes more
 * than the plaintext. abrirAParte and sellarAParte work on that layout with OpenSSL alone, so a
 * mistake that cerrar and abrir made alike would still show. The other tests alter the key or the
 * bytes: a bad header or key length is formatoDesconocido, anything that fails after the header is
 * noSeAbre.
 */
#include "SirelNucleo/Datos/Cifrado.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>

#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::bytesDe;

// 32 bytes, 00 to 1f, the length AES-256 takes.
const Bytes kLlave = pruebas::hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

// Lets unique_ptr free the context on every way out of the helpers below.
struct LiberaCtx {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// AES-256-GCM straight from OpenSSL, on explicit nonce, ciphertext and tag: nothing of ours.
std::optional<Bytes> abrirAParte(const Bytes& llave, VistaDeBytes nonce, VistaDeBytes cifrado, VistaDeBytes etiqueta) {
  std::unique_ptr<EVP_CIPHER_CTX, LiberaCtx> ctx(EVP_CIPHER_CTX_new());
  // The 16 spare bytes also keep data() usable when the ciphertext is empty; the real length is
  // set at the end.
  Bytes claro(cifrado.size() + 16);
  int n = 0, total = 0;
  // The order matters: the cipher first, then the nonce length, and only then the key and the
  // nonce, which is read with that length.
  bool bien = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, llave.data(), nonce.data()) == 1 &&
              EVP_DecryptUpdate(ctx.get(), claro.data(), &n, cifrado.data(), static_cast<int>(cifrado.size())) == 1;
  total = n;
  // The tag must be set before the final call, which is where it is checked. Until that succeeds
  // the bytes in claro are unverified.
  bien = bien && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, 16, const_cast<std::uint8_t*>(etiqueta.data())) == 1 &&
         EVP_DecryptFinal_ex(ctx.get(), claro.data() + total, &n) == 1;
  if (!bien) return std::nullopt;
  claro.resize(static_cast<std::size_t>(total + n));
  return claro;
}

// Leaves OpenSSL's default nonce length for GCM, so nonce must be 12 bytes, and llave 32.
Bytes sellarAParte(const Bytes& llave, const Bytes& nonce, const Bytes& claro) {
  std::unique_ptr<EVP_CIPHER_CTX, LiberaCtx> ctx(EVP_CIPHER_CTX_new());
  Bytes cifrado(claro.size() + 16);
  Bytes etiqueta(16);
  int n = 0;
  EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, llave.data(), nonce.data()), 1);
  EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), cifrado.data(), &n, claro.data(), static_cast<int>(claro.size())), 1);
  EXPECT_EQ(EVP_EncryptFinal_ex(ctx.get(), cifrado.data() + n, &n), 1);
  // The tag exists only once the encryption has been finished.
  EXPECT_EQ(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16, etiqueta.data()), 1);
  // GCM adds no padding, so the ciphertext is exactly as long as the plaintext.
  cifrado.resize(claro.size());
  Bytes archivo = bytesDe("SIREL1");
  archivo.insert(archivo.end(), nonce.begin(), nonce.end());
  archivo.insert(archivo.end(), cifrado.begin(), cifrado.end());
  archivo.insert(archivo.end(), etiqueta.begin(), etiqueta.end());
  return archivo;
}

TEST(Cifrado, SealedFileIsHeaderNonceCiphertextTag) {
  const Cifrado c = Cifrado::desdeBytes(kLlave);
  // Plaintexts of 0, 4 and 1000 bytes must give files of 34, 38 and 1034.
  for (const std::string& texto : {std::string(), std::string("hola"), std::string(1000, 'x')}) {
    SCOPED_TRACE(texto.size());
    const Bytes claro = bytesDe(texto);
    const Bytes sellado = c.cerrar(claro);
    // Fatal on purpose: the slices below count on this size.
    ASSERT_EQ(sellado.size(), claro.size() + 34);
    EXPECT_EQ(plataforma::base::textoDe(VistaDeBytes(sellado).first(6)), "SIREL1");
    const VistaDeBytes v(sellado);
    // Read back by the layout alone, with no code of the cipher.
    EXPECT_EQ(abrirAParte(kLlave, v.subspan(6, 12), v.subspan(18, claro.size()), v.last(16)), claro);
    EXPECT_EQ(c.abrir(sellado), claro);
  }
}

TEST(Cifrado, OpensWhatAnotherImplementationSealed) {
  const Bytes nonce = pruebas::hex("cafebabefacedbaddecaf888");
  const Bytes archivo = sellarAParte(kLlave, nonce, bytesDe("{\"notas\":[]}"));
  EXPECT_EQ(Cifrado::desdeBytes(kLlave).abrir(archivo), bytesDe("{\"notas\":[]}"));
}

// GCM loses its protection if a nonce is used twice with one key, so even equal plaintexts must
// differ in bytes 6 to 17.
TEST(Cifrado, EverySealingTakesANewNonce) {
  const Cifrado c = Cifrado::desdeBytes(kLlave);
  const Bytes claro = bytesDe("lo mismo");
  const Bytes a = c.cerrar(claro), b = c.cerrar(claro);
  EXPECT_NE(Bytes(a.begin() + 6, a.begin() + 18), Bytes(b.begin() + 6, b.begin() + 18));
  EXPECT_NE(a, b);
  EXPECT_EQ(c.abrir(a), claro);
  EXPECT_EQ(c.abrir(b), claro);
}

// 16 bytes would be a valid AES key elsewhere, but here only 32 are accepted.
TEST(Cifrado, KeysOfOtherLengthsAreRefused) {
  for (std::size_t n : {0u, 16u, 31u, 33u, 64u}) {
    SCOPED_TRACE(n);
    EXPECT_FALLO(Cifrado::desdeBytes(Bytes(n, 7)), ErrorCifrado::formatoDesconocido);
  }
  const Bytes nueva = Cifrado::llaveNueva();
  EXPECT_EQ(nueva.size(), 32u);
  EXPECT_NE(nueva, Cifrado::llaveNueva());
  const Cifrado c = Cifrado::desdeBytes(nueva);
  EXPECT_EQ(c.abrir(c.cerrar(bytesDe("x"))), bytesDe("x"));
}

TEST(Cifrado, KeyGivenAsAKeyIsTheSameAsItsBytes) {
  const Cifrado deBytes = Cifrado::desdeBytes(kLlave);
  const Cifrado deLlave{plataforma::cripto::LlaveAes(kLlave)};
  EXPECT_EQ(deLlave.abrir(deBytes.cerrar(bytesDe("x"))), bytesDe("x"));
}

TEST(Cifrado, EveryTruncationFailsWithItsCase) {
  const Cifrado c = Cifrado::desdeBytes(kLlave);
  const Bytes sellado = c.cerrar(bytesDe("contenido"));
  for (std::size_t largo = 0; largo < sellado.size(); ++largo) {
    SCOPED_TRACE(largo);
    const Bytes corto(sellado.begin(), sellado.begin() + static_cast<std::ptrdiff_t>(largo));
    // Fewer than 6 bytes cannot hold the header; from 6 on the header is there and the box is short.
    EXPECT_FALLO(c.abrir(corto), largo < 6 ? ErrorCifrado::formatoDesconocido : ErrorCifrado::noSeAbre);
  }
  // Exactly 6 bytes is the border: the header is complete, so the fault is in the missing box.
  EXPECT_FALLO(c.abrir(bytesDe("SIREL1")), ErrorCifrado::noSeAbre);
  EXPECT_FALLO(c.abrir(bytesDe("{\"notas\":[]}")), ErrorCifrado::formatoDesconocido);
  // The header is compared with its case.
  EXPECT_FALLO(c.abrir(bytesDe("sirel1")), ErrorCifrado::formatoDesconocido);
}

// Five bytes of text make a file of 39, so 312 variants are tried; the first 48 fall in the
// header.
TEST(Cifrado, EveryFlippedBitIsCaught) {
  const Cifrado c = Cifrado::desdeBytes(kLlave);
  const Bytes sellado = c.cerrar(bytesDe("cinco"));
  for (std::size_t i = 0; i < sellado.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      Bytes roto = sellado;
      roto[i] = static_cast<std::uint8_t>(roto[i] ^ (1u << bit));
      SCOPED_TRACE(testing::Message() << "byte " << i << " bit " << bit);
      // The header is not authenticated: a change there is simply not our format.
      EXPECT_FALLO(c.abrir(roto), i < 6 ? ErrorCifrado::formatoDesconocido : ErrorCifrado::noSeAbre);
    }
  }
}

TEST(Cifrado, AnotherKeyDoesNotOpen) {
  const Bytes sellado = Cifrado::desdeBytes(kLlave).cerrar(bytesDe("secreto"));
  Bytes otra = kLlave;
  // One bit of the last byte, 1f to 1e, is enough to make it another key.
  otra[31] ^= 1;
  EXPECT_FALLO(Cifrado::desdeBytes(otra).abrir(sellado), ErrorCifrado::noSeAbre);
  EXPECT_FALLO(Cifrado::desdeBytes(Cifrado::llaveNueva()).abrir(sellado), ErrorCifrado::noSeAbre);
}

}  // namespace
