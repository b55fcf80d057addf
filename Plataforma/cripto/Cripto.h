// Cryptographic primitives over OpenSSL 3 libcrypto. Nothing here exposes an OpenSSL handle;
// keys are value types that wipe their bytes when they go.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/BytesSecretos.h"
#include "Plataforma/base/Fallo.h"

namespace plataforma::cripto {

enum class ErrorCripto {
  tamanoDeLlave,  // raw key bytes of the wrong length
  llaveRechazada, // the library would not take the key
  acuerdoNulo,    // the key agreement failed or gave the all-zero secret
  noSeSella,      // the library could not seal
  noSeAbre,       // a box that is too short, does not parse or does not authenticate
  sinAzar,        // the secure random source failed
  derivacion,     // a key derivation failed
};
using FalloCripto = base::Fallo<ErrorCripto>;

inline constexpr std::size_t kLlaveX25519 = 32;
inline constexpr std::size_t kLlaveAes = 32;
inline constexpr std::size_t kNonceGcm = 12;
inline constexpr std::size_t kEtiquetaGcm = 16;
// Nonce plus tag: what the combined form of a box adds to its plaintext.
inline constexpr std::size_t kSobrecargaGcm = kNonceGcm + kEtiquetaGcm;

// Fills `destino` from the operating system's secure random source. Throws sinAzar.
void azar(std::span<std::uint8_t> destino);
base::Bytes azar(std::size_t cuantos);

// Constant-time comparison; false when the lengths differ.
bool igualesEnTiempoConstante(base::VistaDeBytes a, base::VistaDeBytes b);

// Overwrites `bytes` with zeros in a way the compiler keeps.
void borrarSecreto(std::span<std::uint8_t> bytes);

std::array<std::uint8_t, 32> sha256(base::VistaDeBytes datos);

// HKDF-SHA256 (RFC 5869), extract then expand. Throws derivacion.
base::BytesSecretos hkdfSha256(base::VistaDeBytes secreto, base::VistaDeBytes sal, base::VistaDeBytes info, std::size_t largo);

// PBKDF2 with HMAC-SHA256. REQUIRES: iteraciones >= 1. Throws derivacion.
base::BytesSecretos pbkdf2Sha256(base::VistaDeBytes clave, base::VistaDeBytes sal, std::uint32_t iteraciones,
                         std::size_t largo);

// A 256-bit AES key. Wiped on destruction.
class LlaveAes {
 public:
  // Throws tamanoDeLlave unless `bytes` holds exactly 32 bytes.
  explicit LlaveAes(base::VistaDeBytes bytes);
  static LlaveAes nueva();
  LlaveAes(const LlaveAes&) = default;
  LlaveAes& operator=(const LlaveAes&) = default;
  ~LlaveAes();

  base::VistaDeBytes bytes() const { return bytes_; }
  friend bool operator==(const LlaveAes& a, const LlaveAes& b) {
    return igualesEnTiempoConstante(a.bytes_, b.bytes_);
  }

 private:
  std::array<std::uint8_t, kLlaveAes> bytes_{};
};

// AES-256-GCM with a fresh random 96-bit nonce and a 128-bit tag, in combined form:
// nonce, ciphertext (as long as the plaintext), tag.
base::Bytes sellarGcm(const LlaveAes& llave, base::VistaDeBytes claro, base::VistaDeBytes extra = {});
// Same, into `caja`, which must hold claro.size() + kSobrecargaGcm bytes (no allocation).
void sellarGcmEn(const LlaveAes& llave, base::VistaDeBytes claro, base::VistaDeBytes extra,
                 std::span<std::uint8_t> caja);
// Opens a combined box. Throws noSeAbre when it is shorter than 28 bytes or does not
// authenticate under `llave` and `extra`.
base::Bytes abrirGcm(const LlaveAes& llave, base::VistaDeBytes caja, base::VistaDeBytes extra = {});
// Same, into `claro`, which must hold caja.size() - kSobrecargaGcm bytes; gives that size.
std::size_t abrirGcmEn(const LlaveAes& llave, base::VistaDeBytes caja, base::VistaDeBytes extra,
                       std::span<std::uint8_t> claro);

class LlavePublicaX25519 {
 public:
  // Throws tamanoDeLlave unless exactly 32 bytes; llaveRechazada if the library refuses them.
  static LlavePublicaX25519 desdeBytes(base::VistaDeBytes bytes);
  const std::array<std::uint8_t, kLlaveX25519>& bytes() const { return bytes_; }
  friend bool operator==(const LlavePublicaX25519&, const LlavePublicaX25519&) = default;

 private:
  std::array<std::uint8_t, kLlaveX25519> bytes_{};
};

class LlavePrivadaX25519 {
 public:
  static LlavePrivadaX25519 nueva();
  // Throws tamanoDeLlave unless exactly 32 bytes.
  static LlavePrivadaX25519 desdeBytes(base::VistaDeBytes bytes);
  LlavePrivadaX25519(const LlavePrivadaX25519&) = default;
  LlavePrivadaX25519& operator=(const LlavePrivadaX25519&) = default;
  ~LlavePrivadaX25519();

  // The raw 32 bytes; a secret.
  base::VistaDeBytes bytes() const { return bytes_; }
  LlavePublicaX25519 publica() const;
  // X25519 with `otra`. Throws acuerdoNulo when the agreement fails or gives all zeros
  // (a low-order peer key).
  base::BytesSecretos acordar(const LlavePublicaX25519& otra) const;

 private:
  LlavePrivadaX25519() = default;
  std::array<std::uint8_t, kLlaveX25519> bytes_{};
};

}  // namespace plataforma::cripto
