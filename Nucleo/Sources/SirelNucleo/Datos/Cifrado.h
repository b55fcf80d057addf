// The whole-file cipher of every store: a sealed file is the 6 ASCII bytes "SIREL1" followed by
// one AES-256-GCM box in combined form (12-byte random nonce, ciphertext, 16-byte tag), with no
// associated data. A sealed file is always 34 bytes longer than its contents.
#pragma once

#include <utility>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/cripto/Cripto.h"

namespace sirel {

using plataforma::base::Bytes;
using plataforma::base::VistaDeBytes;

enum class ErrorCifrado {
  formatoDesconocido,  // key bytes that are not 32, or sealed bytes without the header
  noSeAbre,            // too short to be a box, or it does not authenticate under this key
};
using FalloCifrado = plataforma::base::Fallo<ErrorCifrado>;

// Immutable once built: cerrar and abrir may run on any thread at the same time.
class Cifrado {
 public:
  // Keeps the key as it is.
  explicit Cifrado(plataforma::cripto::LlaveAes llave) : llave_(std::move(llave)) {}
  // From raw key bytes. Throws formatoDesconocido unless there are exactly 32.
  static Cifrado desdeBytes(VistaDeBytes datosLlave);
  // 32 new bytes from the secure random source: the raw form of a new key.
  static Bytes llaveNueva();

  // The sealed form of `claro`. The platform's failure to seal propagates as it comes.
  Bytes cerrar(VistaDeBytes claro) const;
  // The contents of `sellado`. Throws formatoDesconocido when the header is missing, noSeAbre
  // when what follows it does not open under this key.
  Bytes abrir(VistaDeBytes sellado) const;

 private:
  plataforma::cripto::LlaveAes llave_;
};

}  // namespace sirel
