/*
 * Wraps OpenSSL for random bytes, hashing, key derivation, AES-256-GCM boxes and X25519 key
 * agreement. Each call builds the OpenSSL objects it needs, holds them in owning pointers and
 * turns a failure into a FalloCripto. Key objects keep raw bytes and wipe them on destruction
 * where they are secret; OpenSSL keys are rebuilt from those bytes at each use. Derived and agreed
 * secrets travel in BytesSecretos, so their storage is wiped when freed.
 */
#include "Plataforma/cripto/Cripto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace plataforma::cripto {
namespace {

// Deleters for the unique_ptr aliases below, so that OpenSSL objects are freed on every way out, a
// throw included.
struct LiberaCtx { void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); } };
struct LiberaPkey { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct LiberaPkeyCtx { void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); } };
struct LiberaKdf { void operator()(EVP_KDF* k) const { EVP_KDF_free(k); } };
struct LiberaKdfCtx { void operator()(EVP_KDF_CTX* c) const { EVP_KDF_CTX_free(c); } };
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, LiberaCtx>;
using Pkey = std::unique_ptr<EVP_PKEY, LiberaPkey>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, LiberaPkeyCtx>;
using Kdf = std::unique_ptr<EVP_KDF, LiberaKdf>;
using KdfCtx = std::unique_ptr<EVP_KDF_CTX, LiberaKdfCtx>;

// OpenSSL takes these lengths as int; a larger size is refused here because the cast would change
// its value.
int comoInt(std::size_t n) {
  if (n > static_cast<std::size_t>(INT_MAX)) throw FalloCripto(ErrorCripto::noSeSella, "bloque demasiado grande");
  return static_cast<int>(n);
}

Pkey privadaDe(base::VistaDeBytes bytes) {
  Pkey k(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, bytes.data(), bytes.size()));
  if (!k) throw FalloCripto(ErrorCripto::llaveRechazada, "llave privada X25519 rechazada");
  return k;
}

// Shared end of both derivations. `parametros` must finish with the end marker, and what it points
// to must live until this returns, since the entries hold pointers and not copies. The output is
// wiping storage from the start, so a failed derivation leaves nothing behind when it throws.
base::BytesSecretos derivar(const char* nombre, OSSL_PARAM* parametros, std::size_t largo) {
  Kdf kdf(EVP_KDF_fetch(nullptr, nombre, nullptr));
  if (!kdf) throw FalloCripto(ErrorCripto::derivacion, std::string("sin ") + nombre);
  KdfCtx ctx(EVP_KDF_CTX_new(kdf.get()));
  base::BytesSecretos salida(largo);
  if (!ctx || EVP_KDF_derive(ctx.get(), salida.data(), salida.size(), parametros) != 1)
    throw FalloCripto(ErrorCripto::derivacion, std::string(nombre) + " falló");
  return salida;
}

// OSSL_PARAM wants non-const pointers even for inputs it only reads, and refuses a null
// pointer for an empty octet string.
void* sinConst(base::VistaDeBytes b) {
  // Gives empty inputs a real address; their size is still passed as 0, so this byte is not read
  // as data.
  static std::uint8_t vacio = 0;
  return b.empty() ? &vacio : const_cast<std::uint8_t*>(b.data());
}

}  // namespace

void azar(std::span<std::uint8_t> destino) {
  // An empty request succeeds without calling the generator.
  if (destino.empty()) return;
  if (RAND_bytes(destino.data(), comoInt(destino.size())) != 1)
    throw FalloCripto(ErrorCripto::sinAzar, "RAND_bytes falló");
}

base::Bytes azar(std::size_t cuantos) {
  base::Bytes b(cuantos);
  azar(std::span<std::uint8_t>(b));
  return b;
}

bool igualesEnTiempoConstante(base::VistaDeBytes a, base::VistaDeBytes b) {
  // Lengths are compared openly; only the contents are compared in constant time.
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  // Takes the same time wherever the first difference lies, unlike memcmp, which may stop there.
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void borrarSecreto(std::span<std::uint8_t> bytes) {
  // OPENSSL_cleanse is not optimised away, as a memset on a buffer about to die could be.
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

std::array<std::uint8_t, 32> sha256(base::VistaDeBytes datos) {
  std::array<std::uint8_t, 32> salida{};
  unsigned int largo = 0;
  if (EVP_Digest(datos.data(), datos.size(), salida.data(), &largo, EVP_sha256(), nullptr) != 1 || largo != 32)
    throw FalloCripto(ErrorCripto::derivacion, "SHA-256 falló");
  return salida;
}

base::BytesSecretos hkdfSha256(base::VistaDeBytes secreto, base::VistaDeBytes sal, base::VistaDeBytes info, std::size_t largo) {
  // A writable array because the parameter takes a char*; the size 0 passed with it makes OpenSSL
  // measure the string itself.
  char digesto[] = "SHA256";
  OSSL_PARAM p[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digesto, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, sinConst(secreto), secreto.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, sinConst(sal), sal.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, sinConst(info), info.size()),
      OSSL_PARAM_construct_end()};
  return derivar("HKDF", p, largo);
}

base::BytesSecretos pbkdf2Sha256(base::VistaDeBytes clave, base::VistaDeBytes sal, std::uint32_t iteraciones,
                         std::size_t largo) {
  if (iteraciones == 0) throw FalloCripto(ErrorCripto::derivacion, "PBKDF2 sin iteraciones");
  char digesto[] = "SHA256";
  // The parameter is read through a pointer to 64 bits, so the 32-bit count is widened into a
  // local first.
  std::uint64_t iter = iteraciones;
  int sinLimites = 1;  // "PKCS#5 mode": no SP 800-132 minimums; callers decide lengths and counts
  OSSL_PARAM p[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digesto, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, sinConst(clave), clave.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, sinConst(sal), sal.size()),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iter),
      OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &sinLimites),
      OSSL_PARAM_construct_end()};
  return derivar("PBKDF2", p, largo);
}

LlaveAes::LlaveAes(base::VistaDeBytes bytes) {
  // Must come before the copy, which writes as many bytes as it is given into fixed storage.
  if (bytes.size() != kLlaveAes) throw FalloCripto(ErrorCripto::tamanoDeLlave, "la llave AES no tiene 32 bytes");
  std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

LlaveAes LlaveAes::nueva() {
  // The temporary wipes its own buffer when freed, so the new key's bytes do not linger in the
  // heap.
  base::BytesSecretos b(kLlaveAes);
  azar(b);
  return LlaveAes(b);
}

LlaveAes::~LlaveAes() { borrarSecreto(bytes_); }

// Writes nonce, ciphertext and tag one after another in `caja`. GCM ciphertext is as long as its
// plaintext, so for 5 bytes of `claro` the tag starts at kNonceGcm + 5. `extra` is authenticated
// but not stored: whoever opens the box must supply the same bytes. If this throws midway, `caja`
// may be partly written and is not a valid box.
void sellarGcmEn(const LlaveAes& llave, base::VistaDeBytes claro, base::VistaDeBytes extra,
                 std::span<std::uint8_t> caja) {
  if (caja.size() != claro.size() + kSobrecargaGcm)
    throw FalloCripto(ErrorCripto::noSeSella, "caja de tamaño equivocado");
  std::uint8_t* nonce = caja.data();
  std::uint8_t* cifrado = nonce + kNonceGcm;
  std::uint8_t* etiqueta = cifrado + claro.size();
  // A fresh nonce for every box: repeating one under the same key breaks both the secrecy and the
  // authentication of GCM.
  azar(std::span<std::uint8_t>(nonce, kNonceGcm));

  Ctx ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  // No nonce length is set, so OpenSSL reads its GCM default of 12 bytes.
  bool bien = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, llave.bytes().data(), nonce) == 1;
  // A null output marks the input as additional data, which GCM needs before any plaintext.
  if (bien && !extra.empty())
    bien = EVP_EncryptUpdate(ctx.get(), nullptr, &n, extra.data(), comoInt(extra.size())) == 1;
  if (bien && !claro.empty())
    bien = EVP_EncryptUpdate(ctx.get(), cifrado, &n, claro.data(), comoInt(claro.size())) == 1;
  // GCM has no padding, so this writes no more ciphertext; it completes the tag, which can be
  // fetched only afterwards.
  if (bien) bien = EVP_EncryptFinal_ex(ctx.get(), cifrado + claro.size(), &n) == 1;
  if (bien) bien = EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kEtiquetaGcm), etiqueta) == 1;
  if (!bien) throw FalloCripto(ErrorCripto::noSeSella, "AES-GCM no selló");
}

base::Bytes sellarGcm(const LlaveAes& llave, base::VistaDeBytes claro, base::VistaDeBytes extra) {
  base::Bytes caja(claro.size() + kSobrecargaGcm);
  sellarGcmEn(llave, claro, extra, caja);
  return caja;
}

// Undoes sellarGcmEn and gives the plaintext's length. `claro` may be larger than needed; bytes
// past that length are left alone.
std::size_t abrirGcmEn(const LlaveAes& llave, base::VistaDeBytes caja, base::VistaDeBytes extra,
                       std::span<std::uint8_t> claro) {
  // Checked before subtracting: the sizes are unsigned, so a short box would wrap to a huge
  // length.
  if (caja.size() < kSobrecargaGcm) throw FalloCripto(ErrorCripto::noSeAbre, "caja demasiado corta");
  const std::size_t largo = caja.size() - kSobrecargaGcm;
  if (claro.size() < largo) throw FalloCripto(ErrorCripto::noSeAbre, "destino demasiado pequeño");
  const std::uint8_t* nonce = caja.data();
  const std::uint8_t* cifrado = nonce + kNonceGcm;
  const std::uint8_t* etiqueta = cifrado + largo;

  Ctx ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  bool bien = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, llave.bytes().data(), nonce) == 1;
  if (bien && !extra.empty())
    bien = EVP_DecryptUpdate(ctx.get(), nullptr, &n, extra.data(), comoInt(extra.size())) == 1;
  // These bytes are written before they are authenticated; they count as plaintext only once the
  // final step has accepted the tag.
  if (bien && largo > 0) bien = EVP_DecryptUpdate(ctx.get(), claro.data(), &n, cifrado, comoInt(largo)) == 1;
  // The expected tag must be set before the final step, which compares it with the computed one.
  if (bien)
    bien = EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kEtiquetaGcm),
                               const_cast<std::uint8_t*>(etiqueta)) == 1;
  if (bien) bien = EVP_DecryptFinal_ex(ctx.get(), claro.data() + largo, &n) == 1;
  if (!bien) {
    // Unauthenticated plaintext must not reach the caller, whose buffer outlives the throw.
    borrarSecreto(claro.first(largo));
    throw FalloCripto(ErrorCripto::noSeAbre, "la caja no se autentica");
  }
  return largo;
}

base::Bytes abrirGcm(const LlaveAes& llave, base::VistaDeBytes caja, base::VistaDeBytes extra) {
  // Repeats the check in abrirGcmEn because the allocation below already subtracts.
  if (caja.size() < kSobrecargaGcm) throw FalloCripto(ErrorCripto::noSeAbre, "caja demasiado corta");
  base::Bytes claro(caja.size() - kSobrecargaGcm);
  abrirGcmEn(llave, caja, extra, claro);
  return claro;
}

LlavePublicaX25519 LlavePublicaX25519::desdeBytes(base::VistaDeBytes bytes) {
  if (bytes.size() != kLlaveX25519) throw FalloCripto(ErrorCripto::tamanoDeLlave, "la llave X25519 no tiene 32 bytes");
  // Built only to let OpenSSL refuse the bytes early; the object keeps the raw bytes, not this
  // key.
  Pkey k(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, bytes.data(), bytes.size()));
  if (!k) throw FalloCripto(ErrorCripto::llaveRechazada, "llave pública X25519 rechazada");
  LlavePublicaX25519 llave;
  std::copy(bytes.begin(), bytes.end(), llave.bytes_.begin());
  return llave;
}

LlavePrivadaX25519 LlavePrivadaX25519::nueva() {
  LlavePrivadaX25519 llave;
  azar(llave.bytes_);
  return llave;  // X25519 clamps the scalar itself, so any 32 random bytes are a key
}

// Checks just the length; OpenSSL first sees the bytes when publica or acordar runs.
LlavePrivadaX25519 LlavePrivadaX25519::desdeBytes(base::VistaDeBytes bytes) {
  if (bytes.size() != kLlaveX25519) throw FalloCripto(ErrorCripto::tamanoDeLlave, "la llave X25519 no tiene 32 bytes");
  LlavePrivadaX25519 llave;
  std::copy(bytes.begin(), bytes.end(), llave.bytes_.begin());
  return llave;
}

LlavePrivadaX25519::~LlavePrivadaX25519() { borrarSecreto(bytes_); }

// Recomputed from the private bytes at each call, not cached.
LlavePublicaX25519 LlavePrivadaX25519::publica() const {
  Pkey k = privadaDe(bytes_);
  std::array<std::uint8_t, kLlaveX25519> pub{};
  std::size_t largo = pub.size();
  if (EVP_PKEY_get_raw_public_key(k.get(), pub.data(), &largo) != 1 || largo != pub.size())
    throw FalloCripto(ErrorCripto::llaveRechazada, "sin llave pública");
  return LlavePublicaX25519::desdeBytes(pub);
}

base::BytesSecretos LlavePrivadaX25519::acordar(const LlavePublicaX25519& otra) const {
  Pkey mia = privadaDe(bytes_);
  Pkey suya(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, otra.bytes().data(), otra.bytes().size()));
  if (!suya) throw FalloCripto(ErrorCripto::llaveRechazada, "llave pública X25519 rechazada");
  PkeyCtx ctx(EVP_PKEY_CTX_new(mia.get(), nullptr));
  base::BytesSecretos secreto(kLlaveX25519);
  // Goes in as the room available and comes back as the bytes written, hence the comparison with
  // kLlaveX25519 after deriving.
  std::size_t largo = secreto.size();
  // OpenSSL already refuses an all-zero result; the check below keeps that rule ours.
  if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 || EVP_PKEY_derive_set_peer(ctx.get(), suya.get()) != 1 ||
      EVP_PKEY_derive(ctx.get(), secreto.data(), &largo) != 1 || largo != kLlaveX25519)
    throw FalloCripto(ErrorCripto::acuerdoNulo, "el acuerdo X25519 falló");
  const base::Bytes ceros(kLlaveX25519, 0);
  // A peer key of low order gives an all-zero secret whatever our private key is, so it would be
  // known to anyone. The constant-time comparison keeps timing from telling how many leading bytes
  // are zero.
  if (igualesEnTiempoConstante(secreto, ceros)) throw FalloCripto(ErrorCripto::acuerdoNulo, "secreto compartido nulo");
  return secreto;
}

}  // namespace plataforma::cripto
