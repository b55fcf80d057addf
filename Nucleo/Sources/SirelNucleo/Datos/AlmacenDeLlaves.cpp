#include "SirelNucleo/Datos/AlmacenDeLlaves.h"

#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {
constexpr const char* kCuentaHistorial = "historial";
std::string cuentaIA(const std::string& proveedor) { return "ia." + proveedor; }
}  // namespace

Bytes AlmacenDeLlaves::llaveCreadaSiFalta(const std::string& cuenta) {
  if (auto guardada = leer(cuenta)) return *guardada;
  return guardarSiFalta(plataforma::cripto::azar(plataforma::cripto::kLlaveAes), cuenta);
}

Bytes AlmacenDeLlaves::llaveDelHistorial() { return llaveCreadaSiFalta(kCuentaHistorial); }

std::optional<std::string> AlmacenDeLlaves::llaveDeTexto(const std::string& cuenta) noexcept {
  try {
    auto bytes = leer(cuenta);
    if (!bytes) return std::nullopt;
    std::string texto = plataforma::base::textoDe(*bytes);
    if (!plataforma::texto::esUtf8(texto)) return std::nullopt;
    return texto;
  } catch (...) {
    // The contract: every failure of the store reads as no key.
    return std::nullopt;
  }
}

void AlmacenDeLlaves::guardarLlaveDeTexto(const std::string& llave, const std::string& cuenta) {
  const std::string limpia = plataforma::texto::recortarEspacios(llave);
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
