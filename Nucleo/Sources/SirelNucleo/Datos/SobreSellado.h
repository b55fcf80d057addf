// The sealed envelope "SSB1": a file sealed for the holder of an X25519 private key, written and
// read as a stream of AES-256-GCM records of at most 1 MiB of plaintext each.
//
//   offset 0   4   magic "SSB1"
//   offset 4   32  the sender's ephemeral X25519 public key
//   offset 36  ... records: 4-byte big-endian length L, then an AES-GCM box of L bytes
//                  (12-byte nonce, ciphertext, 16-byte tag)
//
// The record key is HKDF-SHA256 over the X25519 shared secret, salted with the ephemeral public
// key followed by the recipient's, with kEtiqueta as info. Record i is authenticated with the
// associated data i (8 bytes, big-endian) and one byte, 0x01 on the last record, 0x00 before.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/ficheros/Ficheros.h"

namespace sirel {

struct SobreSellado {
  enum class Fallo {
    noEsUnSobre,  // no magic, or a missing, short, rejected or low-order sender key; nothing written
    roto,         // a record missing, short, oversized, altered or out of place
  };

  // The 21 ASCII bytes that bind derived keys to this format. The main application uses the
  // same bytes.
  static constexpr std::string_view kEtiqueta = "Velmoria-SSB1-sobre-1";
  static_assert(kEtiqueta.size() == 21);
  static constexpr std::size_t kTrozo = 1'048'576;
  static constexpr std::size_t kCabecera = 36;

  // The 4 magic bytes.
  static const std::array<std::uint8_t, 4>& marca();

  // Seals the file `origen` for the holder of the private key matching `para` into a new file
  // at `destino` (whatever was there is replaced). Throws the platform's failures; a partly
  // written destination is left for the caller to remove.
  static void cerrar(const plataforma::ficheros::Ruta& origen, const plataforma::ficheros::Ruta& destino,
                     const plataforma::cripto::LlavePublicaX25519& para);

  // Opens the envelope `sobre` with `con` into `destino`. Throws Fallo::noEsUnSobre (destination
  // untouched) or Fallo::roto (destination removed), or the platform's failures. A symbolic
  // link at `sobre` is not followed (noSeLee, destination untouched): envelopes come from an
  // inbox that others write.
  static void abrir(const plataforma::ficheros::Ruta& sobre, const plataforma::ficheros::Ruta& destino,
                    const plataforma::cripto::LlavePrivadaX25519& con);
};

}  // namespace sirel
