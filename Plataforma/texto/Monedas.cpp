#include "Plataforma/texto/Monedas.h"

#include <unicode/ucurr.h>
#include <unicode/uenum.h>

#include <cstdint>
#include <memory>

namespace plataforma::texto {

std::vector<std::string> codigosDeMoneda() {
  UErrorCode estado = U_ZERO_ERROR;
  const std::unique_ptr<UEnumeration, decltype(&uenum_close)> lista(
      ucurr_openISOCurrencies(UCURR_COMMON | UCURR_NON_DEPRECATED, &estado), &uenum_close);
  std::vector<std::string> salida;
  if (U_FAILURE(estado) || !lista) return salida;
  for (;;) {
    std::int32_t largo = 0;
    const char* codigo = uenum_next(lista.get(), &largo, &estado);
    if (U_FAILURE(estado) || codigo == nullptr) break;
    salida.emplace_back(codigo, static_cast<std::size_t>(largo));
  }
  return salida;
}

}  // namespace plataforma::texto
