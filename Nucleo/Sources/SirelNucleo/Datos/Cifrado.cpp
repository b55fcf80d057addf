/*
 * Seals byte strings under one AES key behind a fixed header, and opens them again. `abrir` checks
 * the header before decrypting, so foreign data and a box that does not open give different
 * errors.
 */
#include "SirelNucleo/Datos/Cifrado.h"

#include <algorithm>
#include <array>

namespace sirel {
namespace {

namespace cripto = plataforma::cripto;

constexpr std::array<std::uint8_t, 6> kCabecera = {'S', 'I', 'R', 'E', 'L', '1'};

}  // namespace

Cifrado Cifrado::desdeBytes(VistaDeBytes datosLlave) {
  if (datosLlave.size() != cripto::kLlaveAes)
    throw FalloCifrado(ErrorCifrado::formatoDesconocido, "la llave no tiene 32 bytes");
  return Cifrado(cripto::LlaveAes(datosLlave));
}

Bytes Cifrado::llaveNueva() { return cripto::azar(cripto::kLlaveAes); }

Bytes Cifrado::cerrar(VistaDeBytes claro) const {
  // Sized once for header, nonce, ciphertext and tag: 100 bytes of contents make 6 + 100 + 28 =
  // 134.
  Bytes sellado(kCabecera.size() + claro.size() + cripto::kSobrecargaGcm);
  std::copy(kCabecera.begin(), kCabecera.end(), sellado.begin());
  cripto::sellarGcmEn(llave_, claro, {}, std::span<std::uint8_t>(sellado).subspan(kCabecera.size()));
  return sellado;
}

Bytes Cifrado::abrir(VistaDeBytes sellado) const {
  // The size is compared first because `std::equal` would read past the end of an input shorter
  // than the header.
  if (sellado.size() < kCabecera.size() || !std::equal(kCabecera.begin(), kCabecera.end(), sellado.begin()))
    throw FalloCifrado(ErrorCifrado::formatoDesconocido, "no empieza por la cabecera");
  try {
    return cripto::abrirGcm(llave_, sellado.subspan(kCabecera.size()));
  } catch (const cripto::FalloCripto&) {
    // Short, altered or under another key: callers only need to know it does not open.
    throw FalloCifrado(ErrorCifrado::noSeAbre, "la caja no se abre");
  }
}

}  // namespace sirel
