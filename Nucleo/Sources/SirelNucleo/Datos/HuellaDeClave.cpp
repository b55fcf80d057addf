/*
 * Turns a password into a salted PBKDF2 fingerprint and later tells whether a password matches
 * one. Both go through the same derivation, so a check repeats it with the stored salt and count
 * and compares the results. Making a fingerprint reports failure by throwing, while checking
 * answers false.
 */
#include "SirelNucleo/Datos/HuellaDeClave.h"

#include <limits>

#include "Plataforma/cripto/Cripto.h"

namespace sirel {
namespace {

namespace cripto = plataforma::cripto;

constexpr std::size_t kSal = 16;
constexpr std::size_t kHuella = 32;
constexpr std::int64_t kVueltasMaximas = std::numeric_limits<std::uint32_t>::max();

// Holding the count to this range keeps the 32-bit cast in derivar exact: 4294967296 would become
// 0 there.
bool vueltasValidas(std::int64_t vueltas) { return vueltas >= 1 && vueltas <= kVueltasMaximas; }

plataforma::base::VistaDeBytes bytesDeClave(const std::string& clave) {
  return {reinterpret_cast<const std::uint8_t*>(clave.data()), clave.size()};
}

plataforma::base::BytesSecretos derivar(const std::string& clave, plataforma::base::VistaDeBytes sal,
                                        std::int64_t vueltas) {
  return cripto::pbkdf2Sha256(bytesDeClave(clave), sal, static_cast<std::uint32_t>(vueltas), kHuella);
}

}  // namespace

HuellaDeClave HuellaDeClave::nueva(const std::string& clave, std::int64_t vueltas) {
  plataforma::base::Bytes sal;
  try {
    sal = cripto::azar(kSal);
  } catch (const cripto::FalloCripto& fallo) {
    // A status of 0 is replaced by -1, so this error never carries 0.
    throw FalloDeHuella(Fallo::noSeHace, "sin azar para la sal", fallo.estado() != 0 ? fallo.estado() : -1);
  }
  if (!vueltasValidas(vueltas)) throw FalloDeHuella(Fallo::noSeHace, "vueltas fuera de 1 ... 2^32-1", -1);
  try {
    // The derived bytes stay in a secret buffer until copied into the plain one the fingerprint
    // keeps.
    const plataforma::base::BytesSecretos huella = derivar(clave, sal, vueltas);
    return HuellaDeClave{std::move(sal), vueltas, plataforma::base::Bytes(huella.begin(), huella.end())};
  } catch (const cripto::FalloCripto&) {
    throw FalloDeHuella(Fallo::noSeHace, "PBKDF2 falló", -1);
  }
}

bool HuellaDeClave::abre(const std::string& clave) const noexcept {
  // Stored fingerprints come from outside: check before paying for a derivation.
  if (!vueltasValidas(vueltas) || sal.size() < kSal || huella.size() != kHuella) return false;
  try {
    return cripto::igualesEnTiempoConstante(derivar(clave, sal, vueltas), huella);
  } catch (...) {
    // The contract: a fingerprint that cannot be checked opens with nothing.
    return false;
  }
}

}  // namespace sirel
