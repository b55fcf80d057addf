/*
 * Builds the shared key handling on top of the four virtual operations of a concrete store. Binary
 * keys are made on first use, and text keys are trimmed on the way in and checked as UTF-8 on the
 * way out. The AI functions only add the account prefix and pass on to the general text ones.
 */
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"

#include <utility>

#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {
constexpr const char* kCuentaHistorial = "historial";
std::string cuentaIA(const std::string& proveedor) { return "ia." + proveedor; }
}  // namespace

BytesSecretos AlmacenDeLlaves::llaveCreadaSiFalta(const std::string& cuenta) {
  if (auto guardada = leer(cuenta)) return std::move(*guardada);
  BytesSecretos nueva(plataforma::cripto::kLlaveAes);
  plataforma::cripto::azar(nueva);
  // Returns what the store holds, not `nueva`: if another caller stored a key since the read
  // above, that key wins and this one is dropped.
  return guardarSiFalta(nueva, cuenta);
}

BytesSecretos AlmacenDeLlaves::llaveDelHistorial() { return llaveCreadaSiFalta(kCuentaHistorial); }

std::optional<std::string> AlmacenDeLlaves::llaveDeTexto(const std::string& cuenta) noexcept {
  try {
    auto bytes = leer(cuenta);
    if (!bytes) return std::nullopt;
    std::string texto(bytes->begin(), bytes->end());
    // Bytes that are not text, such as a random binary key, would otherwise come back as a broken
    // string.
    if (!plataforma::texto::esUtf8(texto)) return std::nullopt;
    return texto;
  } catch (...) {
    // The contract: every failure of the store reads as no key.
    return std::nullopt;
  }
}

void AlmacenDeLlaves::guardarLlaveDeTexto(const std::string& llave, const std::string& cuenta) {
  const std::string limpia = plataforma::texto::recortarEspacios(llave);
  // "  abc " is stored as "abc", while a text of blanks deletes the account's item instead of
  // storing an empty one.
  if (limpia.empty()) {
    borrar(cuenta);
  } else {
    guardar(plataforma::base::bytesDe(limpia), cuenta);
  }
}

std::optional<std::string> AlmacenDeLlaves::llaveIA(const std::string& proveedor) noexcept {
  return llaveDeTexto(cuentaIA(proveedor));
}

void AlmacenDeLlaves::guardarLlaveIA(const std::string& llave, const std::string& proveedor) {
  guardarLlaveDeTexto(llave, cuentaIA(proveedor));
}

}  // namespace sirel
